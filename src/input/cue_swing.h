#pragma once
// Swinging the cue: one mouse movement turns the cue (Yaw), draws it back
// (Draw, the stroke power) and tilts it (Pitch, from the wheel); the cue's
// RefPoint and PowerPercent follow, then the cue is rebuilt.
#include "foundation/vector_math.h"

// value := value x (|value| / scale) ^ 1.02, then the result is that value
// times (Settings(settingIndex).value / 100 + 0.01). Setting 3 is the aim
// sensitivity, 4 the power sensitivity, 5 the tilt sensitivity.
float ApplySensitivity(float& value, int settingIndex, float scale);

// delta = (dx, dy, wheel) of one mouse report; Force rebuilds the cue even
// without movement. Read as a Cue Cam or an Overhead view sees it, by the
// current view's camera; any other view does not move the cue.
void SwingCue(const Vec3& delta, bool Force);

// Spreads the draw-back distance by a factor 1 - pm .. 1 + pm (never nearer
// the ball than its radius); Draw and PowerPercent stay.
void RandomizePower(float pm);
