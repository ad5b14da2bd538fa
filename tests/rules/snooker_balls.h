#pragma once
// A ball's radius, the unit the cases place balls in, and the colours of a
// 15-red snooker rack by ball number (the reds are 2..16).
constexpr float r = 0.03125f;
constexpr int kYellow = 17, kGreen = 18, kBrown = 19, kBlue = 20, kPink = 21, kBlack = 22;
