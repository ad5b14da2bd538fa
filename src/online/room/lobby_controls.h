#pragma once
// What the lobby's pages, the room's board words, the lobby's keys, the player
// grid, the moderators' buttons and the bean payments ask of the lobby
// window's controls, beyond what the room connection asks (room_window.h):
// the panes' documents, stopping a pane, showing, enabling and sizing
// controls by their names, the scroll-suspend box, the grid's geometry and
// current row, the flag tip, the profile pane, the composer's body, the
// system's input and message boxes, the two combo boxes and the ban and block
// panel. The lobby window installs itself while it is loaded; the base has no
// documents, shows nothing and answers no box; tests install a
// RecordingLobbyControls.
//
// Units: the grid's columns and rows are asked in twips (the screen's twips
// per pixel apart, 15 at 96 DPI), as the grid's mouse events give them;
// places of the grid, the tip and the panes are pixels of the lobby window;
// the block grid's place and column widths are twips of its frame.
#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <memory>

namespace platform {
class WebDocument;
}

class LobbyControls {
public:
    virtual ~LobbyControls() = default;

    // The document a pane ("NoticeBoard", "LiveScores", "PlayerProfile",
    // "MyMessage") shows; nullptr before its first page.
    virtual std::shared_ptr<platform::WebDocument> PaneDocument(const QString& /*pane*/) const { return nullptr; }
    // Ends a pane's running navigation (the document stays).
    virtual void StopPane(const QString& /*pane*/) {}
    // A control by its name ("BtnBan", "RightCombo", "PlayerProfile", ...).
    virtual void SetVisible(const QString& /*control*/, bool /*visible*/) {}
    virtual void SetEnabled(const QString& /*control*/, bool /*enabled*/) {}
    virtual bool Enabled(const QString& /*control*/) const { return true; }
    // The scroll-suspend box is ticked.
    virtual bool SuspendScroll() const { return false; }
    // The height of the window's inner area, in pixels.
    virtual int InnerHeight() const { return 0; }

    // ------------------------------------------------------------ grid
    virtual int TwipsPerPixel() const { return 15; }
    // The row (0 the title row) under y twips from the grid's top; -1 none.
    virtual int GridRowAt(int /*y*/) const { return -1; }
    // The column under x twips from the grid's left; -1 none.
    virtual int GridColAt(int /*x*/) const { return -1; }
    // Column col's left edge, twips from the grid's left.
    virtual int GridColPos(int /*col*/) const { return 0; }
    // The grid's current row: a click puts it on the row clicked, a sort on
    // the title row.
    virtual int GridRow() const { return 0; }
    virtual void SetGridRow(int /*row*/) {}
    // The grid's place in the lobby (pixels); its height may change.
    virtual QRect GridRect() const { return {}; }
    virtual void SetGridHeight(int /*height*/) {}
    virtual void ClearGridToolTip() {}

    // ------------------------------------------------------------ flag tip
    // PicLanguage: shown or hidden, its width, its top-left corner (pixels).
    virtual bool TipVisible() const { return false; }
    virtual void ShowTip(bool /*on*/) {}
    virtual int TipWidth() const { return 0; }
    virtual void MoveTip(const QPoint& /*at*/) {}
    // LblLanguage: its text and width.
    virtual void SetTipLabel(const QString& /*text*/) {}
    virtual void SetTipLabelWidth(int /*width*/) {}

    // ------------------------------------------------------------ profile pane
    virtual bool ProfileVisible() const { return false; }
    virtual void PlaceProfile(const QRect& /*place*/) {}
    virtual void NavigateProfile(const QString& /*url*/, const QByteArray& /*postData*/, const QString& /*headers*/) {}
    // Shown in front of the lobby's other controls.
    virtual void ProfileToFront() {}

    // ------------------------------------------------------------ composer
    // The composer's body HTML; false when it has no document or no body yet.
    virtual bool ComposeBody(QString& /*html*/) const { return false; }
    virtual void SetComposeBody(const QString& /*html*/) {}
    // The composer emptied to one paragraph in the remembered colours (ClearCompose).
    virtual void ClearComposer() {}

    // ------------------------------------------------------------ buttons, boxes
    // A skinned button's pressed look (BtnBan, BtnPay, ...).
    virtual void Press(const QString& /*button*/) {}
    // The system's modal input box; false when cancelled (answer then "").
    virtual bool InputBox(const QString& /*prompt*/, const QString& /*title*/, const QString& /*Default*/,
                          QString& answer) {
        answer.clear();
        return false;
    }
    // The system's modal message box with an OK button and no title of its own.
    virtual void SystemMessage(const QString& /*text*/) {}
    virtual QString RecentPlayersText() const { return {}; }
    virtual QString RightComboText() const { return {}; }

    // ------------------------------------------------------------ ban and block panel
    // BlockFrame shown at left (pixels; -1 keeps its left) with width.
    virtual void ShowBlockPanel(int /*left*/, int /*width*/) {}
    virtual void HideBlockPanel() {}
    virtual void BlockPanelToFront() {}
    // Blockgrid's left and width (twips of the frame).
    virtual void PlaceBlockGrid(int /*left*/, int /*width*/) {}
    // The frame's caption, Label2's text and width (twips).
    virtual void SetBlockPanelTexts(const QString& /*caption*/, const QString& /*label*/, int /*labelWidth*/) {}
    virtual void SetBlockColumnWidths(const QList<int>& /*widths*/) {}
};

LobbyControls& LobbyWin();
// nullptr restores the base. The caller keeps ownership.
void InstallLobbyControls(LobbyControls* controls);

// Keeps what was asked, as a window would, and answers the input boxes from
// a list in order (kCancel cancels the box; with none left, the default).
class RecordingLobbyControls : public LobbyControls {
public:
    static inline const QString kCancel = QStringLiteral("\x01");

    int TwipsPerPixel() const override { return twipsPerPixel; }
    int GridRowAt(int y) const override {
        const int r = y / rowHeight;
        return r < rows ? r : -1;
    }
    int GridColAt(int x) const override {
        for (int c = static_cast<int>(colPos.size()) - 1; c >= 0; --c)
            if (x >= colPos[c]) return c;
        return -1;
    }
    int GridColPos(int col) const override { return colPos.value(col); }
    int GridRow() const override { return gridRow; }
    void SetGridRow(int row) override { gridRow = row; }
    QRect GridRect() const override { return gridRect; }
    void SetGridHeight(int height) override { gridRect.setHeight(height); }
    void ClearGridToolTip() override { calls << QStringLiteral("ClearGridToolTip"); }

    bool TipVisible() const override { return tipVisible; }
    void ShowTip(bool on) override { tipVisible = on; }
    int TipWidth() const override { return tipWidth; }
    void MoveTip(const QPoint& at) override { tipAt = at; }
    void SetTipLabel(const QString& text) override { tipLabel = text; }
    void SetTipLabelWidth(int width) override { tipLabelWidth = width; }

    bool ProfileVisible() const override { return profileVisible; }
    void PlaceProfile(const QRect& place) override { profileRect = place; }
    void NavigateProfile(const QString& url, const QByteArray& postData, const QString& headers) override {
        profileRequests << url + QLatin1Char(' ') + QString::fromLatin1(postData);
        profileHeaders = headers;
        lastPost = postData;
    }
    void ProfileToFront() override {
        profileVisible = true;
        calls << QStringLiteral("ProfileToFront");
    }

    bool ComposeBody(QString& html) const override {
        html = composeBody;
        return hasComposeBody;
    }
    void SetComposeBody(const QString& html) override { composeBody = html; }

    void Press(const QString& button) override { calls << QStringLiteral("Press ") + button; }
    bool InputBox(const QString& prompt, const QString& title, const QString& Default, QString& answer) override {
        boxes << title + QStringLiteral(" | ") + prompt + QStringLiteral(" | ") + Default;
        answer = answers.isEmpty() ? Default : answers.takeFirst();
        if (answer == kCancel) {
            answer.clear();
            return false;
        }
        return true;
    }
    void SystemMessage(const QString& text) override { systemMessages << text; }
    QString RecentPlayersText() const override { return recentPlayers; }
    QString RightComboText() const override { return right; }

    void ShowBlockPanel(int left, int width) override {
        if (left >= 0) panelLeft = left;
        panelWidth = width;
        panelVisible = true;
    }
    void HideBlockPanel() override { panelVisible = false; }
    void BlockPanelToFront() override { calls << QStringLiteral("BlockPanelToFront"); }
    void PlaceBlockGrid(int left, int width) override {
        blockGridLeft = left;
        blockGridWidth = width;
    }
    void SetBlockPanelTexts(const QString& caption, const QString& label, int labelWidth) override {
        panelCaption = caption;
        panelLabel = label;
        panelLabelWidth = labelWidth;
    }
    void SetBlockColumnWidths(const QList<int>& widths) override { blockColumnWidths = widths; }

    int twipsPerPixel = 15;
    int rowHeight = 300;
    int rows = 1;
    QList<int> colPos = {0, 300, 900, 3000, 4500, 6000, 9000};
    int gridRow = 0;
    QRect gridRect{8, 8, 600, 400};
    bool tipVisible = false;
    int tipWidth = 200;
    QPoint tipAt;
    QString tipLabel;
    int tipLabelWidth = 0;
    bool profileVisible = false;
    QRect profileRect;
    QStringList profileRequests;
    QString profileHeaders;
    QByteArray lastPost;
    bool hasComposeBody = false;
    QString composeBody;
    QStringList answers;
    QStringList boxes;
    QStringList systemMessages;
    QString recentPlayers;
    QString right;
    bool panelVisible = false;
    int panelLeft = 0;
    int panelWidth = 0;
    int blockGridLeft = 0;
    int blockGridWidth = 0;
    QString panelCaption;
    QString panelLabel;
    int panelLabelWidth = 0;
    QList<int> blockColumnWidths;
    QStringList calls;
};
