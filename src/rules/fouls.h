#pragma once
// Calling a foul after the shot, the offered free ball, the miss and the
// position put back for a replayed miss.

// Snooker: awards the shot's foul to the other players, ends or continues
// the visit and calls the score.
void CallFoul();
// After a foul: the white potted, a free ball, a miss or an ordinary foul,
// each with the question or notice its player gets.
void fouldRetakeShotHandling();
// The offender plays again from the position before the missed shot.
void ReplaceBallsAfterMiss();
