#pragma once
// The per-tick loss of speed of a ball rolling on the bed.
#include <cstdint>

// The loss for ball (on the bed and not at rest). Not built yet: the ball
// keeps its speed.
void DecayVelocity(int16_t ball);
