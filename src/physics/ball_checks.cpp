#include "physics/ball_checks.h"
#include "foundation/interaction_modes.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/profiler.h"
#include "foundation/vector_math.h"
#include "physics/cue_ball_placement.h"
#include "physics/floor_support.h"
#include "physics/physics_params.h"
#include "physics/referee_link.h"
#include "physics/table_state.h"
#include "physics/tick_window.h"

namespace {

// Where ball b ends when pushed from `from` towards `to` without going into
// the table: all the way when nothing is in the way; else up to two per cent
// short of the face or edge it meets (as the sub-steps stop), and from there
// on along it with what is left of the push, as far as that is free.
Vec3 FreePush(PhysicsWorld& w, const BallRecord& b, const Vec3& from, const Vec3& to) {
    const Vec3 step = Vec3Sub(to, from);
    if (b.RestingInPocket || (step.x == 0 && step.y == 0 && step.z == 0)) return to;
    ContactRecord met;
    const float t = SweepThroughTable(w, b, from, step, met);
    if (t >= 1) return to;
    const Vec3 n = met.Normal;
    const Vec3 stop = Vec3Add(from, Vec3Scale(step, t * 0.98f));
    const Vec3 left = Vec3Scale(step, 1 - t * 0.98f);
    const Vec3 along = Vec3Sub(left, Vec3Scale(n, Vec3Dot(left, n)));
    if (Vec3LengthSq(along) == 0) return stop;
    const float t2 = SweepThroughTable(w, b, stop, along, met);
    return Vec3Add(stop, Vec3Scale(along, t2 >= 1 ? 1.0f : t2 * 0.98f));
}

// Whether two balls overlap, apart being their width and touching its
// square: two as far apart on x as they are wide do not (their squared
// distance is no less).
bool Overlap(const BallRecord& a, const BallRecord& b, float apart, float touching) {
    return std::fabs(a.Position.x - b.Position.x) < apart && Vec3DistSq(a.Position, b.Position) < touching;
}

// Whether some two balls on the table overlap, found by sweeping them in
// order of x: past a ball's width on x, no ball after overlaps it. A ball
// with no x overlaps none.
bool AnyOverlap(const TableState& table, float apart, float touching) {
    std::array<const BallRecord*, MaxBalls> byX;
    int n = 0;
    const int last = std::min<int>(table.NumBalls, MaxBalls);
    for (int i = 1; i <= last; ++i) {
        const BallRecord& b = table.Balls[static_cast<size_t>(i)];
        if (b.OnTable && !std::isnan(b.Position.x)) byX[static_cast<size_t>(n++)] = &b;
    }
    std::sort(byX.begin(), byX.begin() + n,
              [](const BallRecord* a, const BallRecord* b) { return a->Position.x < b->Position.x; });
    for (int k = 0; k < n; ++k) {
        const BallRecord& a = *byX[static_cast<size_t>(k)];
        for (int m = k + 1; m < n; ++m) {
            const BallRecord& b = *byX[static_cast<size_t>(m)];
            if (!(b.Position.x - a.Position.x < apart)) break;
            if (Overlap(a, b, apart, touching)) return true;
        }
    }
    return false;
}

}  // namespace

void CheckOverlap(PhysicsWorld& w) {
    TableState& table = w.table;
    const float R = w.physics.BallRadius;
    const float apart = 2 * R;
    const float touching = apart * apart;
    // A ball on the bed (within a millimetre of its height) pushed below it
    // is put back on it. One already sunk below the bed (dropping into a
    // pocket's mouth) is not: lifted to
    // the bed's height it would stand inside the pocket's lining or the bed's
    // rim, and two balls wedged in a pocket were thrown up there again and
    // again, bouncing on each other for ever.
    auto onBed = [R](BallRecord& b, float zBefore) {
        if (zBefore >= R - 0.001f && b.Position.z < R + 0.0001) b.Position.z = R + 0.0001;
    };
    // Mostly no two balls overlap, and a pass would push none apart. (A
    // count beyond the ball slots is left to the pass's index error.)
    if (table.NumBalls <= MaxBalls && !AnyOverlap(table, apart, touching)) return;
    int corrections = 0;
    int correctedInPass = 0;
    do {
        correctedInPass = 0;
        for (int i = 1; i <= table.NumBalls; ++i) {
            BallRecord& bi = table.Ball(i);
            if (!bi.OnTable) continue;
            for (int j = i + 1; j <= table.NumBalls; ++j) {
                BallRecord& bj = table.Ball(j);
                if (!bj.OnTable || !Overlap(bi, bj, apart, touching)) continue;
                const Vec3 d = Vec3Sub(bj.Position, bi.Position);
                const Vec3 fromI = bi.Position, fromJ = bj.Position;
                bj.Position = Vec3Add(bj.Position, Vec3Scale(d, 0.01f));
                bi.Position = Vec3Sub(bi.Position, Vec3Scale(d, 0.01f));
                onBed(bi, fromI.z);
                onBed(bj, fromJ.z);
                // Neither is pushed into the table: a ball against a face or
                // an edge goes only as far as it is free to.
                bi.Position = FreePush(w, bi, fromI, bi.Position);
                bj.Position = FreePush(w, bj, fromJ, bj.Position);
                ++correctedInPass;
                ++corrections;
            }
        }
    } while (correctedInPass > 0 && corrections <= 50);
}

int32_t PotInPockets(PhysicsWorld& w, int16_t ball, BallRecord& b, float R) {
    const TableState& table = w.table;
    int32_t r = 0;
    for (size_t k = 1; k < table.Pockets.size(); ++k) {
        const PocketRecord& pocket = table.Pockets[k];
        const float reach = 2 * pocket.CaptureRadius;
        if (!(std::fabs(b.Position.x - pocket.Centre.x) <= reach &&
              std::fabs(b.Position.y - pocket.Centre.y) <= reach)) {
            continue;
        }
        // While the computer thinks, a ball half a radius into the pocket counts.
        const bool deep = b.Position.z < kPottedDepth || (w.Window().mode() == kComputerThinking && b.Position.z < -R / 2);
        if (!deep) continue;
        r = w.Referee().PotBall(w, ball, static_cast<int16_t>(k));
        b.RestingInPocket = false;
        if (r != 0) break;
    }
    return r;
}

void TakeOffTable(PhysicsWorld& w, int16_t ball) {
    BallRecord& b = w.table.Ball(ball);
    RefereeLink& referee = w.Referee();
    referee.SetShotFouled(true);
    b.Velocity = Vec3{};
    b.AtRest = true;
    b.OnTable = false;
    if (referee.SnookerGame()) {
        // A foul of the ball's value, at least 4; every ball but a red comes back.
        const int16_t worst = std::max<int16_t>(std::max(referee.worstfoul(), b.Value), 4);
        referee.Setworstfoul(worst);
        if (ball == 1 || b.Value >= 2) b.Respot = true;
    } else if (ball == 1) {
        b.Respot = true;
    }
}

namespace {

// The highest a ball slow enough to stop still hops over the bed, metres.
constexpr float kHopReach = 0.02f;

}  // namespace

void StopIfSettled(PhysicsWorld& w, BallRecord& ball) {
    const PhysicsParams& physics = w.physics;
    const bool spinning = !(Vec3Length(ball.Spin) < 0.001);
    if (ball.Supported) {
        // With the accurate model a spinning ball keeps going.
        if (!spinning || !physics.AccuratePhysics) {
            ball.Velocity = Vec3{};
            ball.Spin = Vec3{};
            ball.AtRest = true;
        }
    } else if (std::fabs(ball.Velocity.z) < physics.gstep && !spinning && !ball.RestingInPocket &&
               !NearPocket(ball.Position, 1)) {
        // A ball held by nothing never rests in the air: only one within a
        // hop of a floor is still hopping (or floating down onto it), and it
        // comes to rest on that floor, not at the top of its hop. Over a
        // pocket's mouth it does not rest either: held there by the rim, it
        // rolls on into the pocket.
        const float R = physics.BallRadius;
        float rest = R;
        const bool nearBed = ball.Position.z > R - kHopReach && ball.Position.z < R + kHopReach;
        if (!nearBed) {
            Floor floor;
            if (!FloorUnder(w, ball, kHopReach, floor)) return;
            rest = floor.height + R;
        }
        ball.Position.z = rest + 0.0001f;
        ball.Velocity = Vec3{};
        ball.Supported = true;
        ball.AtRest = true;
    }
}

