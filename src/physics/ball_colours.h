#pragma once
// The ball colour table: 32-bit ARGB colours indexed by a ball's colour
// index (BallRecord::Colour), entries 0..14. The rack fills it for the game
// type in play; the ball drawing reads it. The game context owns one and
// installs it; code reaches it through BallColours().
#include <array>
#include <cstdint>

using BallColourTable = std::array<int32_t, 15>;

// a x 2^24 + r x 2^16 + g x 2^8 + b, as a signed 32-bit value.
constexpr int32_t ArgbColour(uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<int32_t>((static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(r) << 16) |
                                (static_cast<uint32_t>(g) << 8) | b);
}

BallColourTable& BallColours();
// Installs a table (nullptr restores the built-in one). The caller keeps ownership.
void InstallBallColours(BallColourTable* colours);
