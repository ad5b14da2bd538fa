#include "physics/contact_reaction.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "foundation/det_math.h"
#include "foundation/foundation_state.h"
#include "foundation/log.h"
#include "foundation/profiler.h"
#include "foundation/referee_voice.h"
#include "foundation/settings_table.h"
#include "foundation/sound_engine.h"
#include "foundation/translation.h"
#include "foundation/vector_math.h"
#include "foundation/window_services.h"
#include "physics/cue_pose.h"
#include "physics/cue_power.h"
#include "physics/shot_record.h"
#include "physics/ball_checks.h"
#include "physics/cue_ball_placement.h"
#include "physics/floor_support.h"
#include "physics/friction.h"
#include "physics/glass_smash.h"
#include "physics/guide_state.h"
#include "physics/physics_params.h"
#include "physics/referee_link.h"
#include "physics/simulation_state.h"
#include "physics/surface_material.h"
#include "physics/table_state.h"
#include "physics/tick_window.h"
#include "platform/system/desktop.h"

namespace {

// Table sounds.
constexpr int16_t kBallClick = 1;
constexpr int16_t kCueTip = 4;
// Shot outcomes that call for the referee's foul call.
constexpr int32_t kFoulOutcome = 5;
constexpr int32_t kWhitePotted = 6;
constexpr int kBallBounceEntry = 6;
// How far a ball stepping over an edge below its centre rises beyond the
// edge's height, metres.
constexpr float kStepClearance = 0.001f;
// The least speed, metres per tick, at which a contact's reflection sends a
// ball off the surface it met.
constexpr float kLeastApproach = 0.0001f;

int16_t Volume(double v) { return static_cast<int16_t>(std::floor(v)); }

void PlayCueSound(PhysicsWorld& w, double volume) { w.Out().TableSound(kCueTip, Volume(volume)); }

// The spin of the simple model, the chalk-spot offset, applied once: side
// turns the ball about the vertical axis, top and screw push it along or
// against its way (follow is the sign).
void ApplySpinOffset(BallRecord& b, const Vec3& before, float follow) {
    const Vec3 side = Vec3Scale(Vec3Cross(before, MakeVec3(0, 0, b.SpinOffset.x)), 15);
    b.Velocity = Vec3Add(b.Velocity, Vec3Add(side, Vec3Scale(before, follow * 15 * b.SpinOffset.y)));
    b.SpinOffset = Vec2{};
}

// A ball meeting an edge below its centre (the bed's rim met from a
// pocket's mouth, the top of a jaw or rail) rides over it: the edge gives it
// no more rise than lifts its lowest point over the edge, or than the bounce
// of its own fall would, and takes none of the rise it already had; but it
// always leaves the edge, at least as fast as the least approach the
// reflection allows. Reflected off the rim at full restitution, a ball
// rattling in a corner pocket's mouth was thrown up many times the depth it
// had sunk, onto or over the rail.
void StepOverEdge(BallRecord& b, float vzBefore, const Vec3& n, float e, const PhysicsParams& physics) {
    const float climb = physics.BallRadius * (1 - n.z) + kStepClearance;
    const float lift = std::sqrt(2 * physics.gstep * climb);
    const float leave = (kLeastApproach - (b.Velocity.x * n.x + b.Velocity.y * n.y)) / n.z;
    const float rise = std::max({lift, -e * vzBefore, vzBefore, leave});
    if (b.Velocity.z > rise) b.Velocity.z = rise;
}

// Whether a surface is glass: its name in any case. Only a name of five
// letters ending in s lowers to "glass" (no other character lowers to s, and
// none that lowers to more than one changes into these letters), so the others
// need no lowered copy of their name.
bool IsGlass(const Material& M) {
    const QString& name = M.name;
    if (name.size() != 5 || (name.back() != u's' && name.back() != u'S')) return false;
    return name.toLower() == QLatin1String("glass");
}

// The cue meets the struck ball at rest: the stroke.
int32_t Strike(PhysicsWorld& w, BallRecord& ball) {
    const PhysicsParams& physics = w.physics;
    SimulationState& sim = w.simulation;
    CuePose& cue = w.cue;
    const ShotRecord& shot = w.Shot();
    const int16_t S = physics.SelectedCueBall;
    const bool paused = w.Window().PausedGame();
    int32_t result = 0;

    if (!paused) w.Out().CueStruck(S, w.guides.GuideHitBall);
    if (physics.AccuratePhysics && !cueable(w)) {
        // A glancing stroke: the cue slides off the ball.
        cue.CueVelocity = Vec3Scale(cue.CueVelocity, 0.7f);
        const Vec3 d = Vec3Sub(ball.Position, cue.Tip);
        cue.Tip = Vec3Sub(cue.Tip, Vec3Scale(d, 0.1f));
        ball.Velocity = Vec3Add(cue.CueVelocity, Vec3Scale(d, 0.2f));
        const Vec3 n = Vec3Normalize(Vec3Sub(ball.Position, cue.Tip));
        ball.Spin = Vec3Cross(ball.Velocity, n);
        ball.AtRest = false;
        ball.SpinOffset = cue.Spin;
        ball.Supported = false;
        cue.CueVelocity = Vec3Scale(cue.CueVelocity, 0.85f);
        PlayCueSound(w, shot.PowerPercent * 0.4 + 50);
        sim.CueHasStruck = true;
    } else {
        if (physics.AccuratePhysics) {
            ball.Velocity = Vec3Sub(Vec3Scale(cue.CueVelocity, kCueToBall),
                                    Vec3Scale(Vec3Sub(cue.Tip, ball.Position), 0.1f));
            const float speed = Vec3Length(ball.Velocity);
            if (speed > physics.Maxd) ball.Velocity = Vec3Scale(ball.Velocity, physics.Maxd / speed);
            // The cue rises off the ball.
            cue.CueVelocity = Vec3Scale(cue.CueVelocity, -0.7f);
            cue.CueVelocity.z = 0.02f;
        } else {
            ball.Velocity = Vec3Scale(cue.CueVelocity, kCueToBall);
        }
        ball.AtRest = false;
        ball.SpinOffset = cue.Spin;
        ball.Supported = false;
        if (physics.AccuratePhysics) {
            // An off-centre hit turns part of the stroke into spin.
            const Vec3 n = Vec3Normalize(Vec3Sub(ball.Position, cue.Tip));
            ball.Spin = Vec3Cross(ball.Velocity, n);
            const float c = Vec3Dot(Vec3Normalize(ball.Velocity), n);
            ball.Spin = Vec3Scale(ball.Spin, (1 - c) * 17);
            ball.Velocity = Vec3Scale(ball.Velocity, c);
        }
    }
    PlayCueSound(w, shot.PowerPercent * 0.6 + 40);
    if (S != 1) {
        // Only the white may be struck.
        RefereeLink& referee = w.Referee();
        result = kFoulOutcome;
        referee.Setworstfoul(std::max<int16_t>(ball.Value, 4));
        referee.SetWrongBallStruck(true);
        referee.SetShotFouled(true);
    }
    if (!physics.AccuratePhysics) {
        cue.CueVelocity = Vec3Scale(cue.CueVelocity, -0.7f);
        cue.CueVelocity.z = 0.02f;
    }
    cue.CueStopped = false;
    cue.CueFading = true;
    ball.Contacts[1].CueContact = false;
    cue.CueContact = true;
    return result;
}

// The cue touches the struck ball while it moves.
void Miscue(PhysicsWorld& w, BallRecord& ball) {
    SimulationState& sim = w.simulation;
    CuePose& cue = w.cue;
    if (!sim.CueHasStruck) {
        w.Referee().SetShotFouled(true);
        sim.CueHasStruck = true;
        if (!w.Opponent().InComputerGo()) w.Out().MiscueMessage();
    }
    PlayCueSound(w, w.Shot().PowerPercent * 0.4 + 50);
    ball.Velocity = Vec3Scale(Vec3Add(cue.CueVelocity, ball.Velocity), 0.5f);
    ball.Velocity.z = 0;
    ball.Spin = Vec3Scale(ball.Spin, 0.2f);
    CheckStopped(w, ball);
    // The cue stops moving sideways and lifts slowly.
    cue.CueVelocity = MakeVec3(0, 0, 0.01f * 40 / w.physics.CyclesPerSecond);
}

// Ball i meets the balls of its contact list (or drops into a pocket).
int32_t BallContact(PhysicsWorld& w, int16_t i) {
    TableState& table = w.table;
    BallRecord& B = table.Ball(i);
    const int16_t first = B.Contacts[1].OtherBall;
    B.Supported = false;
    if (first == -1) return 0;  // it falls until it is potted

    w.Out().TableSound(kBallClick, SpeedVolume(Vec3Sub(B.Velocity, table.Ball(first).Velocity)));
    const int32_t result = w.Referee().FirstContact(w, i, first);

    std::array<Vec3, MaxBalls + 1> handed{};
    // Bit o: ball o has been handed an impulse.
    static_assert(MaxBalls < 32, "a ball's bit lies in 32 bits");
    uint32_t handedTo = 0;
    Vec3 given;
    Vec3 before;
    float lastCut = 0;
    const float e = w.Settings()[kBallBounceEntry].value;
    for (int k = 1; k <= B.EventCount; ++k) {
        const int16_t o = B.Contacts[static_cast<size_t>(k)].OtherBall;
        // A table or pocket event that tied with the balls is found again
        // in the next sub-step.
        if (o <= 0) continue;
        BallRecord& other = table.Ball(o);
        other.Supported = false;
        const Vec3 J = Vec3Scale(ContactImpulse(w, i, o), 1.0f / B.EventCount);
        before = B.Velocity;
        given = Vec3Sub(given, J);
        handed[static_cast<size_t>(o)] = Vec3Add(handed[static_cast<size_t>(o)], J);
        handedTo |= 1u << o;
        other.Velocity = Vec3Scale(other.Velocity, e);
        B.Velocity = Vec3Scale(B.Velocity, e);
        // Spin throws the ball off the line of centres, along the bed: the
        // bed holds the ball, so top or screw (spin about a level axis)
        // gives it no vertical speed (a hard screw shot's white used to leap
        // off the ball it met and over the rail).
        const Vec3 n = Vec3Normalize(Vec3Sub(B.Position, other.Position));
        lastCut = std::fabs(Vec3Dot(n, Vec3Normalize(B.Velocity)));
        Vec3 throwOff = Vec3Scale(Vec3Cross(n, B.Spin), lastCut);
        throwOff.z = 0;
        B.Velocity = Vec3Sub(B.Velocity, Vec3Scale(throwOff, 0.07f));
        B.AtRest = false;
        other.AtRest = false;
    }
    // The impulses come after the bounce scaling, unscaled, to the balls
    // handed one (every other ball's is nought), in index order.
    B.Velocity = Vec3Add(B.Velocity, given);
    for (; handedTo != 0; handedTo &= handedTo - 1) {
        const int o = std::countr_zero(handedTo);
        if (o == i) continue;
        BallRecord& other = table.Ball(o);
        const Vec3& J = handed[static_cast<size_t>(o)];
        if (J.x != 0 || J.y != 0 || J.z != 0) other.Velocity = Vec3Add(other.Velocity, J);
    }
    if (w.physics.AccuratePhysics) {
        B.Spin = Vec3Sub(B.Spin, Vec3Scale(B.Spin, 0.3f * lastCut));
    } else if (B.SpinOffset.x != 0 || B.SpinOffset.y != 0) {
        ApplySpinOffset(B, before, -1);
    }
    return result;
}

// Ball i bounces off a table surface.
void SurfaceContact(PhysicsWorld& w, int16_t i) {
    TableState& table = w.table;
    const PhysicsParams& physics = w.physics;
    SimulationState& sim = w.simulation;
    BallRecord& B = table.Ball(i);
    const ContactRecord& contact = B.Contacts[1];
    const Material& M = SurfaceMaterial(contact.MaterialIndex);
    const Vec3 n = contact.Normal;
    const float R = physics.BallRadius;

    // A trial shot of the computer breaks no glass.
    if (IsGlass(M) && !w.Opponent().InComputerGo())
        w.Out().GlassBroken(contact);
    if (M.sound != 0) {
        const double loud = std::fabs(Vec3Dot(B.Velocity, n)) / physics.Maxd * 70 + 30;
        w.Out().TableSound(M.sound, std::clamp<int16_t>(Volume(loud), 0, 100));
    }
    if (std::fabs(n.z) < 0.95f && B.Position.z >= R) {
        B.CushionTouched = true;
        if (i == physics.SelectedCueBall) {
            ++sim.CueCushionCount;
        } else if (i == w.Referee().FirstBallHit()) {
            ++sim.ObjectCushionCount;
        }
    }
    const float e = M.bounce;
    if (M.drag != 0) {
        const float keep = 1 - M.drag / 100.0f;
        B.Velocity = Vec3Scale(B.Velocity, keep);
        B.Spin = Vec3Scale(B.Spin, keep);
    }
    float p = Vec3Dot(B.Velocity, n);
    if (p == 0) {
        ReportError(QStringLiteral("react DP=0"), false);
        platform::Beep();
        return;
    }
    if (p > 0) {
        ReportError(QStringLiteral("Hit surf not heading for dotprod:") + QString::number(p) +
                        QStringLiteral("H:") + QString::number(B.Position.z - R) +
                        QStringLiteral(" ") + M.name,
                    false);
        B.Supported = false;
        return;
    }
    const Vec3 before = B.Velocity;
    if (p > -kLeastApproach) p = -kLeastApproach;
    if (physics.AccuratePhysics) {
        // Off a cushion or a jaw the ball keeps the vertical speed it came
        // with and rises only by the bounce below: the friction turns its
        // spin and slows it along the face, but a ball rolling into a face
        // would otherwise climb it and leave the table.
        const float vz = B.Velocity.z;
        Friction(w, i, n, contact.MaterialIndex);
        if (n.z < 0.9f) B.Velocity.z = vz;
    }
    // Reflection with restitution e.
    B.Velocity = Vec3Add(B.Velocity, Vec3Scale(n, (-e - 1) * p));
    if (contact.EdgeFlag && n.z > 0) StepOverEdge(B, before.z, n, e, physics);
    if (std::fabs(n.z) < 0.9f && !physics.AccuratePhysics) ApplySpinOffset(B, before, 1);

    if (contact.EdgeFlag) {
        B.Supported = false;
    } else if (Vec3Dot(B.Velocity, n) > physics.gstep || n.z <= 0.9f) {
        B.Supported = false;
    } else if (!B.Supported && !BallNearPocket(w.table, i)) {
        // Landing on a floor (the bed, a rail's top): settle on it when
        // close enough to its resting height there, else float up to it
        // slowly.
        const float rest = FloorHeightAt(contact.Point) + R;
        if (std::fabs(B.Position.z - rest) <= 0.0001f) {
            B.Supported = true;
            B.Velocity.z = 0;
            B.Position.z = rest + 0.0001f;
        } else {
            B.Velocity.z = 0.001f;
        }
    }
}

}  // namespace

Vec3 ContactImpulse(PhysicsWorld& world, int16_t a, int16_t b) {
    TableState& table = world.table;
    const BallRecord& A = table.Ball(a);
    const BallRecord& B = table.Ball(b);
    const Vec3 n = Vec3Normalize(Vec3Sub(B.Position, A.Position));
    const Vec3 w = Vec3Sub(A.Velocity, B.Velocity);
    float c = Vec3Dot(Vec3Normalize(w), n);
    if (world.Opponent().packDevelopment() > 20) c = static_cast<float>(det::pow(c, 1.2));
    return Vec3Scale(n, c * Vec3Length(w));
}

int32_t React(PhysicsWorld& w, int16_t ball) {
    ProfileScope profile(ProfileId::React);
    BallRecord& B = w.table.Ball(ball);
    const ContactRecord& first = B.Contacts[1];
    if (first.CueContact) {
        BallRecord& struck = w.table.Ball(w.physics.SelectedCueBall);
        if (struck.AtRest) return Strike(w, struck);
        Miscue(w, struck);
        return 0;
    }
    if (first.OtherBall != 0) return BallContact(w, ball);
    SurfaceContact(w, ball);
    return 0;
}

int Processcontacts(PhysicsWorld& w) { return Processcontacts(w, MaxBalls); }

int Processcontacts(PhysicsWorld& w, int lastWithEvent) {
    ProfileScope profile(ProfileId::ProcessContacts);
    TableState& table = w.table;
    const float earliest = w.simulation.EarliestFraction;
    // The balls to react, gathered first: no reaction changes a ball's EventTime.
    std::array<int16_t, MaxBalls> due;
    int count = 0;
    const int last = std::min({static_cast<int>(table.NumBalls), MaxBalls, lastWithEvent});
    // Unrolled: the pass runs at every sub-step, mostly finding no ball.
#pragma GCC unroll 8
    for (int i = 1; i <= last; ++i) {
        if (table.Balls[static_cast<size_t>(i)].EventTime == earliest) due[static_cast<size_t>(count++)] = static_cast<int16_t>(i);
    }
    for (int k = 0; k < count; ++k) {
        const int32_t r = React(w, due[static_cast<size_t>(k)]);
        if (r == kFoulOutcome || r == kWhitePotted) w.Out().FoulCall();
    }
    // A count beyond the ball slots is an index error, once the balls within them are reacted.
    if (table.NumBalls > MaxBalls) table.Ball(table.NumBalls);
    return count;
}
