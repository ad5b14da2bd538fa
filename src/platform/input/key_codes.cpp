#include "platform/input/key_codes.h"

namespace platform {

namespace {

// Linux input codes 1..88 are the PC scan codes themselves; above that only
// the extended keys have codes.
struct Extended {
    uint16_t input;
    uint8_t code;
};
constexpr Extended kExtended[] = {
    {96, 0x9C},   // keypad Enter
    {97, 0x9D},   // right Ctrl
    {98, 0xB5},   // keypad /
    {99, 0xB7},   // Print Screen
    {100, 0xB8},  // right Alt
    {102, 0xC7},  // Home
    {103, 0xC8},  // Up
    {104, 0xC9},  // Page Up
    {105, 0xCB},  // Left
    {106, 0xCD},  // Right
    {107, 0xCF},  // End
    {108, 0xD0},  // Down
    {109, 0xD1},  // Page Down
    {110, 0xD2},  // Insert
    {111, 0xD3},  // Delete
    {119, 0xC5},  // Pause
    {125, 0xDB},  // left Windows key
    {126, 0xDC},  // right Windows key
    {127, 0xDD},  // menu key
};

}  // namespace

uint8_t KeyCodeFromNative(uint32_t nativeScanCode) {
    if (nativeScanCode < 8) return 0;
    const uint32_t input = nativeScanCode - 8;
    if (input >= 1 && input <= 88) return static_cast<uint8_t>(input);
    for (const Extended& e : kExtended)
        if (e.input == input) return e.code;
    return 0;
}

}  // namespace platform
