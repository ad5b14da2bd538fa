#pragma once
// What the room connection asks of the windows: of the main window its
// room sender timer, the welcome box, the room chooser and two of its
// values; of the lobby window (`waiting`) its life, its place on screen,
// its caption, its panes, its status list and a few controls. The main
// window installs its own; tests install a RecordingRoomWindow and read
// what was asked.
#include <QPoint>
#include <QString>
#include <QStringList>
#include <cstdint>

class RoomWindow {
public:
    virtual ~RoomWindow() = default;

    // ------------------------------------------------------ main window
    // The program is ending (Exitprogram set the flag).
    virtual bool ProgramEnding() const { return false; }
    // The player's preferred game, as the main window read it at load.
    virtual QString PreferredGame() const { return QString(); }
    // The room sender (the 300 ms SendData timer) on or off.
    virtual void SetSendDataEnabled(bool /*on*/) {}
    // The open four-choice welcome boxes, and closing the last one.
    virtual int WelcomeBoxes() const { return 0; }
    virtual void CloseLastWelcomeBox() {}
    // The room chooser: shown without waiting, listing the rooms; and closed.
    virtual void ShowRooms() {}
    virtual void CloseRoomChooser() {}
    // The player's name (Iam) as the room server knows it.
    virtual void SetIam(const QString& /*name*/) {}
    // The player's hand flag, which the off-line players' names give player 1.
    virtual void SetHandFlag(bool /*on*/) {}
    // Opens an http or https address in the desktop's browser; minimises
    // the main window.
    virtual void OpenWebAddress(const QString& /*url*/) {}
    virtual void MinimiseMainWindow() {}
    // The account page, shown without waiting and restored.
    virtual void OpenMyAccount() {}
    // The chat relay's keep-alive: run once now, then on its timer.
    virtual void StartChatKeepAlive() {}
    // Both rows of message-language flags built from the list ("flag|code|name" items joined by ",").
    virtual void BuildLanguageFlags(const QString& /*list*/) {}

    // ------------------------------------------------------ lobby window
    // Builds the lobby window (hidden) and drops it.
    virtual void LoadLobby() {}
    virtual void UnloadLobby() {}
    // The lobby is the active window.
    virtual bool LobbyActive() const { return false; }
    // Shown in its normal state, not top-most; hidden; minimised.
    virtual void ShowLobby() {}
    virtual void HideLobby() {}
    virtual void MinimiseLobby() {}
    virtual void SetLobbyCaption(const QString& /*caption*/) {}
    virtual QString LobbyCaption() const { return QString(); }
    // A nudge: the lobby restored, given the focus and brought to the top;
    // then made the system's top window; its place, and moving it.
    virtual void NudgeLobby() {}
    virtual void LobbyToTop() {}
    virtual QPoint LobbyPosition() const { return {}; }
    virtual void MoveLobby(const QPoint& /*at*/) {}
    // The lobby's back colour and the grid area's and recent list's (&HBBGGRR).
    virtual void SetLobbyColours(int32_t /*back*/, int32_t /*grid*/) {}
    // Font name and size for every control of the lobby.
    virtual void ApplyLobbyFont(const QString& /*name*/, float /*size*/) {}
    // Adds an entry at the end of the recent-players list.
    virtual void AddRecentPlayer(const QString& /*entry*/) {}
    // Loads a page into one of the panes "NoticeBoard", "LiveScores",
    // "MyMessage", "SmileyBrowser".
    virtual void NavigatePane(const QString& /*pane*/, const QString& /*url*/) {}
    // The status list: its entries, the selected index (-1 none), its text,
    // enabled or not.
    virtual void SetStatusList(const QStringList& /*entries*/) {}
    virtual int StatusIndex() const { return -1; }
    virtual void SetStatusIndex(int /*index*/) {}
    virtual QString StatusText() const { return QString(); }
    virtual QStringList StatusList() const { return {}; }
    virtual void SetStatusEnabled(bool /*enabled*/) {}
    virtual bool StatusEnabled() const { return true; }
    // Empties the recent-players list.
    virtual void ClearRecentPlayers() {}
    // Shows the Post button and the compose pane.
    virtual void ShowPostControls() {}
    // Repaints the lobby with the skin.
    virtual void PaintLobby() {}
};

RoomWindow& RoomWin();
// nullptr restores the base, which shows nothing. The caller keeps ownership.
void InstallRoomWindow(RoomWindow* window);

// Records what was asked, in order, as short texts ("ShowLobby",
// "Navigate NoticeBoard http://...", "Caption Loading", ...), and keeps the
// status list as a window would.
class RecordingRoomWindow : public RoomWindow {
public:
    bool ProgramEnding() const override { return programEnding; }
    QString PreferredGame() const override { return preferredGame; }
    void SetSendDataEnabled(bool on) override {
        sendDataOn = on;
        calls << (on ? QStringLiteral("SendData on") : QStringLiteral("SendData off"));
    }
    int WelcomeBoxes() const override { return welcomeBoxes; }
    void CloseLastWelcomeBox() override {
        if (welcomeBoxes > 0) --welcomeBoxes;
        calls << QStringLiteral("CloseLastWelcomeBox");
    }
    void ShowRooms() override { calls << QStringLiteral("ShowRooms"); }
    void CloseRoomChooser() override { calls << QStringLiteral("CloseRoomChooser"); }
    void SetIam(const QString& name) override { iam = name; }
    void SetHandFlag(bool on) override { calls << QStringLiteral("HandFlag %1").arg(on); }
    void OpenWebAddress(const QString& url) override { calls << QStringLiteral("OpenWebAddress ") + url; }
    void MinimiseMainWindow() override { calls << QStringLiteral("MinimiseMainWindow"); }
    void OpenMyAccount() override { calls << QStringLiteral("OpenMyAccount"); }
    void StartChatKeepAlive() override { calls << QStringLiteral("StartChatKeepAlive"); }
    void BuildLanguageFlags(const QString& list) override { calls << QStringLiteral("BuildLanguageFlags ") + list; }

    void LoadLobby() override { calls << QStringLiteral("LoadLobby"); }
    void UnloadLobby() override { calls << QStringLiteral("UnloadLobby"); }
    bool LobbyActive() const override { return lobbyActive; }
    void ShowLobby() override {
        visible = true;
        minimised = false;
        calls << QStringLiteral("ShowLobby");
    }
    void HideLobby() override {
        visible = false;
        calls << QStringLiteral("HideLobby");
    }
    void MinimiseLobby() override {
        minimised = true;
        calls << QStringLiteral("MinimiseLobby");
    }
    void SetLobbyCaption(const QString& caption) override {
        this->caption = caption;
        calls << QStringLiteral("Caption ") + caption;
    }
    QString LobbyCaption() const override { return caption; }
    void NudgeLobby() override { calls << QStringLiteral("NudgeLobby"); }
    void LobbyToTop() override { calls << QStringLiteral("LobbyToTop"); }
    QPoint LobbyPosition() const override { return position; }
    void MoveLobby(const QPoint& at) override {
        position = at;
        calls << QStringLiteral("MoveLobby %1 %2").arg(at.x()).arg(at.y());
    }
    void SetLobbyColours(int32_t back, int32_t grid) override { calls << QStringLiteral("Colours %1 %2").arg(back).arg(grid); }
    void ApplyLobbyFont(const QString& name, float size) override { calls << QStringLiteral("Font %1 %2").arg(name).arg(size); }
    void AddRecentPlayer(const QString& entry) override { calls << QStringLiteral("AddRecentPlayer ") + entry; }
    void NavigatePane(const QString& pane, const QString& url) override {
        calls << QStringLiteral("Navigate ") + pane + QLatin1Char(' ') + url;
    }
    void SetStatusList(const QStringList& entries) override {
        status = entries;
        statusIndex = -1;
    }
    int StatusIndex() const override { return statusIndex; }
    void SetStatusIndex(int index) override { statusIndex = index; }
    QString StatusText() const override { return statusIndex >= 0 && statusIndex < status.size() ? status[statusIndex] : QString(); }
    QStringList StatusList() const override { return status; }
    void SetStatusEnabled(bool enabled) override { statusEnabled = enabled; }
    bool StatusEnabled() const override { return statusEnabled; }
    void ClearRecentPlayers() override { calls << QStringLiteral("ClearRecentPlayers"); }
    void ShowPostControls() override { calls << QStringLiteral("ShowPostControls"); }
    void PaintLobby() override { calls << QStringLiteral("PaintLobby"); }

    bool programEnding = false;
    QString preferredGame;
    QString iam;
    QString caption;
    QPoint position;
    bool sendDataOn = true;
    int welcomeBoxes = 0;
    bool lobbyActive = false;
    bool visible = false;
    bool minimised = false;
    QStringList status;
    int statusIndex = -1;
    bool statusEnabled = true;
    QStringList calls;
};
