#pragma once
// What the on-line link asks of the windows: the waiting room's caption
// while signing on with the relay, the link-quality bar along the main
// window's top edge, the in-game compose box, the news server's socket and
// the positions the keep-alive stores. The main window installs its own;
// tests install a RecordingLinkWindow and read what was asked.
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
    virtual void SetLobbyCaption(const QString& /*caption*/) {}

    // BuffMeter, the bar along the top edge of the main window (4 high).
    virtual bool BuffMeterVisible() const { return false; }
    virtual void ShowBuffMeter() {}
    // Its width becomes fraction of the window's inner width, in colour.
    virtual void DrawBuffMeter(double /*fraction*/, const QColor& /*colour*/) {}

    // The length of the in-game compose box's HTML; -1 while it has no
    // document with a body.
    virtual int ComposeHtmlLength() const { return -1; }
    // Turns a smiley's code typed in the compose box into its picture.
    virtual void ReplaceTypedSmiley() {}
    // Appends html to the body of the in-game chat pane and scrolls it to
    // scrollTop; false (nothing done) while it has no document with a body.
    virtual bool AppendChatHtml(const QString& /*html*/, int /*scrollTop*/) { return false; }
    // The caption of lblChars: how much the opponent has typed.
    virtual void SetCharsCaption(const QString& /*caption*/) {}

    // One line to the news server.
    virtual void SendNewsSocketData(const QString& /*l*/) {}
    // Stores where the open message boxes and the main window stand.
    virtual void StoreWindowPositions() {}

    // ------------------------------------------------- the game server
    virtual void SetGameServerTimer(GameServerTimer /*timer*/, bool /*on*/) {}
    // Rebuilds the game from a game-state file (the checked LoadState).
    virtual bool LoadState(const QString& /*file*/, bool /*SetCameras*/) { return false; }
    // The main window's caption.
    virtual QString Caption() const { return QString(); }
    virtual void SetCaption(const QString& /*caption*/) {}
    // The score panel redrawn now (showsnookerscoresandbreak).
    virtual void RedrawScorePanel() {}
    virtual void SetEnergySave(bool /*on*/) {}
    // The gallery form, shown without waiting: it asks for a description
    // and sends its own "GDESC^".
    virtual void ShowGalleryForm() {}
    // The system's modal input box; empty when cancelled.
    virtual QString InputBox(const QString& /*prompt*/, const QString& /*title*/) { return QString(); }
    // The main window restored when it is minimised.
    virtual void RestoreMainWindow() {}
};

LinkWindow& LinkWin();
// nullptr restores the base, which shows nothing. The caller keeps ownership.
void InstallLinkWindow(LinkWindow* window);

class RecordingLinkWindow : public LinkWindow {
public:
    struct Bar {
        double fraction;
        QColor colour;
    };
    void SetLobbyCaption(const QString& caption) override { lobbyCaptions << caption; }
    bool BuffMeterVisible() const override { return buffMeterShown; }
    void ShowBuffMeter() override { buffMeterShown = true; }
    void DrawBuffMeter(double fraction, const QColor& colour) override { bars.push_back({fraction, colour}); }
    int ComposeHtmlLength() const override { return composeLength; }
    void ReplaceTypedSmiley() override { ++smileyPasses; }
    bool AppendChatHtml(const QString& html, int scrollTop) override {
        if (!chatBody) return false;
        chatHtml += html;
        chatScrollTop = scrollTop;
        return true;
    }
    void SetCharsCaption(const QString& caption) override { charsCaption = caption; }
    void SendNewsSocketData(const QString& l) override { newsLines << l; }
    void StoreWindowPositions() override { ++positionsStored; }
    void SetGameServerTimer(GameServerTimer timer, bool on) override { timers[static_cast<int>(timer)] = on; }
    bool TimerOn(GameServerTimer timer) const { return timers[static_cast<int>(timer)]; }
    bool LoadState(const QString& file, bool SetCameras) override {
        calls << QStringLiteral("LoadState %1 %2").arg(file).arg(SetCameras ? 1 : 0);
        return loads;
    }
    QString Caption() const override { return caption; }
    void SetCaption(const QString& c) override { caption = c; }
    void RedrawScorePanel() override { calls << QStringLiteral("RedrawScorePanel"); }
    void SetEnergySave(bool on) override { calls << QStringLiteral("EnergySave %1").arg(on ? 1 : 0); }
    void ShowGalleryForm() override { calls << QStringLiteral("GalleryForm"); }
    QString InputBox(const QString& prompt, const QString& title) override {
        calls << QStringLiteral("InputBox %1: %2").arg(title, prompt);
        return inputAnswer;
    }
    void RestoreMainWindow() override { calls << QStringLiteral("RestoreMainWindow"); }

    QStringList lobbyCaptions;
    bool buffMeterShown = false;
    std::vector<Bar> bars;
    int composeLength = -1;
    int smileyPasses = 0;
    bool chatBody = true;
    QString chatHtml;
    int chatScrollTop = 0;
    QString charsCaption;
    QStringList newsLines;
    int positionsStored = 0;
    bool timers[4] = {false, false, false, false};
    // What LoadState answers.
    bool loads = true;
    QString caption;
    QString inputAnswer;
    QStringList calls;
};
