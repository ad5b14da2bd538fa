#pragma once
// What the room connection asks of the windows: of the main window its
// room sender timer, the welcome box, the room chooser and two of its
// values; of the lobby window (`waiting`) its life, its place on screen and
// its painting. What the lobby shows of the room's state (caption, status
// list, recent players, colours, font, the panes' pages, the post controls)
// is no call on the window: the room sets the lobby's model (LobbyModel),
// which the window follows. The main window installs its own; tests install
// theirs and read what was asked.
#include <QPoint>
#include <QString>

class RoomWindow {
public:
    virtual ~RoomWindow() = default;

    // ------------------------------------------------------ main window
    // The program is ending (Exitprogram set the flag).
    virtual bool ProgramEnding() const = 0;
    // The player's preferred game, as the main window read it at load.
    virtual QString PreferredGame() const = 0;
    // The room sender (the 300 ms SendData timer) on or off.
    virtual void SetSendDataEnabled(bool on) = 0;
    // The open four-choice welcome boxes, and closing the last one.
    virtual int WelcomeBoxes() const = 0;
    virtual void CloseLastWelcomeBox() = 0;
    // The room chooser: shown without waiting, listing the rooms; and closed.
    virtual void ShowRooms() = 0;
    virtual void CloseRoomChooser() = 0;
    // The player's name (Iam) as the room server knows it.
    virtual void SetIam(const QString& name) = 0;
    // The player's hand flag, which the off-line players' names give player 1.
    virtual void SetHandFlag(bool on) = 0;
    // Opens an http or https address in the desktop's browser; minimises
    // the main window.
    virtual void OpenWebAddress(const QString& url) = 0;
    virtual void MinimiseMainWindow() = 0;
    // The account page, shown without waiting and restored.
    virtual void OpenMyAccount() = 0;
    // The chat relay's keep-alive: run once now, then on its timer.
    virtual void StartChatKeepAlive() = 0;
    // Both rows of message-language flags built from the list ("flag|code|name" items joined by ","):
    // the lobby composer's and the main window's chat panel's.
    virtual void BuildLanguageFlags(const QString& list) = 0;
    // Only the main window's chat panel's row.
    virtual void BuildChatPanelFlags(const QString& list) = 0;

    // ------------------------------------------------------ lobby window
    // Builds the lobby window (hidden) and drops it.
    virtual void LoadLobby() = 0;
    virtual void UnloadLobby() = 0;
    // The lobby is the active window.
    virtual bool LobbyActive() const = 0;
    // Shown in its normal state, not top-most; hidden; minimised.
    virtual void ShowLobby() = 0;
    virtual void HideLobby() = 0;
    virtual void MinimiseLobby() = 0;
    // A nudge: the lobby restored, given the focus and brought to the top;
    // then made the system's top window; its place, and moving it.
    virtual void NudgeLobby() = 0;
    virtual void LobbyToTop() = 0;
    virtual QPoint LobbyPosition() const = 0;
    virtual void MoveLobby(const QPoint& at) = 0;
    // Repaints the lobby with the skin.
    virtual void PaintLobby() = 0;
};

RoomWindow& RoomWin();
// nullptr restores the stand-in. The caller keeps ownership.
void InstallRoomWindow(RoomWindow* window);
