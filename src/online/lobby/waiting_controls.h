#pragma once
// The lobby window's side of the player grid, the moderators' buttons and
// the bean payments (LobbyControls): the grid's mouse events in twips, the
// flag tip (PicLanguage with LblLanguage), the profile pane, the composer's
// body, the system's boxes, and the ban and block panel (BlockFrame with
// Blockgrid, Label2 and Command1). Made by the lobby window, installed while
// it lives.
#include <QObject>

#include "online/room/lobby_controls.h"

class LobbyGridView;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class WaitingForm;
struct LobbyState;

class WaitingControls : public QObject, public LobbyControls {
    Q_OBJECT
public:
    WaitingControls(WaitingForm& form, LobbyState& lobby);
    ~WaitingControls() override;

    // The panes, controls by name and the scroll box: the window's own.
    std::shared_ptr<platform::WebDocument> PaneDocument(const QString& pane) const override;
    void StopPane(const QString& pane) override;
    void SetVisible(const QString& control, bool visible) override;
    bool Visible(const QString& control) const override;
    void SetEnabled(const QString& control, bool enabled) override;
    bool Enabled(const QString& control) const override;
    bool SuspendScroll() const override;
    int InnerHeight() const override;

    int TwipsPerPixel() const override;
    int GridRowAt(int y) const override;
    int GridColAt(int x) const override;
    int GridColPos(int col) const override;
    int GridRow() const override { return gridRow_; }
    void SetGridRow(int row) override { gridRow_ = row; }
    QRect GridRect() const override;
    void SetGridHeight(int height) override;
    void ClearGridToolTip() override;

    bool TipVisible() const override;
    void ShowTip(bool on) override;
    int TipWidth() const override;
    void MoveTip(const QPoint& at) override;
    void SetTipLabel(const QString& text) override;
    void SetTipLabelWidth(int width) override;

    bool ProfileVisible() const override;
    void PlaceProfile(const QRect& place) override;
    void NavigateProfile(const QString& url, const QByteArray& postData, const QString& headers) override;
    void ProfileToFront() override;

    bool ComposeBody(QString& html) const override;
    void SetComposeBody(const QString& html) override;
    void ClearComposer() override;

    void Press(const QString& button) override;
    bool InputBox(const QString& prompt, const QString& title, const QString& Default, QString& answer) override;
    void SystemMessage(const QString& text) override;
    bool SystemYesNo(const QString& text, const QString& title) override;
    QString RecentPlayersText() const override;
    QString RightComboText() const override;

    void ShowBlockPanel(int left, int width) override;
    void HideBlockPanel() override;
    void BlockPanelToFront() override;
    void PlaceBlockGrid(int left, int width) override;
    void SetBlockPanelTexts(const QString& caption, const QString& label, int labelWidth) override;
    void SetBlockColumnWidths(const QList<int>& widths) override;

    QFrame* PicLanguage = nullptr;
    QLabel* LblLanguage = nullptr;
    QGroupBox* BlockFrame = nullptr;
    LobbyGridView* Blockgrid = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* Command1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int HeaderHeight() const;
    void ConnectButtons();

    WaitingForm& form_;
    int gridRow_ = 0;
};
