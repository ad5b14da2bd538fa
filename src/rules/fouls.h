#pragma once
// Calling a foul after the shot, the offered free ball, the miss and the
// position put back for a replayed miss. Each judges the shot in world into
// referee; the position of the missed shot is kept in (and put back from)
// the game's ball snapshot files.

struct PhysicsWorld;
struct RefereeState;

// Snooker: awards the shot's foul to the other players, ends or continues
// the visit and calls the score.
void CallFoul(PhysicsWorld& world, RefereeState& referee);
// After a foul: the white potted, a free ball, a miss or an ordinary foul,
// each with the question or notice its player gets.
void fouldRetakeShotHandling(PhysicsWorld& world, RefereeState& referee);
// The offender plays again from the position before the missed shot.
void ReplaceBallsAfterMiss(PhysicsWorld& world, RefereeState& referee);
