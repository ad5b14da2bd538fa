#include "online/room/room_state.h"

namespace {

constexpr int kFirstPlayerBound = 100;

RoomState* g_room = nullptr;

}  // namespace

LobbyState::LobbyState() { ClearPlayers(); }

void LobbyState::ClearPlayers() {
    RoomPlayers.assign(kFirstPlayerBound + 1, RoomPlayer{});
    PlayerCount = 0;
    grid.SetRows(1);
}

RoomState& Room() {
    // Made on first use, so that no socket exists before the application does.
    static RoomState builtin;
    return g_room ? *g_room : builtin;
}

void InstallRoom(RoomState* room) { g_room = room; }

LobbyModel* LoadedLobbyModel() { return Room().lobby ? &Room().lobby->model : nullptr; }
