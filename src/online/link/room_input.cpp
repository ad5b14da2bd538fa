#include "online/link/room_input.h"

namespace {

std::function<void()>& Handler() {
    static std::function<void()> handler;
    return handler;
}

}  // namespace

void ProcessWRInQue() {
    if (Handler()) Handler()();
}

void InstallRoomInput(std::function<void()> handler) { Handler() = std::move(handler); }
