/*
 * Carries out what the room asks of the main window and looks after three windows: the lobby, the
 * room chooser and the account window. The chooser and the account window are made when first
 * shown, while the lobby exists only between its load and unload calls. All three sit in guarded
 * pointers, so a window that Qt destroys reads as null. Most lobby calls do nothing without a
 * lobby.
 */
#include "shell/holder_room.h"

#include <QTimer>

#include "foundation/skin_painter.h"
#include "online/chat_windows/chat_panel.h"
#include "online/lobby/lobby_composer.h"
#include "online/room/private_chat.h"
#include "online/room/room_state.h"
#include "shell/holder.h"
#include "shell/message_boxes.h"
#include "shell/stack_form.h"

HolderRoomWindow::~HolderRoomWindow() {
    delete lobby_.data();
    delete chooser_.data();
    delete account_.data();
}

bool HolderRoomWindow::ProgramEnding() const { return holder_.ProgramEnding(); }

QString HolderRoomWindow::PreferredGame() const { return holder_.startup.PreferredGame; }

// Starting a running timer would begin its interval again, so repeated enabling could keep putting
// off the next tick; hence the check.
void HolderRoomWindow::SetSendDataEnabled(bool on) {
    if (!on) {
        holder_.SendData->stop();
    } else if (!holder_.SendData->isActive()) {
        holder_.SendData->start();
    }
}

// The count is 0 or 1, since only a single open box is looked up.
int HolderRoomWindow::WelcomeBoxes() const { return OpenWelcomeBox() ? 1 : 0; }

void HolderRoomWindow::CloseLastWelcomeBox() {
    if (StackForm* box = OpenWelcomeBox()) box->close();
}

void HolderRoomWindow::ShowRooms() {
    if (!chooser_) chooser_ = new RoomConnect(&holder_);
    chooser_->show();
    chooser_->raise();
    chooser_->ShowRooms();
}

void HolderRoomWindow::CloseRoomChooser() {
    if (!chooser_) return;
    chooser_->hide();
    chooser_->deleteLater();
    // Cleared at once, so that showing the rooms again makes a new chooser even if the old one
    // still awaits its deletion.
    chooser_ = nullptr;
}

void HolderRoomWindow::LoadLobby() {
    // A lobby left from an earlier load is destroyed immediately, unlike in the unload below.
    delete lobby_.data();
    lobby_ = new waiting(*Room().lobby);
}

void HolderRoomWindow::UnloadLobby() {
    if (!lobby_) return;
    lobby_->hide();
    // It may be inside its own close event.
    lobby_->deleteLater();
    lobby_ = nullptr;
}

bool HolderRoomWindow::LobbyActive() const { return lobby_ && lobby_->isActiveWindow(); }

void HolderRoomWindow::ShowLobby() {
    if (!lobby_) return;
    // Changing a window flag can make Qt hide the window, so it has to be shown again afterwards.
    lobby_->setWindowFlag(Qt::WindowStaysOnTopHint, false);
    lobby_->showNormal();
    lobby_->raise();
}

void HolderRoomWindow::HideLobby() {
    if (lobby_) lobby_->hide();
}

void HolderRoomWindow::MinimiseLobby() {
    if (lobby_) lobby_->showMinimized();
}

void HolderRoomWindow::PaintLobby() {
    if (lobby_) PaintForm(*lobby_, true);
}

void HolderRoomWindow::SetIam(const QString& name) { holder_.startup.Iam = name; }

void HolderRoomWindow::SetHandFlag(bool on) { holder_.startup.HandFlag = on; }

void HolderRoomWindow::OpenMyAccount() {
    // The main window's rectangle in screen coordinates is handed over only when the account
    // window is made; later calls do not pass it again.
    if (!account_) account_ = new MyAccount(QRect(holder_.mapToGlobal(QPoint(0, 0)), holder_.size()));
    account_->showNormal();
    account_->raise();
    account_->activateWindow();
}

void HolderRoomWindow::BuildLanguageFlags(const QString& list) {
    if (lobby_) lobby_->Composer->BuildFlags(list);
    BuildChatPanelFlags(list);
}

void HolderRoomWindow::BuildChatPanelFlags(const QString& list) {
    if (holder_.inGameChat) ::BuildLanguageFlags(*holder_.inGameChat->Piclang, list, nullptr);
}

void HolderRoomWindow::StartChatKeepAlive() { StartChatSignOn(); }

void HolderRoomWindow::OpenWebAddress(const QString& url) { holder_.OpenWebAddress(url); }

void HolderRoomWindow::MinimiseMainWindow() { holder_.showMinimized(); }

void HolderRoomWindow::NudgeLobby() {
    if (!lobby_) return;
    lobby_->showNormal();
    lobby_->activateWindow();
    lobby_->raise();
}

void HolderRoomWindow::LobbyToTop() {
    if (!lobby_) return;
    lobby_->show();
    lobby_->raise();
}

QPoint HolderRoomWindow::LobbyPosition() const { return lobby_ ? lobby_->pos() : QPoint(); }

void HolderRoomWindow::MoveLobby(const QPoint& at) {
    if (lobby_) lobby_->move(at);
}
