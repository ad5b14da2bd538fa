#pragma once
// Which balls the player on turn may hit first, whether the white can see
// them, how many points are left and whether a player needs snookers. Only
// SetLowestBallOn changes anything, so the computer's trial shots may ask
// freely on the live table.
#include <cstdint>

struct PhysicsWorld;
struct RefereeState;

// 1 the ball is a legal first target for the player on turn; 0 not (or off
// the table); -1 in 9 Ball when a lower ball is still on the table.
int16_t IsBallOn(PhysicsWorld& world, int16_t ball);
// The ball would be on in the red-then-colours sequence of snooker.
bool BallOnInSequence(PhysicsWorld& world, const RefereeState& referee, int16_t ball);
// Snooker: the player on turn is on the reds while any is left, else on the
// lowest colour on the table, else on nothing (0).
void SetLowestBallOn(PhysicsWorld& world, RefereeState& referee);
// The white has a clear straight line to the ball past one of its sides.
bool CanSeeBall(PhysicsWorld& world, int16_t ball);
// How many balls on the white can see; potValue and bestScore tell about
// the best pot the computer finds on them (0 and 0 when none).
int16_t CanHitBallOn(PhysicsWorld& world, int16_t& potValue, float tolerance, float& bestScore);
// Some ball on can be hit past both of its edges, balls on never blocking;
// False means the player on turn is snookered.
bool BallOnFullyVisible(PhysicsWorld& world);
// The nominated free ball alone blocks a side of every ball in sequence.
bool SnookeredBehindFreeBall(PhysicsWorld& world, const RefereeState& referee);
// Brown and blue are gone, pink and black are on the table.
bool OnlyPinkAndBlackLeft(PhysicsWorld& world, const RefereeState& referee);
// Snooker: player Pn trails by at least the points left on the table.
bool NeedSnookers(PhysicsWorld& world, RefereeState& referee, int16_t Pn, bool IncludeBreak = true);
// 8 for each red on the table, each colour's value, and 7 more when the
// player on turn is on a colour after a red.
int16_t PointsLeftOnTable(PhysicsWorld& world, RefereeState& referee);
// The player on turn is on a named ball worth 7.
bool OnLastBlack(PhysicsWorld& world, RefereeState& referee);
// Pool: the player on turn has no ball of the group left (is on the black).
bool GroupCleared(PhysicsWorld& world);
