#pragma once
// Key codes of physical keys as the keyboard device numbers them: the PC
// scan code of the key, with the extended keys (arrows, the editing block,
// right Ctrl and Alt, keypad Enter and "/") at the code plus 128.
#include <cstdint>

namespace platform {

// The key code of an X11 key code (Linux input code + 8, what Qt's
// nativeScanCode() gives on X); 0 for keys without a code.
uint8_t KeyCodeFromNative(uint32_t nativeScanCode);

}  // namespace platform
