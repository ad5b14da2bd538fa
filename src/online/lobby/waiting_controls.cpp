/*
 * Links the lobby window to the room's code in both directions. Mouse events on the player grid
 * and the Chat button are caught by an event filter and handed to the room's handlers in twips,
 * while the room's questions and orders about panes, tip, profile and block panel come back as
 * method calls and act on the form's widgets. The constructor builds the tip and the block panel,
 * then registers the object for the room; the destructor withdraws it. Units differ between
 * methods: some take twips and divide by TwipsPerPixel, others take plain pixels.
 */
#include "online/lobby/waiting_controls.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>

#include "foundation/skin_painter.h"
#include "online/chat_windows/compose_box.h"
#include "online/lobby/lobby_grid_view.h"
#include "online/lobby/waiting_form.h"
#include "online/room/bean_payments.h"
#include "online/room/moderation.h"
#include "online/room/player_grid.h"
#include "online/room/private_chat.h"
#include "online/room/room_state.h"
#include "platform/web/web_browser.h"
#include "platform/web/web_document.h"

namespace {

constexpr int kControlsTwipsPerInch = 1440;
// Sizes of the tip and the block panel are in pixels, not twips.
constexpr int kTipWidth = 260, kTipHeight = 44;
constexpr int kPanelTop = 60, kPanelHeight = 320;
constexpr int kPanelGridTop = 24, kPanelGridHeight = 230;
constexpr QRgb kPanelBack = 0xECE9D8;

// Packs the modifier keys into bits: 1 Shift, 2 Ctrl, 4 Alt, so Ctrl with Alt gives 6.
int ShiftOf(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

// Takes a set of buttons, so it serves both the one button of a press and all those held during a
// move: left and right together give 3.
int ButtonOf(Qt::MouseButtons b) {
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}

}  // namespace

// The form's grid and buttons must exist before this runs, since filters and click handlers are
// attached to them here. The tip and the panel are children of the form, not of this object.
WaitingControls::WaitingControls(WaitingForm& form, LobbyState& lobby) : QObject(&form), form_(form) {
    PicLanguage = new QFrame(&form);
    PicLanguage->setObjectName(QStringLiteral("PicLanguage"));
    PicLanguage->setFrameShape(QFrame::Box);
    PicLanguage->setAutoFillBackground(true);
    PicLanguage->setStyleSheet(QStringLiteral("QFrame#PicLanguage { background: #ffffe1; }"));
    PicLanguage->resize(kTipWidth, kTipHeight);
    LblLanguage = new QLabel(PicLanguage);
    LblLanguage->setObjectName(QStringLiteral("LblLanguage"));
    LblLanguage->setWordWrap(true);
    LblLanguage->setGeometry(3, 2, kTipWidth - 5, kTipHeight - 4);
    PicLanguage->hide();

    BlockFrame = new QGroupBox(&form);
    BlockFrame->setObjectName(QStringLiteral("BlockFrame"));
    BlockFrame->setAutoFillBackground(true);
    // A dialog's colours, whatever the room dresses the lobby in.
    QPalette panel = BlockFrame->palette();
    panel.setColor(QPalette::Window, QColor(kPanelBack));
    panel.setColor(QPalette::WindowText, Qt::black);
    BlockFrame->setPalette(panel);
    Blockgrid = new LobbyGridView(BlockFrame);
    Blockgrid->setObjectName(QStringLiteral("Blockgrid"));
    Blockgrid->Show(&lobby.Blockgrid);
    Label2 = new QLabel(BlockFrame);
    Label2->setObjectName(QStringLiteral("Label2"));
    Command1 = new QPushButton(QStringLiteral("Close"), BlockFrame);
    Command1->setObjectName(QStringLiteral("Command1"));
    BlockFrame->hide();
    // The view counts its rows without the title row, which is row 0 in the lobby's grid data, so
    // a double click on view row 0 is passed on as row 1.
    connect(Blockgrid, &QTableWidget::cellDoubleClicked, this, [](int row, int col) { Blockgrid_DblClick(row + 1, col); });
    connect(Command1, &QPushButton::clicked, this, [] { Command1_Click(); });

    // A table's mouse events arrive at the viewports of its body and its header, not at the table
    // itself, so both are watched.
    form.grid->viewport()->installEventFilter(this);
    form.grid->horizontalHeader()->viewport()->installEventFilter(this);
    // Without tracking, moves would be reported only while a button is held, and hovering would go
    // unnoticed.
    form.grid->viewport()->setMouseTracking(true);
    form.grid->horizontalHeader()->viewport()->setMouseTracking(true);
    ConnectButtons();
    // Registered last, when the controls the room may ask for are in place.
    InstallLobbyControls(this);
}

WaitingControls::~WaitingControls() {
    // Withdraws only its own registration: if another object has been installed since, that one
    // stays.
    if (&LobbyWin() == this) InstallLobbyControls(nullptr);
}

void WaitingControls::ConnectButtons() {
    const std::pair<SkinLabel*, void (*)()> buttons[] = {
        {form_.BtnBan, BtnBan_Click},       {form_.BtnKick, BtnKick_Click},     {form_.BtnBlock, BtnBlock_Click},
        {form_.BtnGrant, BtnGrant_Click},   {form_.BtnRevoke, BtnRevoke_Click}, {form_.BtnShout, BtnShout_Click},
        {form_.BtnUnBan, BtnUnBan_Click},   {form_.BtnUnblock, BtnUnblock_Click}, {form_.BtnPay, BtnPay_Click},
    };
    for (const auto& [button, handler] : buttons) connect(button, &SkinLabel::Click, this, handler);
    // The Chat button acts on the press, with the keys held then.
    form_.BtnChat->installEventFilter(this);
}

// Every path returns false, so the widgets still get their events after the room's handlers have
// run. Events of the Chat button are dealt with first and never reach the grid's part below.
bool WaitingControls::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type t = event->type();
    if (watched == form_.BtnChat) {
        if (t == QEvent::MouseButtonPress) {
            const auto* m = static_cast<QMouseEvent*>(event);
            const QPointF at = m->position() * TwipsPerPixel();
            BtnChat_MouseDown(ButtonOf(m->button()), ShiftOf(m->modifiers()), static_cast<float>(at.x()),
                              static_cast<float>(at.y()));
        }
        return false;
    }
    if (t == QEvent::Leave) {
        // The pointer left the grid, and so the flag's strip.
        ShowTip(false);
        if (LobbyState* lobby = Room().lobby.get()) lobby->TipRow = 0;
        return false;
    }
    if (t != QEvent::MouseButtonPress && t != QEvent::MouseMove && t != QEvent::MouseButtonRelease) return false;
    const auto* m = static_cast<QMouseEvent*>(event);
    // Places from the grid's corner: the title row above the rows.
    const bool header = watched == form_.grid->horizontalHeader()->viewport();
    // Body positions start below the header, so its height is added: with a header of 24 pixels
    // and 15 twips per pixel, y 10 in the body becomes 34 pixels, or 510 twips.
    const QPoint p = m->position().toPoint() + QPoint(0, header ? 0 : HeaderHeight());
    const int tpp = TwipsPerPixel();
    const int x = p.x() * tpp, y = p.y() * tpp;
    if (t == QEvent::MouseButtonPress) grid_MouseDown(ButtonOf(m->button()), ShiftOf(m->modifiers()), x, y);
    // A move event names no single button as its cause, so the held buttons are read instead.
    if (t == QEvent::MouseMove) grid_MouseMove(ButtonOf(m->buttons()), ShiftOf(m->modifiers()), x, y);
    if (t == QEvent::MouseButtonRelease) grid_MouseUp(ButtonOf(m->button()), ShiftOf(m->modifiers()), x, y);
    return false;
}

int WaitingControls::HeaderHeight() const { return form_.grid->horizontalHeader()->height(); }

// Whole twips per pixel: 15 at 96 DPI, 12 at 120. The result is at least 1, so callers can divide
// by it.
int WaitingControls::TwipsPerPixel() const {
    const int dpi = form_.logicalDpiX();
    return dpi > 0 ? std::max(1, kControlsTwipsPerInch / dpi) : 15;
}

// Reverses the filter's conversion: 510 twips at 15 per pixel is 34 pixels, less a header of 24 is
// 10, which falls in view row 0 and returns 1. The title row gives 0, and a place below the last
// row gives -1.
int WaitingControls::GridRowAt(int y) const {
    const int py = y / TwipsPerPixel();
    if (py < HeaderHeight()) return 0;
    const int r = form_.grid->rowAt(py - HeaderHeight());
    return r < 0 ? -1 : r + 1;
}

int WaitingControls::GridColAt(int x) const { return form_.grid->columnAt(x / TwipsPerPixel()); }

// The column's left edge in twips, measured from the grid's viewport, so it shifts when the grid
// is scrolled sideways.
int WaitingControls::GridColPos(int col) const { return form_.grid->columnViewportPosition(col) * TwipsPerPixel(); }

// In pixels within the form, unlike the column positions above.
QRect WaitingControls::GridRect() const { return form_.grid->geometry(); }

void WaitingControls::SetGridHeight(int height) { form_.SetGridHeight(height); }

std::shared_ptr<platform::WebDocument> WaitingControls::PaneDocument(const QString& pane) const {
    return form_.PaneDocument(pane);
}
void WaitingControls::StopPane(const QString& pane) { form_.StopPane(pane); }
void WaitingControls::SetVisible(const QString& control, bool visible) { form_.SetVisible(control, visible); }
// Asks whether the control itself is hidden, so one inside a window not yet shown can still count
// as visible. An unknown name counts as not visible.
bool WaitingControls::Visible(const QString& control) const {
    const QWidget* w = form_.findChild<QWidget*>(control);
    return w && !w->isHidden();
}
void WaitingControls::SetEnabled(const QString& control, bool enabled) { form_.SetEnabled(control, enabled); }
// Here an unknown name counts as enabled, the opposite of Visible's answer.
bool WaitingControls::Enabled(const QString& control) const {
    const auto* w = form_.findChild<QWidget*>(control);
    return !w || w->isEnabled();
}
bool WaitingControls::SuspendScroll() const { return form_.SuspendScroll(); }
int WaitingControls::InnerHeight() const { return form_.InnerHeight(); }

void WaitingControls::ClearGridToolTip() { form_.grid->setToolTip(QString()); }

bool WaitingControls::TipVisible() const { return !PicLanguage->isHidden(); }

// The tip shares its parent with the grid and the panes, so it is raised to lie above them.
void WaitingControls::ShowTip(bool on) {
    PicLanguage->setVisible(on);
    if (on) PicLanguage->raise();
}

int WaitingControls::TipWidth() const { return PicLanguage->width(); }

void WaitingControls::MoveTip(const QPoint& at) { PicLanguage->move(at); }

void WaitingControls::SetTipLabel(const QString& text) { LblLanguage->setText(text); }

void WaitingControls::SetTipLabelWidth(int width) { LblLanguage->resize(std::max(0, width), LblLanguage->height()); }

bool WaitingControls::ProfileVisible() const { return !form_.PlayerProfile->isHidden(); }

void WaitingControls::PlaceProfile(const QRect& place) { form_.PlayerProfile->setGeometry(place); }

void WaitingControls::NavigateProfile(const QString& url, const QByteArray& postData, const QString& headers) {
    form_.PlayerProfile->Navigate(url, postData, headers);
}

void WaitingControls::ProfileToFront() {
    form_.PlayerProfile->show();
    form_.PlayerProfile->raise();
}

// Returns false and leaves html untouched while the compose pane has no document or no body.
bool WaitingControls::ComposeBody(QString& html) const {
    const auto doc = form_.MyMessage->Document();
    platform::HtmlNode* body = doc ? doc->Body() : nullptr;
    if (!body) return false;
    html = body->innerHTML();
    return true;
}

void WaitingControls::SetComposeBody(const QString& html) {
    const auto doc = form_.MyMessage->Document();
    if (platform::HtmlNode* body = doc ? doc->Body() : nullptr) body->setInnerHTML(html);
}

void WaitingControls::ClearComposer() { ClearCompose(form_.MyMessage); }

void WaitingControls::Press(const QString& button) {
    if (auto* w = form_.findChild<QWidget*>(button)) PressAnimation(form_, w);
}

// The result tells an empty answer confirmed with OK from a cancelled box; both leave answer
// empty.
bool WaitingControls::InputBox(const QString& prompt, const QString& title, const QString& Default, QString& answer) {
    bool ok = false;
    answer = QInputDialog::getText(&form_, title, prompt, QLineEdit::Normal, Default, &ok);
    if (!ok) answer.clear();
    return ok;
}

void WaitingControls::SystemMessage(const QString& text) {
    QMessageBox::information(&form_, QCoreApplication::applicationName(), text);
}

// Anything but Yes, closing the box included, is false.
bool WaitingControls::SystemYesNo(const QString& text, const QString& title) {
    return QMessageBox::question(&form_, title, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

QString WaitingControls::RecentPlayersText() const { return form_.RecentPlayers->currentText(); }

QString WaitingControls::RightComboText() const { return form_.RightCombo->currentText(); }

// Takes pixels; a negative left keeps the panel where it is. The Close button sits 10 from the
// right and 8 from the bottom: in a panel 400 wide, a button of 80 by 24 goes to 310, 288.
void WaitingControls::ShowBlockPanel(int left, int width) {
    BlockFrame->setGeometry(left >= 0 ? left : BlockFrame->x(), kPanelTop, width, kPanelHeight);
    Command1->move(width - Command1->width() - 10, kPanelHeight - Command1->height() - 8);
    BlockFrame->show();
}

void WaitingControls::HideBlockPanel() { BlockFrame->hide(); }

void WaitingControls::BlockPanelToFront() { BlockFrame->raise(); }

// Takes twips, unlike ShowBlockPanel: at 15 per pixel, left 150 and width 4500 become 10 and 300
// pixels.
void WaitingControls::PlaceBlockGrid(int left, int width) {
    const int tpp = TwipsPerPixel();
    Blockgrid->setGeometry(left / tpp, kPanelGridTop, width / tpp, kPanelGridHeight);
}

void WaitingControls::SetBlockPanelTexts(const QString& caption, const QString& label, int labelWidth) {
    BlockFrame->setTitle(caption);
    Label2->setText(label);
    // The label copies the grid's left edge, so PlaceBlockGrid has to come first. Its top is 24 +
    // 230 + 6 = 260 pixels.
    Label2->setGeometry(Blockgrid->x(), kPanelGridTop + kPanelGridHeight + 6, labelWidth / TwipsPerPixel(), 20);
}

// Widths are in twips, in column order; columns past the end of the list keep theirs.
void WaitingControls::SetBlockColumnWidths(const QList<int>& widths) {
    const int tpp = TwipsPerPixel();
    for (int i = 0; i < widths.size(); ++i) Blockgrid->setColumnWidth(i, widths[i] / tpp);
}
