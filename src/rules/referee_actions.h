#pragma once
// The answers of the referee's own message boxes: the button codes whose
// effect is a rule of the game (retake, free ball, play on, replay a miss,
// ...). The message boxes' button handler hands every code here first.
#include <cstdint>

// Runs the referee's action for code; false when the code is not one of the
// referee's, so the caller handles it.
bool RefereeButtonAction(int16_t code);
