#pragma once
// Nominating a ball with the pointer when a nomination is due (a free ball,
// or the colour after a red): by pointing at a ball on the table in a Cue
// Cam or Overhead view, or at a ball's button in the score panel.
#include <cstdint>

#include "platform/gfx/d3dx_types.h"

// Every ball the pick ray meets is nominated in index order, so the highest
// stays nominated; in the panel the first button from NumReds + 1 that
// strictly contains the pointer. A fault is reported (shown).
void Nominatebymouse();
// The distance from the ball's centre to (x, y, 0) is below BallRadius.
bool IsOnBall(int16_t ball, float x, float y);
// Nominates every ball whose panel button (balls up to 22) strictly
// contains (x, y), when a nomination is due and this user may make it.
void HitTestBallButtons(float x, float y);
