#include "online/link/room_input.h"

namespace {

std::function<void()>& Handler() {
    static std::function<void()> handler;
    return handler;
}

void (*g_roomDrain)() = nullptr;

}  // namespace

void HandleRoomInput() {
    if (Handler()) {
        Handler()();
    } else if (g_roomDrain) {
        g_roomDrain();
    }
}

void InstallRoomInput(std::function<void()> handler) { Handler() = std::move(handler); }

void SetRoomDrain(void (*drain)()) { g_roomDrain = drain; }
