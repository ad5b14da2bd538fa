/*
 * Plays the lobby's controls from plain fields: setters change the same fields that the getters
 * answer from, so code under test reads back what it set. Grid hit tests are computed from
 * rowHeight, rows and colPos, and input boxes take their replies from answers. Requests that leave
 * no state behind, such as button presses, go into calls as texts. Controls not overridden here
 * fall to the base class.
 */
#pragma once
// Keeps what was asked, as a window would, and answers the input boxes from
// a list in order (kCancel cancels the box; with none left, the default).
#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include "online/room/lobby_controls.h"
#include "support/quiet_lobby_controls.h"

class RecordingLobbyControls : public QuietLobbyControls {
public:
    // A control character, so that no ordinary answer typed into a test is mistaken for a cancel.
    static inline const QString kCancel = QStringLiteral("\x01");

    int TwipsPerPixel() const override { return twipsPerPixel; }
    int GridRowAt(int y) const override {
        // Rows are all equally high and counted from 0. With the defaults, y = 299 gives row 0,
        // while y = 300 gives 1, which is not below rows, so the answer is -1.
        const int r = y / rowHeight;
        return r < rows ? r : -1;
    }
    int GridColAt(int x) const override {
        // Scans from the right, so the first left edge at or before x belongs to the column that
        // holds it; colPos must therefore ascend. With the defaults x = 1000 passes over 9000,
        // 6000, 4500 and 3000 and stops at 900, column 2. The last column has no right edge, so x
        // = 20000 still gives 6; an x left of the first edge gives -1.
        for (int c = static_cast<int>(colPos.size()) - 1; c >= 0; --c)
            if (x >= colPos[c]) return c;
        return -1;
    }
    // An index outside the list gives 0 instead of failing, which is also the left edge of column
    // 0 by default.
    int GridColPos(int col) const override { return colPos.value(col); }
    int GridRow() const override { return gridRow; }
    void SetGridRow(int row) override { gridRow = row; }
    QRect GridRect() const override { return gridRect; }
    // Moves only the bottom edge; the top left corner stays where it was.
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
        // Address and posted data are joined by a space for easy comparing. Latin-1 turns each
        // byte into one character, so no byte is lost; lastPost holds the bytes themselves, for
        // the latest request only.
        profileRequests << url + QLatin1Char(' ') + QString::fromLatin1(postData);
        profileHeaders = headers;
        lastPost = postData;
    }
    void ProfileToFront() override {
        // Only this makes the profile visible; placing or navigating it does not. Nothing here
        // hides it again, so a test does that through the field.
        profileVisible = true;
        calls << QStringLiteral("ProfileToFront");
    }

    bool ComposeBody(QString& html) const override {
        // The text is handed out even when the answer is false, so a caller has to go by the
        // result. SetComposeBody does not change hasComposeBody; the test sets that.
        html = composeBody;
        return hasComposeBody;
    }
    void SetComposeBody(const QString& html) override { composeBody = html; }

    void Press(const QString& button) override { calls << QStringLiteral("Press ") + button; }
    bool Visible(const QString& control) const override { return visibleControls.contains(control); }
    bool InputBox(const QString& prompt, const QString& title, const QString& Default, QString& answer) override {
        // Recorded before the reply is chosen, so a cancelled box is listed too, as "title |
        // prompt | default".
        boxes << title + QStringLiteral(" | ") + prompt + QStringLiteral(" | ") + Default;
        // Each box uses up one entry, so answers must be listed in the order the boxes will
        // appear.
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
        // A negative left means the panel keeps its place: after a call with left 200, one with -1
        // and width 500 changes the width alone.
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
    QStringList visibleControls;
    QStringList calls;
};
