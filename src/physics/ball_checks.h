#pragma once
// What happens to the balls between and after the sub-steps of a tick.
#include <cmath>
#include <cstdint>

#include "foundation/profiler.h"
#include "physics/ball_record.h"
#include "physics/physics_world.h"

// Pushes overlapping balls on the table apart, pass after pass, until a pass
// corrects nothing or more than 50 corrections were made; a ball pushed
// below the bed is put back on it, and none is pushed into the table (a ball
// against a face or an edge moves only as far as it is free to).
void CheckOverlap(PhysicsWorld& world);
// The next four are inline: the end of every tick asks them of each moving
// ball, and mostly they find nothing to do.
// A ball this far below the bed (metres) near a pocket is potted.
constexpr double kPottedDepth = -0.31;
// CheckPockets for ball b (of radius R), deep enough for a pocket to take it.
int32_t PotInPockets(PhysicsWorld& world, int16_t ball, BallRecord& b, float R);
// Pots the ball when it has fallen deep enough near a pocket (the referee's
// PotBall); returns the first non-zero shot outcome, else 0.
inline int32_t CheckPockets(PhysicsWorld& world, int16_t ball) {
    ProfileScope profile(ProfileId::CheckPockets);
    BallRecord& b = world.table.Ball(ball);
    const float R = world.physics.BallRadius;
    // A ball above both depths at which a pocket takes it (0.31 m below the
    // bed, or half a radius while the computer thinks) is potted by none:
    // most balls need no look at the pockets.
    if (!(b.Position.z < kPottedDepth) && !(b.Position.z < -R / 2)) return 0;
    return PotInPockets(world, ball, b, R);
}
// The ball leaves the table: a foul (in the snooker games of the ball's
// value, at least 4, and every ball but a red comes back; elsewhere only the
// white does).
void TakeOffTable(PhysicsWorld& world, int16_t ball);
// A ball that has fallen far below the table leaves it: a foul.
inline void CheckDropped(PhysicsWorld& world, int16_t ball) {
    ProfileScope profile(ProfileId::CheckDropped);
    if (world.table.Ball(ball).Position.z < -1.2) TakeOffTable(world, ball);
}
// Higher than this over the bed's resting height, a ball at rest lies on
// something raised (a rail's top is 4 cm up), metres.
constexpr float kRaisedRest = 0.005f;
// A ball come to rest anywhere but on the bed or in a pocket (held on a
// rail's top, it stopped before it rolled off the top's edge) has left the
// table too, with the same foul as one that fell.
inline void CheckRestingOffBed(PhysicsWorld& world, int16_t ball) {
    const BallRecord& b = world.table.Ball(ball);
    if (b.OnTable && b.AtRest && !b.RestingInPocket && b.Position.z > world.physics.BallRadius + kRaisedRest)
        TakeOffTable(world, ball);
}
// CheckStopped for a ball not at rest that no longer moves across the bed
// (under half a millimetre a tick along x and along y).
void StopIfSettled(PhysicsWorld& world, BallRecord& ball);
// Stops a ball that has become slow enough: one held up when it no longer
// moves across its floor (and, in the accurate model, no longer spins); one
// held by nothing when it hardly rises or falls within a hop of a floor,
// where it is put on that floor, unless it lies in a pocket or over a
// pocket's mouth (within its capture radius). A ball with no floor near
// under it goes on falling.
inline void CheckStopped(PhysicsWorld& world, BallRecord& ball) {
    if (ball.AtRest) return;
    if (!(std::fabs(ball.Velocity.x) < 0.0005 && std::fabs(ball.Velocity.y) < 0.0005)) return;
    StopIfSettled(world, ball);
}
