#pragma once
// What the lobby's pages, the room's board words, the lobby's keys, the player
// grid, the moderators' buttons and the bean payments ask of the lobby
// window's controls, beyond what the room connection asks (room_window.h):
// the panes' documents, stopping a pane, showing, enabling and sizing
// controls by their names, the scroll-suspend box, the grid's geometry and
// current row, the flag tip, the profile pane, the composer's body, the
// system's input and message boxes, the two combo boxes and the ban and block
// panel. The lobby window installs itself while it is loaded; without it, a
// stand-in has no documents, shows nothing and answers No to every box.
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
    virtual std::shared_ptr<platform::WebDocument> PaneDocument(const QString& pane) const = 0;
    // Ends a pane's running navigation (the document stays).
    virtual void StopPane(const QString& pane) = 0;
    // A control by its name ("BtnBan", "RightCombo", "PlayerProfile", ...).
    virtual void SetVisible(const QString& control, bool visible) = 0;
    virtual bool Visible(const QString& control) const = 0;
    virtual void SetEnabled(const QString& control, bool enabled) = 0;
    virtual bool Enabled(const QString& control) const = 0;
    // The scroll-suspend box is ticked.
    virtual bool SuspendScroll() const = 0;
    // The height of the window's inner area, in pixels.
    virtual int InnerHeight() const = 0;

    // ------------------------------------------------------------ grid
    virtual int TwipsPerPixel() const = 0;
    // The row (0 the title row) under y twips from the grid's top; -1 none.
    virtual int GridRowAt(int y) const = 0;
    // The column under x twips from the grid's left; -1 none.
    virtual int GridColAt(int x) const = 0;
    // Column col's left edge, twips from the grid's left.
    virtual int GridColPos(int col) const = 0;
    // The grid's current row: a click puts it on the row clicked, a sort on
    // the title row.
    virtual int GridRow() const = 0;
    virtual void SetGridRow(int row) = 0;
    // The grid's place in the lobby (pixels); its height may change.
    virtual QRect GridRect() const = 0;
    virtual void SetGridHeight(int height) = 0;
    virtual void ClearGridToolTip() = 0;

    // ------------------------------------------------------------ flag tip
    // PicLanguage: shown or hidden, its width, its top-left corner (pixels).
    virtual bool TipVisible() const = 0;
    virtual void ShowTip(bool on) = 0;
    virtual int TipWidth() const = 0;
    virtual void MoveTip(const QPoint& at) = 0;
    // LblLanguage: its text and width.
    virtual void SetTipLabel(const QString& text) = 0;
    virtual void SetTipLabelWidth(int width) = 0;

    // ------------------------------------------------------------ profile pane
    virtual bool ProfileVisible() const = 0;
    virtual void PlaceProfile(const QRect& place) = 0;
    virtual void NavigateProfile(const QString& url, const QByteArray& postData, const QString& headers) = 0;
    // Shown in front of the lobby's other controls.
    virtual void ProfileToFront() = 0;

    // ------------------------------------------------------------ composer
    // The composer's body HTML; false when it has no document or no body yet.
    virtual bool ComposeBody(QString& html) const = 0;
    virtual void SetComposeBody(const QString& html) = 0;
    // The composer emptied to one paragraph in the remembered colours (ClearCompose).
    virtual void ClearComposer() = 0;

    // ------------------------------------------------------------ buttons, boxes
    // A skinned button's pressed look (BtnBan, BtnPay, ...).
    virtual void Press(const QString& button) = 0;
    // The system's modal input box; false when cancelled (answer then "").
    virtual bool InputBox(const QString& prompt, const QString& title, const QString& Default,
                          QString& answer) = 0;
    // The system's modal message box with an OK button and no title of its own.
    virtual void SystemMessage(const QString& text) = 0;
    // The system's modal Yes/No box with its title; true for Yes.
    virtual bool SystemYesNo(const QString& text, const QString& title) = 0;
    virtual QString RecentPlayersText() const = 0;
    virtual QString RightComboText() const = 0;

    // ------------------------------------------------------------ ban and block panel
    // BlockFrame shown at left (pixels; -1 keeps its left) with width.
    virtual void ShowBlockPanel(int left, int width) = 0;
    virtual void HideBlockPanel() = 0;
    virtual void BlockPanelToFront() = 0;
    // Blockgrid's left and width (twips of the frame).
    virtual void PlaceBlockGrid(int left, int width) = 0;
    // The frame's caption, Label2's text and width (twips).
    virtual void SetBlockPanelTexts(const QString& caption, const QString& label, int labelWidth) = 0;
    virtual void SetBlockColumnWidths(const QList<int>& widths) = 0;
};

LobbyControls& LobbyWin();
// nullptr restores the stand-in. The caller keeps ownership.
void InstallLobbyControls(LobbyControls* controls);
