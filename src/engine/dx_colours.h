#pragma once
// Colours and materials as the device takes them.
#include <cstdint>

#include "platform/gfx/device_records.h"

// a x 2^24 + r x 2^16 + g x 2^8 + b: 32-bit ARGB from four bytes.
inline int32_t MakeColour(uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<int32_t>((static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(r) << 16) |
                                (static_cast<uint32_t>(g) << 8) | b);
}

inline ColourValue MakeColourValue(float a, float r, float g, float b) { return {r, g, b, a}; }

// Diffuse (r, g, b, a); ambient the diffuse colour times factor with alpha
// a; specular (0.9, 0.9, 0.9, 1); emissive (0, 0, 0, a); power as given.
inline D3DMaterial MakeMaterial(float a, float r, float g, float b, float power, float factor) {
    D3DMaterial m;
    m.Diffuse = {r, g, b, a};
    m.Ambient = {r * factor, g * factor, b * factor, a};
    m.Specular = {0.9f, 0.9f, 0.9f, 1.0f};
    m.Emissive = {0, 0, 0, a};
    m.Power = power;
    return m;
}
