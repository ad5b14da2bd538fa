#include "online/room/room_window.h"

namespace {

RoomWindow* g_window = nullptr;

}  // namespace

RoomWindow& RoomWin() {
    static RoomWindow quiet;
    return g_window ? *g_window : quiet;
}

void InstallRoomWindow(RoomWindow* window) { g_window = window; }
