#include "shell/holder_room.h"

#include <QTimer>

#include "foundation/skin_painter.h"
#include "online/link/result_socket.h"
#include "online/room/room_login.h"
#include "online/room/room_state.h"
#include "platform/web/web_browser.h"
#include "shell/holder.h"
#include "shell/message_boxes.h"
#include "shell/stack_form.h"

HolderRoomWindow::~HolderRoomWindow() { delete lobby_.data(); }

bool HolderRoomWindow::ProgramEnding() const { return holder_.ProgramEnding(); }

QString HolderRoomWindow::PreferredGame() const { return holder_.startup.PreferredGame; }

void HolderRoomWindow::SetSendDataEnabled(bool on) {
    if (!on) {
        holder_.SendData->stop();
    } else if (!holder_.SendData->isActive()) {
        holder_.SendData->start();
    }
}

int HolderRoomWindow::WelcomeBoxes() const { return OpenWelcomeBox() ? 1 : 0; }

void HolderRoomWindow::CloseLastWelcomeBox() {
    if (StackForm* box = OpenWelcomeBox()) box->close();
}

void HolderRoomWindow::ShowRooms() {
    Room().RoomID = 1;
    Connect(WebServerAddress(), ServerIPSetting());
    ShowLobby();
}

void HolderRoomWindow::LoadLobby() {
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

void HolderRoomWindow::SetLobbyCaption(const QString& caption) {
    if (lobby_) lobby_->setWindowTitle(caption);
}

void HolderRoomWindow::NavigatePane(const QString& pane, const QString& url) {
    if (!lobby_) return;
    if (platform::WebBrowser* b = lobby_->Pane(pane)) b->Navigate(url);
}

void HolderRoomWindow::SetStatusList(const QStringList& entries) {
    if (!lobby_) return;
    lobby_->StatusCombo->clear();
    lobby_->StatusCombo->addItems(entries);
    lobby_->StatusCombo->setCurrentIndex(-1);
}

int HolderRoomWindow::StatusIndex() const { return lobby_ ? lobby_->StatusCombo->currentIndex() : -1; }

void HolderRoomWindow::SetStatusIndex(int index) {
    if (lobby_) lobby_->StatusCombo->setCurrentIndex(index);
}

QString HolderRoomWindow::StatusText() const { return lobby_ ? lobby_->StatusCombo->currentText() : QString(); }

void HolderRoomWindow::SetStatusEnabled(bool enabled) {
    if (lobby_) lobby_->StatusCombo->setEnabled(enabled);
}

void HolderRoomWindow::ClearRecentPlayers() {
    if (lobby_) lobby_->RecentPlayers->clear();
}

void HolderRoomWindow::ShowPostControls() {
    if (!lobby_) return;
    lobby_->BtnPost->show();
    lobby_->MyMessage->show();
}

void HolderRoomWindow::PaintLobby() {
    if (lobby_) PaintForm(*lobby_, true);
}
