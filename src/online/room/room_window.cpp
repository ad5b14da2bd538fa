/*
 * Holds the one pointer through which the room code reaches the windows, and a silent substitute
 * for the time when none is installed. Callers can therefore use RoomWin() without a null test.
 */
#include "online/room/room_window.h"

namespace {

// Not owned: whoever installed the window must install nullptr or another one before destroying
// it.
RoomWindow* g_window = nullptr;

// Stands in while no window is installed: does nothing, answers nothing.
class RoomWindowStandIn final : public RoomWindow {
public:
    bool ProgramEnding() const override { return false; }
    QString PreferredGame() const override { return QString(); }
    void SetSendDataEnabled(bool /*on*/) override {}
    int WelcomeBoxes() const override { return 0; }
    void CloseLastWelcomeBox() override {}
    void ShowRooms() override {}
    void CloseRoomChooser() override {}
    void SetIam(const QString& /*name*/) override {}
    void SetHandFlag(bool /*on*/) override {}
    void OpenWebAddress(const QString& /*url*/) override {}
    void MinimiseMainWindow() override {}
    void OpenMyAccount() override {}
    void StartChatKeepAlive() override {}
    void BuildLanguageFlags(const QString& /*list*/) override {}
    void BuildChatPanelFlags(const QString& /*list*/) override {}
    void LoadLobby() override {}
    void UnloadLobby() override {}
    // With no window installed the lobby never counts as active, so the queue's drain depends on
    // the mode and the queue's size.
    bool LobbyActive() const override { return false; }
    void ShowLobby() override {}
    void HideLobby() override {}
    void MinimiseLobby() override {}
    void NudgeLobby() override {}
    void LobbyToTop() override {}
    QPoint LobbyPosition() const override { return {}; }
    void MoveLobby(const QPoint& /*at*/) override {}
    void PaintLobby() override {}
};

}  // namespace

// Ask again at each use instead of keeping the reference, because InstallRoomWindow changes which
// object answers.
RoomWindow& RoomWin() {
    static RoomWindowStandIn quiet;
    return g_window ? *g_window : quiet;
}

void InstallRoomWindow(RoomWindow* window) { g_window = window; }
