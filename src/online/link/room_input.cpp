/*
 * Passes each call on through one replaceable function pointer, initially null.
 */
#include "online/link/room_input.h"

namespace {

void (*g_roomDrain)() = nullptr;

}  // namespace

void HandleRoomInput() {
    if (g_roomDrain) g_roomDrain();
}

void SetRoomDrain(void (*drain)()) { g_roomDrain = drain; }
