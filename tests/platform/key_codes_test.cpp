// The window's keys as virtual-key codes of the physical key, whatever the
// modifiers, with the modifier mask beside them.
#include <gtest/gtest.h>

#include "platform/input/key_codes.h"

namespace {

using platform::ShiftFromModifiers;
using platform::VirtualKeyFromNative;

TEST(KeyCodesTest, VirtualKeysOfThePhysicalKeys) {
    // X11 key codes are the Linux input codes plus 8.
    const struct {
        const char* key;
        // Only this code goes to VirtualKeyFromNative. 11 is input code 3, the 2 key of the top
        // row, while 0 and 128 have no virtual key and must give 0.
        uint32_t native;
        Qt::KeyboardModifiers modifiers;
        // The code belongs to the key and not to the character typed: Shift+2 stays 50, the
        // digit's code, and both Enter keys (36 and 104) give 13.
        int16_t vk;
        // A sum of bits, Shift 1, Ctrl 2 and Alt 4, so Ctrl+Shift+Left expects 2 + 1 = 3.
        int16_t shift;
    } cases[] = {
        {"Shift+2 (Qt says @)", 11, Qt::ShiftModifier, 50, 1},
        {"Ctrl+Shift+Left", 113, Qt::ControlModifier | Qt::ShiftModifier, 37, 3},
        {"Alt+Up", 111, Qt::AltModifier, 38, 4},
        {"=", 21, Qt::NoModifier, 187, 0},
        {".", 60, Qt::NoModifier, 190, 0},
        {"]", 35, Qt::NoModifier, 221, 0},
        {"Enter", 36, Qt::NoModifier, 13, 0},
        {"keypad Enter", 104, Qt::NoModifier, 13, 0},
        {"Ctrl+A", 38, Qt::ControlModifier, 65, 2},
        {"Shift+Y", 29, Qt::ShiftModifier, 89, 1},
        {"Escape", 9, Qt::NoModifier, 27, 0},
        {"Space", 65, Qt::NoModifier, 32, 0},
        {"Backspace", 22, Qt::NoModifier, 8, 0},
        {"F9", 75, Qt::NoModifier, 120, 0},
        {"F11", 95, Qt::NoModifier, 122, 0},
        {"F12", 96, Qt::NoModifier, 123, 0},
        {"PageUp", 112, Qt::NoModifier, 33, 0},
        {"Delete", 119, Qt::NoModifier, 46, 0},
        {"no native code", 0, Qt::NoModifier, 0, 0},
        {"a key without a code", 128, Qt::NoModifier, 0, 0},
    };
    for (const auto& c : cases) {
        // Names the row in a failure, since every row shares the two checks below.
        SCOPED_TRACE(c.key);
        EXPECT_EQ(VirtualKeyFromNative(c.native), c.vk);
        EXPECT_EQ(ShiftFromModifiers(c.modifiers), c.shift);
    }
}

}  // namespace
