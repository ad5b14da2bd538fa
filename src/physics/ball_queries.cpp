/*
 * Passes over balls 1..NumBalls that stop, test, reset or rescale them in place. The two motion
 * tests are not opposites: one goes by AtRest alone, the other by horizontal velocity and skips
 * balls off the table. Nothing is kept between calls except what is written into the records.
 */
#include "physics/ball_queries.h"

#include "foundation/vector_math.h"
#include "physics/cue_pose.h"
#include "physics/physics_params.h"
#include "physics/physics_world.h"

void StopAllBalls(PhysicsWorld& w) {
    TableState& table = w.table;
    // The height limit is worked out in double, as the comparison always was.
    const double offTableHeight = static_cast<double>(w.physics.BallRadius) + 0.01;
    for (int i = 1; i <= table.NumBalls; ++i) {
        BallRecord& b = table.Ball(i);
        b.Spin = Vec3{};
        b.Velocity = Vec3{};
        b.SpinOffset = Vec2{};
        b.AtRest = true;
        if (static_cast<double>(b.Position.z) > offTableHeight) {
            // Ball 1 is picked by its index, so it is respotted whatever its Value; a ball marked
            // here keeps its OnTable flag.
            if (i == 1 || b.Value > 1) {
                b.Respot = true;
            } else {
                b.OnTable = false;
            }
        }
    }
}

bool BallsMoving(const TableState& table) {
    // Balls is indexed directly below, so the count is checked once here.
    if (table.NumBalls > MaxBalls) RaiseError(QStringLiteral("Subscript out of range"), 9);
    for (int i = 1; i <= table.NumBalls; ++i) {
        if (!table.Balls[static_cast<size_t>(i)].AtRest) return true;
    }
    return false;
}

bool AllBallsStopped() {
    TableState& table = Table();
    for (int i = 1; i <= table.NumBalls; ++i) {
        const BallRecord& b = table.Ball(i);
        if (b.OnTable && (b.Velocity.x != 0 || b.Velocity.y != 0)) return false;
    }
    return true;
}

void ClearBallShotFlags(TableState& table) {
    for (int i = 1; i <= table.NumBalls; ++i) table.Ball(i).CushionTouched = false;
}

void Speedballs(float f) {
    TableState& table = Table();
    for (int i = 1; i <= table.NumBalls; ++i) {
        BallRecord& b = table.Ball(i);
        // Velocities are per tick: going from 100 to 200 ticks per second takes f = 0.5, and 0.02
        // m per tick becomes 0.01, still 2 m/s.
        b.Velocity = Vec3Scale(b.Velocity, f);
        b.Spin = Vec3Scale(b.Spin, f);
    }
    CuePose& cue = Cue();
    cue.CueVelocity = Vec3Scale(cue.CueVelocity, f);
}
