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

// Virtual-key codes by key code (the scan codes of the US layout).
constexpr int16_t kVirtualKeys[128] = {
    0,   27,  49,  50,  51,  52,  53,  54,  55,  56,  57,  48,  189, 187, 8,   9,    // 0x00
    81,  87,  69,  82,  84,  89,  85,  73,  79,  80,  219, 221, 13,  17,  65,  83,   // 0x10
    68,  70,  71,  72,  74,  75,  76,  186, 222, 192, 16,  220, 90,  88,  67,  86,   // 0x20
    66,  78,  77,  188, 190, 191, 16,  106, 18,  32,  20,  112, 113, 114, 115, 116,  // 0x30
    117, 118, 119, 120, 121, 144, 145, 103, 104, 105, 109, 100, 101, 102, 107, 97,   // 0x40
    98,  99,  96,  110, 0,   0,   226, 122, 123, 0,   0,   0,   0,   0,   0,   0,    // 0x50
};

struct ExtendedKey {
    uint8_t code;
    int16_t vk;
};
constexpr ExtendedKey kExtendedVirtualKeys[] = {
    {0x9C, 13},  // keypad Enter: Enter
    {0x9D, 17}, {0xB5, 111}, {0xB7, 44}, {0xB8, 18}, {0xC7, 36}, {0xC8, 38}, {0xC9, 33},
    {0xCB, 37}, {0xCD, 39},  {0xCF, 35}, {0xD0, 40}, {0xD1, 34}, {0xD2, 45}, {0xD3, 46},
    {0xC5, 19}, {0xDB, 91},  {0xDC, 92}, {0xDD, 93},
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

int16_t VirtualKeyFromNative(uint32_t nativeScanCode) {
    const uint8_t code = KeyCodeFromNative(nativeScanCode);
    if (code < 128) return kVirtualKeys[code];
    for (const ExtendedKey& e : kExtendedVirtualKeys)
        if (e.code == code) return e.vk;
    return 0;
}

int16_t ShiftFromModifiers(Qt::KeyboardModifiers modifiers) {
    int16_t mask = 0;
    if (modifiers & Qt::ShiftModifier) mask |= 1;
    if (modifiers & Qt::ControlModifier) mask |= 2;
    if (modifiers & Qt::AltModifier) mask |= 4;
    return mask;
}

}  // namespace platform
