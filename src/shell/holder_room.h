#pragma once
// The main window's side of the room (RoomWindow): its room sender timer,
// the welcome box, the room chooser and the player's preferred game; and the
// lobby window `waiting`, which it makes when the room loads the lobby and
// drops when the room unloads it.
#include <QPointer>
#include <QString>

#include "online/chat_windows/my_account.h"
#include "online/lobby/room_connect.h"
#include "online/lobby/waiting.h"
#include "online/room/room_window.h"

class Holder;

class HolderRoomWindow : public RoomWindow {
public:
    explicit HolderRoomWindow(Holder& holder) : holder_(holder) {}
    ~HolderRoomWindow() override;

    waiting* Lobby() const { return lobby_; }
    // The room chooser while it is loaded (nullptr otherwise).
    RoomConnect* Chooser() const { return chooser_; }

    bool ProgramEnding() const override;
    QString PreferredGame() const override;
    void SetSendDataEnabled(bool on) override;
    int WelcomeBoxes() const override;
    void CloseLastWelcomeBox() override;
    // The room chooser, loaded when missing, shown without waiting, then
    // its probe and room list; closing unloads it (once its events are done:
    // it closes from inside its browser's event).
    void ShowRooms() override;
    void CloseRoomChooser() override;
    void SetIam(const QString& name) override;
    void SetHandFlag(bool on) override;
    // The main window's flag row (without a frame) and the lobby's.
    void BuildLanguageFlags(const QString& list) override;
    void BuildChatPanelFlags(const QString& list) override;
    void OpenWebAddress(const QString& url) override;
    void MinimiseMainWindow() override;
    // The account window: loaded (and so signed in) on first use, then
    // shown, restored and brought to the front.
    void OpenMyAccount() override;
    MyAccount* Account() const { return account_; }
    // The chat relay's sign-on now and every 9 s.
    void StartChatKeepAlive() override;

    void LoadLobby() override;
    void UnloadLobby() override;
    bool LobbyActive() const override;
    void ShowLobby() override;
    void HideLobby() override;
    void MinimiseLobby() override;
    void NudgeLobby() override;
    void LobbyToTop() override;
    QPoint LobbyPosition() const override;
    void MoveLobby(const QPoint& at) override;
    void PaintLobby() override;

private:
    Holder& holder_;
    QPointer<waiting> lobby_;
    QPointer<RoomConnect> chooser_;
    QPointer<MyAccount> account_;
};
