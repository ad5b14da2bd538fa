#pragma once
// Key codes of physical keys. The keyboard device numbers a key by its PC
// scan code, with the extended keys (arrows, the editing block, right Ctrl
// and Alt, keypad Enter and "/") at the code plus 128. The window's key
// events number it by its virtual-key code, which names the key on the
// standard US layout whatever the modifiers and the layout in use: Shift+2
// is still 50, "=" 187, "." 190, "]" 221, both Enter keys 13.
#include <Qt>
#include <cstdint>

namespace platform {

// The key code of an X11 key code (Linux input code + 8, what Qt's
// nativeScanCode() gives on X); 0 for keys without a code.
uint8_t KeyCodeFromNative(uint32_t nativeScanCode);

// The virtual-key code of an X11 key code; 0 for keys without one.
int16_t VirtualKeyFromNative(uint32_t nativeScanCode);

// The modifier mask of the key and mouse events: 1 Shift, 2 Ctrl, 4 Alt.
int16_t ShiftFromModifiers(Qt::KeyboardModifiers modifiers);

}  // namespace platform
