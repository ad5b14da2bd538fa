#pragma once
// Keys pressed and let go by the program itself, as if typed: each one is an
// ordinary key event posted to whatever widget has the keyboard focus, so it
// arrives after the events already waiting, goes through the window's key
// preview like a real key and then to the focused control. Keys are named by
// their virtual-key codes; Shift, Ctrl and Alt pressed this way stay held (for
// the keys posted after them) until they are let go.
#include <cstdint>

namespace platform {

// Posts a press (down) or release of the key with virtual-key code vk to the
// focused widget. Nothing happens without a focused widget or for a code
// that names no key here.
void PostVirtualKey(int16_t vk, bool down);

// The X11 key code (what a key event's nativeScanCode() gives) of a
// virtual-key code; 0 for codes without one.
uint32_t NativeFromVirtualKey(int16_t vk);

}  // namespace platform
