#pragma once
// The event search of one sub-step: each search looks for the events of the
// moving bodies within the fraction f of the tick that the sub-step covers,
// records them in the balls' contact lists and lowers EarliestFraction to the
// earliest. Balls at rest are skipped by every search.
#include <array>
#include <cstdint>

#include "foundation/profiler.h"
#include "physics/ball_places.h"
#include "physics/physics_world.h"
#include "platform/gfx/d3dx_types.h"

// CheckCue for a cue that is not stopped.
void CheckMovingCue(PhysicsWorld& world, float AmountLeft);
// The cue tip meeting the struck ball (SelectedCueBall); a cue whose tip has
// gone below the bed stops. Nothing while the cue is stopped. Traps and
// reports its errors. Inline: each sub-step before the cue has struck asks
// it, mostly of a stopped cue.
inline void CheckCue(PhysicsWorld& world, float AmountLeft) {
    ProfileScope profile(ProfileId::CheckCue);
    if (world.cue.CueStopped) return;
    CheckMovingCue(world, AmountLeft);
}
// Ball pairs meeting. A contact within half a per cent after the earliest is
// gathered into the same list; only the lower-numbered ball of a pair
// records it; in a guide's run the struck ball's first meeting is recorded
// on it alone. Traps and reports its errors.
void CheckBalls(PhysicsWorld& world, float f, RunEnd end = RunEnd::AtRest);
// The balls of a table that are not at rest, in index order: the balls the
// searches of a sub-step go through. No search sets a ball moving or stops
// one, so one list serves the whole sub-step. With it the places of all the
// table's balls when they were listed, for the pair search: no search moves
// a ball either.
struct MovingBalls {
    std::array<int16_t, MaxBalls> index{};
    int count = 0;
    BallPlaces places;
};
// The same for the balls of moving, the list of the table's balls not at rest.
void CheckBalls(PhysicsWorld& world, float f, const MovingBalls& moving, RunEnd end = RunEnd::AtRest);
// Balls 1..NumBalls (no more than MaxBalls) that are not at rest.
MovingBalls BallsNotAtRest(const TableState& table);
// The same, listed into moving.
void ListBallsNotAtRest(const TableState& table, MovingBalls& moving);
// Sweeps each free ball (not at rest, not resting in a pocket) against the
// loaded table's zone tree.
void Checktable(PhysicsWorld& world, float f);
// The same for the balls of moving, the list of the table's balls not at rest.
void Checktable(PhysicsWorld& world, float f, const MovingBalls& moving);
// Balls entering a pocket's capture circle; the event lies 0.01 of the
// sub-step after the crossing. Traps and reports its errors.
void EarliestPocket(PhysicsWorld& world, float f);
// The same for the balls of moving, the list of the table's balls not at rest.
void EarliestPocket(PhysicsWorld& world, float f, const MovingBalls& moving);


// Whether the points p1 and p2, moving by d1 and d2, come within two ball
// radii R (one when PointBallImpact) of each other at a fraction StepPortion
// >= 0. Bodies that already overlap, or do not move apart from each other,
// give false; StepPortion is then unchanged or past use.
bool FindMeeting3d(float R, const Vec3& p1, const Vec3& p2, const Vec3& d1, const Vec3& d2,
                   float& StepPortion, bool PointBallImpact = false);
// Whether c lies inside the sphere whose diameter is the segment a-b.
bool Approaching(const Vec3& a, const Vec3& b, const Vec3& c);
