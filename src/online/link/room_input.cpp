#include "online/link/room_input.h"

#include "online/room/room_protocol.h"

namespace {

std::function<void()>& Handler() {
    static std::function<void()> handler;
    return handler;
}

}  // namespace

void HandleRoomInput() {
    if (Handler()) {
        Handler()();
    } else {
        ProcessWRInQue();
    }
}

void InstallRoomInput(std::function<void()> handler) { Handler() = std::move(handler); }
