#pragma once
// Putting potted balls back on the table: colours in snooker, balls in
// Pool and 9 Ball, and the spot each one would take.
#include <cstdint>

#include "platform/gfx/d3dx_types.h"

// No ball on the table lies within 2R of the spot of ball n (a ball at
// exactly 2R covers it; balls off the table never do).
bool IsSpotFree(int16_t n);
// No ball, on the table or not, lies closer than 2R to position, ball
// `self` excepted.
bool IsPositionFree(const Vec3& position, int16_t self = -1);
// Snooker: respots every colour flagged for respotting, the black first;
// quiet skips the warning when a colour cannot reach a spot.
void RespotColours(bool quiet);
// Pool and 9 Ball: respots every ball flagged for respotting.
void RespotBalls();
