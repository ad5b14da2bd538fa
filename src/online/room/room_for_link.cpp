/*
 * Passes the game link's requests on to the room's queue, status list and window.
 */
#include "online/room/room_for_link.h"

#include "online/room/room_presence.h"
#include "online/room/room_protocol.h"
#include "online/room/room_state.h"
#include "online/room/room_window.h"

namespace {

// "Watching" in the lobby's status list.
constexpr int kWatchingStatus = 4;

}  // namespace

// The test is for a loaded lobby, not for a connection; false tells the caller that nothing was
// queued.
bool RoomForLink::PassResult(const QString& text) {
    if (!Room().lobby) return false;
    QRoomData(text);
    return true;
}

// Without a loaded lobby no entry is selected, and SendStatus sends nothing unless the room is
// connected.
void RoomForLink::ShowWatching() {
    if (LobbyModel* model = LoadedLobbyModel()) model->SetStatusIndex(kWatchingStatus);
    SendStatus();
}

void RoomForLink::OpenMyAccount() { RoomWin().OpenMyAccount(); }
