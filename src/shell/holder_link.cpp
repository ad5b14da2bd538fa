// The main window's answers about the on-line link's state and the room.
#include "online/link/link_state.h"
#include "online/room/lobby_life.h"
#include "online/room/room_connection.h"
#include "online/room/room_state.h"
#include "online/room/room_window.h"
#include "shell/holder.h"
#include "shell/holder_room.h"

bool Holder::GameDataBufferEmpty() const { return Link().GameDataBuffer.isEmpty(); }

void Holder::StopSpectating() { Link().Spectating = false; }

void HolderLinkWindow::SetLobbyCaption(const QString& caption) {
    lobbyCaption = caption;
    RoomWin().SetLobbyCaption(caption);
}

void Holder::CloseRoomSocket() { ::CloseRoomSocket(); }

void Holder::MnuWaitingRoom_Click() { ::MnuWaitingRoom_Click(); }

void Holder::EnableStatusAndSend() {
    RoomWin().SetStatusEnabled(true);
    SendStatus();
}

void Holder::AllowChallenges() {
    if (Room().lobby) Room().lobby->CanChallenge = true;
    RoomWin().PaintLobby();
}

waiting* Holder::Lobby() const { return roomWindow_ ? roomWindow_->Lobby() : nullptr; }
