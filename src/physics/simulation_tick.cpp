#include "physics/simulation_tick.h"

#include <algorithm>
#include <cmath>

#include "foundation/det_math.h"
#include "foundation/error_trap.h"
#include "foundation/profiler.h"
#include "foundation/vector_math.h"
#include "physics/cue_pose.h"
#include "physics/ball_checks.h"
#include "physics/ball_queries.h"
#include "physics/contact_reaction.h"
#include "physics/event_search.h"
#include "physics/floor_support.h"
#include "physics/friction.h"
#include "physics/glass_smash.h"
#include "physics/physics_params.h"
#include "physics/referee_link.h"
#include "physics/simulation_state.h"
#include "physics/table_state.h"
#include "physics/tick_window.h"

namespace {

// The most sub-steps a tick runs is one more than this.
constexpr int kSubStepLimit = 150;
// Less than this of a tick left: the tick is complete.
constexpr double kTickDone = 0.00001;

// The rotation about axis by angle (radians), as the row-vector matrix the
// ball drawing expects. Built here from the program's own sine and cosine:
// the orientation is ball state, and the system's would differ between
// machines.
Matrix RotationAbout(const Vec3& axis, float angle) {
    const Vec3 n = Vec3Normalize(axis);
    double sine = 0, cosine = 0;
    det::sincos(angle, sine, cosine);
    const float s = static_cast<float>(sine);
    const float c = static_cast<float>(cosine);
    const float t = 1 - c;
    Matrix m;
    m.m11 = t * n.x * n.x + c;
    m.m12 = t * n.x * n.y + s * n.z;
    m.m13 = t * n.x * n.z - s * n.y;
    m.m21 = t * n.x * n.y - s * n.z;
    m.m22 = t * n.y * n.y + c;
    m.m23 = t * n.y * n.z + s * n.x;
    m.m31 = t * n.x * n.z + s * n.y;
    m.m32 = t * n.y * n.z - s * n.x;
    m.m33 = t * n.z * n.z + c;
    m.m44 = 1;
    return m;
}

// Rolling for a ball with markings, a pool ball: turns them unless the
// computer is at its turn (it does not draw the balls).
__attribute__((noinline)) void TurnMarkings(PhysicsWorld& w, int16_t ball, float t);

// Rolling, inline where each sub-step asks it for every moving ball: a
// snooker ball returns at once, without a call.
__attribute__((always_inline)) inline void RollingOf(PhysicsWorld& w, int16_t ball, float t) {
    ProfileScope profile(ProfileId::Rolling);
    // Only pool balls carry markings: a snooker ball needs no word from the
    // computer opponent.
    if (ball >= 0 && ball <= MaxBalls && w.table.Balls[static_cast<size_t>(ball)].Group == 0) return;
    TurnMarkings(w, ball, t);
}

// A guide's run ends at the first ball, cushion or edge that the struck
// ball meets.
bool GuideStops(const ContactRecord& c) {
    return c.OtherBall != 0 || c.EdgeFlag || (std::fabs(c.Normal.z) < 0.9 && c.TriangleIndex > 0);
}

// The end of a tick for the balls of moving (those not at rest after its
// last sub-step): pots, balls off the table, speed loss and stops. A ball
// handled here changes only itself (the referee's pot call stops the potted
// ball), so no ball at rest can start moving before its turn.
int32_t EndTick(PhysicsWorld& w, const MovingBalls& moving) {
    TableState& table = w.table;
    int32_t r = 0;
    // A count beyond the ball slots is an index error, before any ball.
    if (table.NumBalls > MaxBalls) BallsMoving(table);
    for (int k = 0; k < moving.count; ++k) {
        const int16_t ball = moving.index[static_cast<size_t>(k)];
        BallRecord& b = table.Balls[static_cast<size_t>(ball)];
        if (b.AtRest || !b.OnTable) continue;
        r = CheckPockets(w, ball);
        CheckDropped(w, ball);
        if (b.Supported) DecayVelocity(w, ball);
        CheckStopped(w, b);
        CheckRestingOffBed(w, ball);
        // The remaining balls are handled in the next tick.
        if (r != 0) break;
    }
    return r;
}

// Starts a sub-step in one pass over the balls: every ball's event list is
// emptied (no event, EventTime 2) and the balls not at rest are listed in
// moving, in index order, with every ball's place.
void ClearEvents(TableState& table, MovingBalls& moving) {
    int count = 0;
    const int last = std::min<int>(table.NumBalls, MaxBalls);
    // Unrolled: the pass runs at every sub-step over every ball.
#pragma GCC unroll 8
    for (int i = 1; i <= last; ++i) {
        BallRecord& b = table.Balls[static_cast<size_t>(i)];
        b.EventTime = 2;
        b.EventCount = 0;
        b.Contacts[1].OtherBall = 0;
        b.Contacts[1].TriangleIndex = 0;
        moving.places.Put(i, b.Position);
        if (!b.AtRest) moving.index[static_cast<size_t>(count++)] = static_cast<int16_t>(i);
    }
    moving.count = count;
    moving.places.Close(last);
    // A count beyond the ball slots is an index error, once the slots are cleared.
    if (table.NumBalls > MaxBalls) table.Ball(table.NumBalls);
}

// The last ball a sub-step's searches can have given an event: they record
// one only on a moving ball, on the lower-numbered ball of a meeting pair
// (one of which moves) and on the struck ball (the cue's meeting, a guide's
// first ball), so never on a ball after both the last moving ball and the
// struck ball.
int LastWithEvent(const PhysicsWorld& w, const MovingBalls& moving) {
    const int lastMoving = moving.count > 0 ? moving.index[static_cast<size_t>(moving.count - 1)] : 0;
    return std::max<int>(lastMoving, w.physics.SelectedCueBall);
}

// The cue after its stroke slows and sinks; it stops after 50 ticks.
void FollowThrough(CuePose& cue) {
    if (!cue.CueFading) return;
    cue.CueFade = cue.CueFade - 0.02;
    cue.CueVelocity = Vec3Scale(cue.CueVelocity, 0.95f);
    cue.CueVelocity.z = cue.CueVelocity.z * 0.8f;
    if (cue.CueFade <= 0) {
        cue.CueFading = false;
        cue.CueVisible = false;
        cue.CueStopped = true;
    }
}

// One sub-step (MOVEBALLS). moving receives the balls not at rest after it:
// the list it starts with, unless a contact was resolved (only the contacts
// stop a ball or set one moving) or the sub-step failed, when the balls are
// listed again.
float SubStep(PhysicsWorld& w, float remaining, RunEnd end, MovingBalls& moving) {
    ProfileScope profile(ProfileId::MoveBalls);
    float result = 0;
    bool listed = false;
    TrapErrors(
        [&] {
            TableState& table = w.table;
            SimulationState& sim = w.simulation;
            // The balls that move in this sub-step, for the searches and the
            // move.
            ClearEvents(table, moving);
            listed = true;
            sim.EarliestFraction = 1;

            if (!sim.CueHasStruck) CheckCue(w, remaining);
            CheckBalls(w, remaining, moving, end);
            const float saved = sim.EarliestFraction;
            Checktable(w, remaining, moving);
            if (sim.EarliestFraction != 0) EarliestPocket(w, remaining, moving);
            sim.EarliestFraction = std::min(saved, sim.EarliestFraction);

            if (sim.EarliestFraction != 0) {
                // The balls stop two per cent short of the event ...
                const float advance = sim.EarliestFraction * remaining * 0.98;
                for (int k = 0; k < moving.count; ++k) {
                    const int i = moving.index[static_cast<size_t>(k)];
                    BallRecord& b = table.Balls[static_cast<size_t>(i)];
                    b.Position = Vec3Add(b.Position, Vec3Scale(b.Velocity, advance));
                    RollingOf(w, static_cast<int16_t>(i), sim.EarliestFraction * remaining);
                }
                // ... the cue moves the full fraction, its butt sinking half as fast.
                CuePose& cue = w.cue;
                if (!cue.CueStopped) {
                    const float s = sim.EarliestFraction * remaining;
                    const Vec3 step = Vec3Scale(cue.CueVelocity, s);
                    cue.Tip = Vec3Add(cue.Tip, step);
                    cue.Butt = Vec3Add(cue.Butt, MakeVec3(step.x, step.y, step.z / 2));
                }
            }

            if (sim.EarliestFraction <= 1) {
                if (end == RunEnd::AtFirstContact &&
                    GuideStops(table.Ball(w.physics.SelectedCueBall).Contacts[1])) {
                    return;
                }
                // A contact may stop a ball or set one moving: the balls are
                // listed again after one, or after a fault in the reactions.
                listed = false;
                listed = Processcontacts(w, LastWithEvent(w, moving)) == 0;
            }
            result = sim.EarliestFraction;
        },
        [](const ProgramError& e) {
            return e.Description() + QStringLiteral(" in MOVEBALLS at ") +
                   QString::number(e.Line());
        },
        true);
    if (!listed) ListBallsNotAtRest(w.table, moving);
    return result;
}

}  // namespace

int32_t cycle(PhysicsWorld& w, RunEnd end) {
    ProfileScope profile(ProfileId::Cycle);
    const bool guide = end == RunEnd::AtFirstContact;
    int32_t r = 0;
    TrapErrors(
        [&] {
            SimulationState& sim = w.simulation;
            TickWindow& window = w.Window();
            int count = 0;
            float previous = 1;
            bool trailStep = true;
            // The balls not at rest, as the last sub-step left them.
            MovingBalls moving;
            do {
                // A new tick, unless a pause cut the last one short.
                if (sim.RemainingFraction <= kTickDone) sim.RemainingFraction = 1;
                const float used = SubStep(w, sim.RemainingFraction, end, moving);
                // Every other sub-step extends the trails (the questions
                // asked of the opponent and the window change nothing).
                if (trailStep && !w.Opponent().InComputerGo() && window.BallTrailsChecked()) {
                    w.Out().ExtendTrails();
                }
                trailStep = !trailStep;
                if (guide) {
                    ContactRecord& c = w.table.Ball(w.physics.SelectedCueBall).Contacts[1];
                    if (c.OtherBall != 0) return;
                    if ((std::fabs(c.Normal.z) < 0.9 && c.TriangleIndex > 0) || c.EdgeFlag) {
                        c.OtherBall = -1;
                        return;
                    }
                }
                // The tick in which the cue struck runs again in full.
                if (w.cue.CueContact) {
                    w.cue.CueContact = false;
                    sim.RemainingFraction = 1;
                    continue;
                }
                LetGoPastFloorEdges(w, moving);
                Gravity(w, used * sim.RemainingFraction, moving);
                sim.RemainingFraction = sim.RemainingFraction - used * sim.RemainingFraction;
                // Two sub-steps in a row without an event end the tick.
                if (used == 0 && previous == 0) {
                    sim.RemainingFraction = 0;
                    break;
                }
                previous = used;
                ++count;
                if (count > kSubStepLimit) sim.RemainingFraction = 0;
            } while (sim.RemainingFraction > kTickDone && !window.PausedGame());
            if (count > 1) CheckOverlap(w);
            if (sim.RemainingFraction <= kTickDone) {
                r = EndTick(w, moving);
                FollowThrough(w.cue);
            }
        },
        [](const ProgramError& e) { return AtLineIn(e, QStringLiteral("cycle()")); }, true);
    // A pane broken in this tick is announced now that the tick is over.
    w.Out().TickEnded();
    return r;
}

float MOVEBALLS(PhysicsWorld& w, float remaining, RunEnd end) {
    MovingBalls moving;
    return SubStep(w, remaining, end, moving);
}

void Rolling(PhysicsWorld& w, int16_t ball, float t) { RollingOf(w, ball, t); }

namespace {

void TurnMarkings(PhysicsWorld& w, int16_t ball, float t) {
    if (w.Opponent().InComputerGo()) return;
    BallRecord& b = w.table.Ball(ball);
    const float R = w.physics.BallRadius;
    Vec3 axis;
    float angle = 0;
    if (w.physics.AccuratePhysics) {
        axis = Vec3Normalize(b.Spin);
        angle = Vec3Length(b.Spin) * t / (R * (physics::kPi / 2));
        if (angle == 0) return;
    } else {
        if (b.Velocity.x == 0 && b.Velocity.y == 0) return;
        axis = Vec3Normalize(Vec3Cross(Vec3Normalize(b.Velocity), MakeVec3(0, 0, 1)));
        const float distance = Vec3Length(b.Velocity) * t;
        if (distance == 0) return;
        angle = -det::atan(distance / R);
    }
    D3DXMatrixMultiply(b.Orientation, b.Orientation, RotationAbout(axis, angle));
}

}  // namespace

void Gravity(PhysicsWorld& w, float f) { Gravity(w, f, BallsNotAtRest(w.table)); }

void Gravity(PhysicsWorld& w, float f, const MovingBalls& moving) {
    ProfileScope profile(ProfileId::Gravity);
    TableState& table = w.table;
    const float step = f * w.physics.gstep;
    for (int k = 0; k < moving.count; ++k) {
        BallRecord& b = table.Balls[static_cast<size_t>(moving.index[static_cast<size_t>(k)])];
        if (!b.Supported) b.Velocity.z = b.Velocity.z - step;
    }
    // The slots not in play as well: nothing else in a tick moves or stops
    // them. Unrolled: mostly all of them are at rest, and the pass runs at
    // every sub-step.
#pragma GCC unroll 8
    for (int i = std::max<int>(table.NumBalls + 1, 1); i <= MaxBalls; ++i) {
        BallRecord& b = table.Balls[static_cast<size_t>(i)];
        if (!b.AtRest && !b.Supported) b.Velocity.z = b.Velocity.z - step;
    }
}
