#pragma once
// What holds a ball up. On the bed a ball at its resting height is held by
// the bed itself and needs no search. Off the bed it can land on any face
// that faces up (a floor: a rail's top, a pocket's shelf): it is held there
// the same way, rolls on it and slows with that face's friction, and leaves
// it only by rolling past its edge, when the ball let down onto it from
// where it stands meets an edge or nothing instead of the face.
#include <cmath>
#include <cstdint>

#include "foundation/vector_math.h"
#include "physics/event_search.h"
#include "physics/physics_world.h"

struct Floor {
    // The height of the face at the point the ball touches.
    float height = 0;
    // Its unit normal, pointing up.
    Vec3 normal{0, 0, 1};
    // Its material (an index into the material library).
    int32_t material = 0;
};

// Sweeps ball from `from` by step through the table, as a sub-step sweeps it
// (the ball itself is not changed): the fraction of the step it is free to
// go, 1 when nothing is in the way, else the fraction at which it meets a
// face or an edge, whose contact goes into met. The sweep reports through
// EarliestFraction, which is put back.
float SweepThroughTable(PhysicsWorld& world, const BallRecord& ball, const Vec3& from, const Vec3& step,
                        ContactRecord& met);
// The floor under a ball touching a face at point (the sphere's touching
// point): the bed's height 0 when the point lies within a millimetre of the
// bed, else the point's own height.
float FloorHeightAt(const Vec3& point);
// Within this of the bed's height a ball is on the bed, metres.
constexpr float kBedBand = 0.001f;
// Whether ball stands clear of the bed's height, by more than a millimetre.
// Inline: the end of every tick asks it of each ball held up.
inline bool OffTheBed(const PhysicsWorld& world, const BallRecord& ball) {
    return std::fabs(ball.Position.z - world.physics.BallRadius) > kBedBand;
}
// The floor that ball meets when let straight down from where it is by at
// most drop metres, into floor; false when it meets nothing, an edge, or a
// face that is no floor (steeper than about 25 degrees).
bool FloorUnder(PhysicsWorld& world, const BallRecord& ball, float drop, Floor& floor);
// The floor still under ball, which stands on one (let down a millimetre).
bool FloorStillUnder(PhysicsWorld& world, const BallRecord& ball, Floor& floor);
// LetGoPastFloorEdges for ball b, held up off the bed.
void LetGoPastFloorEdge(PhysicsWorld& world, BallRecord& b);
// After each sub-step: a ball of moving (the table's balls not at rest) held
// up off the bed whose floor is no longer under it (it rolled past the face's
// edge) is let go and falls. Inline: mostly every ball is on the bed.
inline void LetGoPastFloorEdges(PhysicsWorld& world, const MovingBalls& moving) {
    TableState& table = world.table;
    for (int k = 0; k < moving.count; ++k) {
        BallRecord& b = table.Balls[static_cast<size_t>(moving.index[static_cast<size_t>(k)])];
        if (b.Supported && OffTheBed(world, b)) LetGoPastFloorEdge(world, b);
    }
    // A count beyond the ball slots is an index error, once the balls within them are looked at.
    if (table.NumBalls > MaxBalls) table.Ball(table.NumBalls);
}
