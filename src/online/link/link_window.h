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
};
