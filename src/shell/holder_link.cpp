// The main window's answers about the on-line link's state and the room, and
// its side of the link (HolderLinkWindow).
#include "shell/holder_link.h"

#include <QInputDialog>
#include <QLabel>
#include <QTimer>
#include <QScreen>
#include <cmath>

#include "engine/cls_d3d_engine.h"
#include "foundation/hive.h"
#include "online/chat_windows/compose_box.h"
#include "online/link/datagram_queue.h"
#include "online/link/link_queues.h"
#include "online/link/link_state.h"
#include "platform/web/web_browser.h"
#include "platform/web/web_document.h"
#include "online/chat/challenge_life.h"
#include "online/room/challenge_lock.h"
#include "online/room/room_connection.h"
#include "online/room/room_presence.h"
#include "online/room/room_protocol.h"
#include "online/room/room_state.h"
#include "online/room/room_window.h"
#include "shell/holder.h"
#include "shell/game_snapshots.h"
#include "shell/holder_room.h"
#include "shell/message_boxes.h"

namespace {

// Shared by ShowBuffMeter and DrawBuffMeter, so that showing the bar does not undo the geometry
// drawing gave it.
constexpr int kBuffMeterHeight = 4;

// Part of whole in ten-thousandths, cut to a whole number.
QString TenThousandths(int part, int whole) {
    // The 10000.0 makes the sum floating point, so the product cannot overflow an int. 333 of 1920
    // gives 1734.375, stored as 1734; a negative part is cut towards zero. The caller must rule
    // out a zero whole.
    return QString::number(static_cast<long>(std::trunc(part * 10000.0 / whole)));
}

}  // namespace

bool Holder::GameDataBufferEmpty() const { return Link().GameDataBuffer.isEmpty(); }

void Holder::StopSpectating() { Link().Spectating = false; }

void Holder::ResetQuePointers() { ::ResetQuePointers(); }

void Holder::ResetODGQue() { ::ResetODGQue(); }

bool Holder::GotSpectateGame() const { return Link().GotSpectateGame; }

// Qt counts a widget as visible only if its parents are too, so this is false while the main
// window is hidden, even for a bar that was shown.
bool HolderLinkWindow::BuffMeterVisible() const { return h_.BuffMeter->isVisible(); }

// Keeps the current width, which DrawBuffMeter sets, and corrects only the place and height.
// Raising puts the bar above sibling widgets that would cover it.
void HolderLinkWindow::ShowBuffMeter() {
    QWidget& bar = *h_.BuffMeter;
    if (bar.y() != 0 || bar.height() != kBuffMeterHeight) bar.setGeometry(0, 0, bar.width(), kBuffMeterHeight);
    bar.raise();
    bar.show();
}

// The fraction is of the window's width: 0.25 of 1200 pixels draws 300. It is not clamped, so
// callers keep it between 0 and 1. colour.name() carries no alpha.
void HolderLinkWindow::DrawBuffMeter(double fraction, const QColor& colour) {
    QWidget& bar = *h_.BuffMeter;
    bar.setGeometry(0, 0, static_cast<int>(fraction * h_.width()), kBuffMeterHeight);
    bar.setStyleSheet(QStringLiteral("background: %1;").arg(colour.name()));
}

// Returns -1 when there is no body to measure, which keeps that case apart from 0 for an empty
// one. The shared pointer keeps the document alive while its body is read.
int HolderLinkWindow::ComposeHtmlLength() const {
    const auto* compose = static_cast<const platform::WebBrowser*>(h_.chatPanel.compose);
    const std::shared_ptr<platform::WebDocument> document = compose ? compose->Document() : nullptr;
    const platform::HtmlNode* body = document ? document->Body() : nullptr;
    return body ? static_cast<int>(body->innerHTML().size()) : -1;
}

void HolderLinkWindow::ReplaceTypedSmiley() {
    auto* compose = static_cast<platform::WebBrowser*>(h_.chatPanel.compose);
    if (compose) ::ReplaceTypedSmiley(compose->Document().get());
}

bool HolderLinkWindow::AppendChatHtml(const QString& html, int scrollTop) { return h_.AppendChatLine(html, scrollTop); }

void HolderLinkWindow::SetCharsCaption(const QString& caption) {
    if (auto* label = qobject_cast<QLabel*>(h_.chatPanel.lblChars)) label->setText(caption);
}

void HolderLinkWindow::SendNewsSocketData(const QString& l) { h_.SendNewsSocketData(l); }

// Message positions are remembered before the screen test, so an unusable screen size does not
// lose them.
void HolderLinkWindow::StoreWindowPositions() {
    if (Engine) RememberMessagePositions(Engine->CurrentLayout);
    const QRect screen = h_.ScreenRect();
    // Guards the divisions below, and leaves the stored position as it was.
    if (screen.width() <= 0 || screen.height() <= 0) return;
    const QRect r = h_.OuterRect();
    // Stored relative to the screen's own corner and size, so the figure does not depend on
    // resolution. On a screen starting at 1920 and 1920 wide, a window at 2400 gives 480 of 1920,
    // stored as 2500.
    Hive().SetValue(QStringLiteral("MLeft"), TenThousandths(r.left() - screen.left(), screen.width()));
    Hive().SetValue(QStringLiteral("MTop"), TenThousandths(r.top() - screen.top(), screen.height()));
}

// The caption is kept even when no lobby is loaded; a loaded one is updated at once.
void HolderLinkWindow::SetLobbyCaption(const QString& caption) {
    lobbyCaption = caption;
    if (LobbyModel* lobby = LoadedLobbyModel()) lobby->SetCaption(caption);
}

void Holder::CloseRoomSocket() { ::CloseRoomSocket(); }

void Holder::MnuWaitingRoom_Click() { ::MnuWaitingRoom_Click(); }

void Holder::I_am_Click() { roomWindow_->OpenMyAccount(); }

void Holder::EnableStatusAndSend() {
    EnableStatusList(true);
    SendStatus();
}

void Holder::CancelChallenge() { ::CancelChallenge(); }

void Holder::WithDrawChallenge() { ::WithDrawChallenge(); }

void Holder::IssueNewGameChallenge() { ::IssueNewGameChallenge(); }

// The flag needs a lobby to hold it, but the repaint is asked for either way.
void Holder::AllowChallenges() {
    if (Room().lobby) Room().lobby->CanChallenge = true;
    RoomWin().PaintLobby();
}

waiting* Holder::Lobby() const { return roomWindow_ ? roomWindow_->Lobby() : nullptr; }
RoomConnect* Holder::Chooser() const { return roomWindow_ ? roomWindow_->Chooser() : nullptr; }

// The last arm takes every value not named before it, so a new GameServerTimer value would drive
// SendGameTimer until it gets an arm of its own.
void HolderLinkWindow::SetGameServerTimer(GameServerTimer timer, bool on) {
    QTimer* t = timer == GameServerTimer::Tmr_GGID           ? h_.Tmr_GGID
                : timer == GameServerTimer::getgametimer     ? h_.getgametimer
                : timer == GameServerTimer::Tmr_GetGalleryID ? h_.Tmr_GetGalleryID
                                                             : h_.SendGameTimer;
    // Switching on a running timer leaves its count as it is.
    if (!on) {
        t->stop();
    } else if (!t->isActive()) {
        // QTimer::start on a running timer begins its interval again, so a 5-second timer switched
        // on every 3 seconds would never fire without the isActive test.
        t->start();
    }
}

bool HolderLinkWindow::LoadState(const QString& file, bool SetCameras) { return ::LoadState(h_, file, SetCameras); }

QString HolderLinkWindow::Caption() const { return h_.windowTitle(); }

void HolderLinkWindow::SetCaption(const QString& caption) { h_.setWindowTitle(caption); }

void HolderLinkWindow::RedrawScorePanel() { h_.showsnookerscoresandbreak(); }

void HolderLinkWindow::SetEnergySave(bool on) { h_.SetEnergySave(on); }

// show does nothing to a form that is already open, so raise is what brings it in front of the
// others.
void HolderLinkWindow::ShowGalleryForm() {
    GalleryForm& form = h_.LoadGalleryForm();
    form.show();
    form.raise();
}

// Blocks the caller until the box closes, though timers and other events still run meanwhile.
// Cancelling and entering nothing both return an empty string.
QString HolderLinkWindow::InputBox(const QString& prompt, const QString& title) {
    return QInputDialog::getText(&h_, title, prompt);
}

// Clears only the minimized bit, so a maximized window comes back maximized; showNormal would lose
// that. show then covers a window that was hidden.
void HolderLinkWindow::RestoreMainWindow() {
    h_.setWindowState(h_.windowState() & ~Qt::WindowMinimized);
    h_.show();
}
