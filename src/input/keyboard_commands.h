#pragma once
// The main window's keyboard: the key-down and key-up handlers with the
// program's one ordered table of key commands, the held camera keys
// (`moving`), the in-game chat line typed into the compose box, undo and
// redo of the table editor and entering and leaving design mode.
//
// Keys arrive as virtual-key codes with the modifier mask (1 Shift, 2 Ctrl,
// 4 Alt; platform/input/key_codes.h). The commands change the modes, the
// loop's flags, the switches and the editor grid themselves; what they ask
// of the window goes through its parts, which the main window implements
// and tests record: its boxes and input control (KeyWindow), the chat panel
// (ComposeKeys), the commands of play (PlayKeys) and the table editor
// (EditorKeys).
#include <cstdint>

// Virtual-key codes the commands name.
namespace vk {
constexpr int16_t Backspace = 8, Enter = 13, Escape = 27, Space = 32, PageUp = 33, PageDown = 34;
constexpr int16_t Left = 37, Up = 38, Right = 39, Down = 40, Delete = 46;
constexpr int16_t F1 = 112, F2 = 113, F3 = 114, F5 = 116, F6 = 117, F7 = 118, F8 = 119, F9 = 120,
                  F10 = 121, F11 = 122, F12 = 123;
constexpr int16_t Equals = 187, Period = 190, CloseBracket = 221;
}  // namespace vk

// The camera-key bit of KeyCode (A 1, D 2, W 4, S 8, Up 16, Down 32, O 64,
// I 128, E 256, Q 512); 0 for any other key.
int32_t MoveKeyBit(int16_t KeyCode);
// Sets or clears the key's bit of the loop's `moving`.
void SetMoveKey(int16_t KeyCode, bool Down);

// The window's key events. Faults are reported (shown) as their
// description and " in holder_keydown at " or " in holder_keyup at " and
// the line; the key is then dropped.
void Form_KeyDown(int16_t KeyCode, int16_t Shift);
void Form_KeyUp(int16_t KeyCode, int16_t Shift);
