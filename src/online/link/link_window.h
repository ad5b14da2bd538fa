#pragma once
// What the on-line link asks of the windows: the waiting room's caption
// while signing on with the relay, the link-quality bar along the main
// window's top edge, the in-game compose box, the news server's socket and
// the positions the keep-alive stores. The main window installs its own;
// tests install their own and read what was asked.
#include <QColor>
#include <QString>
#include <QStringList>
#include <vector>

// The main window's timers of the game server's requests.
enum class GameServerTimer { Tmr_GGID, getgametimer, Tmr_GetGalleryID, SendGameTimer };

class LinkWindow {
public:
    virtual ~LinkWindow() = default;
    // The waiting room (lobby) window's caption.
    virtual void SetLobbyCaption(const QString& caption) = 0;

    // BuffMeter, the bar along the top edge of the main window (4 high).
    virtual bool BuffMeterVisible() const = 0;
    virtual void ShowBuffMeter() = 0;
    // Its width becomes fraction of the window's inner width, in colour.
    virtual void DrawBuffMeter(double fraction, const QColor& colour) = 0;

    // The length of the in-game compose box's HTML; -1 while it has no
    // document with a body.
    virtual int ComposeHtmlLength() const = 0;
    // Turns a smiley's code typed in the compose box into its picture.
    virtual void ReplaceTypedSmiley() = 0;
    // Appends html to the body of the in-game chat pane and scrolls it to
    // scrollTop; false (nothing done) while it has no document with a body.
    virtual bool AppendChatHtml(const QString& html, int scrollTop) = 0;
    // The caption of lblChars: how much the opponent has typed.
    virtual void SetCharsCaption(const QString& caption) = 0;

    // One line to the news server.
    virtual void SendNewsSocketData(const QString& l) = 0;
    // Stores where the open message boxes and the main window stand.
    virtual void StoreWindowPositions() = 0;

    // ------------------------------------------------- the game server
    virtual void SetGameServerTimer(GameServerTimer timer, bool on) = 0;
    // Rebuilds the game from a game-state file (the checked LoadState).
    virtual bool LoadState(const QString& file, bool SetCameras) = 0;
    // The main window's caption.
    virtual QString Caption() const = 0;
    virtual void SetCaption(const QString& caption) = 0;
    // The score panel redrawn now (showsnookerscoresandbreak).
    virtual void RedrawScorePanel() = 0;
    virtual void SetEnergySave(bool on) = 0;
    // The gallery form, shown without waiting: it asks for a description
    // and sends its own "GDESC^".
    virtual void ShowGalleryForm() = 0;
    // The system's modal input box; empty when cancelled.
    virtual QString InputBox(const QString& prompt, const QString& title) = 0;
    // The main window restored when it is minimised.
    virtual void RestoreMainWindow() = 0;
};

LinkWindow& LinkWin();
// nullptr restores the stand-in. The caller keeps ownership.
void InstallLinkWindow(LinkWindow* window);
