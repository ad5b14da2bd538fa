#include "physics/event_search.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "foundation/error_trap.h"
#include "foundation/log.h"
#include "foundation/profiler.h"
#include "foundation/vector_math.h"
#include "physics/cue_pose.h"
#include "physics/contact_slots.h"
#include "physics/physics_params.h"
#include "physics/pocket_gaps.h"
#include "physics/simulation_state.h"
#include "physics/table_in_play.h"
#include "physics/table_state.h"

namespace {

// The handlers' wording: the description, where, then the line.
auto Wording(const char* where) {
    return [where](const ProgramError& e) {
        return e.Description() + QLatin1String(where) + QString::number(e.Line());
    };
}

}  // namespace

namespace {

// FindMeeting3d, inline where the pair search calls it for every near pair.
__attribute__((always_inline)) inline bool MeetingOf(float R, const Vec3& p1, const Vec3& p2, const Vec3& d1,
                                                     const Vec3& d2, float& StepPortion, bool PointBallImpact) {
    ProfileScope profile(ProfileId::FindMeeting3D);
    const Vec3 r = Vec3Sub(p2, p1);
    const Vec3 d = Vec3Sub(d2, d1);
    const float a = Vec3LengthSq(d);
    if (a == 0) return false;
    const float b = 2 * Vec3Dot(r, d);
    const float c = Vec3LengthSq(r) - R * R * (PointBallImpact ? 1 : 4);
    const float disc = b * b - 4 * a * c;
    if (disc < 0) return false;
    StepPortion = (-b - std::sqrt(disc)) / (2 * a);
    return StepPortion >= 0;
}

}  // namespace

bool FindMeeting3d(float R, const Vec3& p1, const Vec3& p2, const Vec3& d1, const Vec3& d2,
                   float& StepPortion, bool PointBallImpact) {
    return MeetingOf(R, p1, p2, d1, d2, StepPortion, PointBallImpact);
}

bool Approaching(const Vec3& a, const Vec3& b, const Vec3& c) {
    return Vec3Dot(Vec3Sub(c, a), Vec3Sub(c, b)) < 0;
}

void CheckMovingCue(PhysicsWorld& w, float AmountLeft) {
    TrapErrors(
        [&] {
            CuePose& cue = w.cue;
            SimulationState& sim = w.simulation;
            BallRecord& ball = w.table.Ball(w.physics.SelectedCueBall);
            const Vec3 d1 = Vec3Scale(cue.CueVelocity, AmountLeft);
            const Vec3 d2 = Vec3Scale(ball.Velocity, AmountLeft);
            float t = 0;
            bool found = FindMeeting3d(w.physics.BallRadius, cue.Tip, ball.Position, d1, d2, t, true);
            if (!found && !cue.CueFading) {
                const float R = w.physics.BallRadius;
                const Vec3 gap = Vec3Sub(cue.Tip, ball.Position);
                if (Vec3LengthSq(gap) < R * R) {
                    // The tip already in the ball (lifted onto it at a short
                    // draw) meets it at once.
                    found = true;
                    t = 0;
                } else if (Vec3Dot(gap, Vec3Sub(d1, d2)) > 0) {
                    // The tip has gone past the ball without touching it:
                    // the stroke missed, and the cue stops.
                    cue.CueVelocity = Vec3{};
                    cue.CueStopped = true;
                    return;
                }
            }
            if (found && t <= sim.EarliestFraction) {
                if (t < sim.EarliestFraction) ball.EventCount = 0;
                const int16_t slot = NextContactSlot(ball);
                if (slot != 0) {
                    sim.EarliestFraction = t;
                    ContactRecord& c = ball.Contacts[static_cast<size_t>(slot)];
                    c.CueContact = true;
                    c.OtherBall = 0;
                    c.EdgeFlag = false;
                    c.TriangleIndex = 0;
                    ball.EventTime = t;
                }
            }
            // The tip has gone into the bed.
            if (cue.Tip.z < 0) {
                cue.CueVelocity = Vec3{};
                cue.CueStopped = true;
            }
        },
        Wording(" in CHECKCUE at "), true);
}

void CheckBalls(PhysicsWorld& w, float f, RunEnd end) { CheckBalls(w, f, BallsNotAtRest(w.table), end); }

void CheckBalls(PhysicsWorld& w, float f, const MovingBalls& moving, RunEnd end) {
    ProfileScope profile(ProfileId::CheckBalls);
    TrapErrors(
        [&] {
            TableState& table = w.table;
            SimulationState& sim = w.simulation;
            const PhysicsParams& physics = w.physics;
            // Balls farther apart than this on x or y cannot meet in one tick.
            const float margin = 2 * physics.BallRadius + physics.Maxd;
            static_assert(MaxBalls < 32, "a ball's bit lies in 32 bits");
            // A count beyond the ball slots is an index error.
            if (table.NumBalls > MaxBalls) table.Ball(table.NumBalls);
            // A pair is tried when both its balls are on the table and one
            // of them moves. Pair i, j (i < j) is tried when the two are near
            // on x and y, by i and then by j: partners[i] holds the j of ball
            // i as bits, set when starts gets ball i. Each listed ball on the
            // table is held against the balls after it and the resting ones
            // before it (a moving one before it held it already), nearness
            // first, as it rules out most; a difference and its negation
            // have the same magnitude, so the test does not depend on which
            // of the two comes first.
            std::array<uint32_t, MaxBalls + 1> partners;
            uint32_t starts = 0;
            const auto note = [&](int i, int j) __attribute__((always_inline)) {
                const uint32_t bit = 1u << j;
                if (starts & (1u << i)) {
                    partners[static_cast<size_t>(i)] |= bit;
                } else {
                    partners[static_cast<size_t>(i)] = bit;
                    starts |= 1u << i;
                }
            };
            const BallRecord* const balls = table.Balls.data();
            for (int n = 0; n < moving.count; ++n) {
                const int m = moving.index[static_cast<size_t>(n)];
                if (!balls[m].OnTable) continue;
                // The balls near m, m itself left out; few or none, so
                // the flags are read for these alone.
                uint32_t near = moving.places.Near(balls[m].Position.x, balls[m].Position.y, margin) & ~(1u << m);
                for (; near != 0; near &= near - 1) {
                    const int j = std::countr_zero(near);
                    const BallRecord& b = balls[j];
                    if (!b.OnTable) continue;
                    if (j > m) {
                        note(m, j);
                    } else if (b.AtRest) {
                        note(j, m);
                    }
                }
            }
            // di is ball i's step, Vec3Scale(bi.Velocity, f).
            const auto tryPair = [&](int i, BallRecord& bi, const Vec3& di, int j) __attribute__((always_inline)) {
                BallRecord& bj = table.Balls[static_cast<size_t>(j)];
                float s = 0;
                if (!MeetingOf(w.physics.BallRadius, bj.Position, bi.Position, Vec3Scale(bj.Velocity, f), di, s,
                               false)) {
                    return;
                }
                if (s == 0) ReportError(QStringLiteral("S was 0 in checkballs"), true);
                if (s == 1) ReportError(QStringLiteral("s was 1 in checkballs"), true);
                // Contacts within half a per cent after the earliest are
                // resolved together with it.
                if (s > 0 && s <= sim.EarliestFraction / 0.995) {
                    bool recorded = true;
                    if (end == RunEnd::AtFirstContact && j == physics.SelectedCueBall) {
                        // A guide stops at the first ball the struck ball meets.
                        BallRecord& struck = table.Ball(j);
                        struck.Contacts[1].OtherBall = static_cast<int16_t>(i);
                        struck.EventCount = 1;
                    } else {
                        if (s < sim.EarliestFraction * 0.995) bi.EventCount = 0;
                        const int16_t slot = NextContactSlot(bi);
                        recorded = slot != 0;
                        if (recorded) {
                            ContactRecord& c = bi.Contacts[static_cast<size_t>(slot)];
                            c.OtherBall = static_cast<int16_t>(j);
                            c.EdgeFlag = false;
                            c.CueContact = false;
                        }
                    }
                    if (recorded && s <= sim.EarliestFraction) {
                        sim.EarliestFraction = s;
                        bi.EventTime = s;
                    }
                }
                if (s <= 0) ReportError(QStringLiteral("S was <=0 in checkballs"), true);
            };
            for (; starts != 0; starts &= starts - 1) {
                const int i = std::countr_zero(starts);
                BallRecord& bi = table.Balls[static_cast<size_t>(i)];
                // Worked out once for all of i's pairs: no search changes a
                // velocity.
                const Vec3 di = Vec3Scale(bi.Velocity, f);
                for (uint32_t with = partners[static_cast<size_t>(i)]; with != 0; with &= with - 1)
                    tryPair(i, bi, di, std::countr_zero(with));
            }
        },
        Wording(" in CHECKBALLS at "), true);
}

void ListBallsNotAtRest(const TableState& table, MovingBalls& moving) {
    moving.count = 0;
    const int last = std::min<int>(table.NumBalls, MaxBalls);
    for (int i = 1; i <= last; ++i) {
        const BallRecord& b = table.Balls[static_cast<size_t>(i)];
        moving.places.Put(i, b.Position);
        if (!b.AtRest) moving.index[static_cast<size_t>(moving.count++)] = static_cast<int16_t>(i);
    }
    moving.places.Close(last);
}

MovingBalls BallsNotAtRest(const TableState& table) {
    MovingBalls moving;
    ListBallsNotAtRest(table, moving);
    return moving;
}

void Checktable(PhysicsWorld& w, float f) { Checktable(w, f, BallsNotAtRest(w.table)); }

void Checktable(PhysicsWorld& w, float f, const MovingBalls& moving) {
    ProfileScope profile(ProfileId::CheckTable);
    TableState& table = w.table;
    const ClsZone* zone = w.inPlay.Zone.get();
    for (int k = 0; k < moving.count; ++k) {
        const int i = moving.index[static_cast<size_t>(k)];
        BallRecord& ball = table.Balls[static_cast<size_t>(i)];
        if (ball.RestingInPocket) continue;
        if (!zone) RaiseError(QStringLiteral("Object variable or With block variable not set"), 91);
        ProfileScope sweep(ProfileId::ZoneCheck);
        const Vec3 finish = Vec3Add(ball.Position, Vec3Scale(ball.Velocity, f));
        zone->check(w, ball, finish, w.simulation.Shortlists[i]);
    }
    // A count beyond the ball slots is an index error, once the balls within them are swept.
    if (table.NumBalls > MaxBalls) table.Ball(table.NumBalls);
}

void EarliestPocket(PhysicsWorld& w, float f) { EarliestPocket(w, f, BallsNotAtRest(w.table)); }

void EarliestPocket(PhysicsWorld& w, float f, const MovingBalls& moving) {
    ProfileScope profile(ProfileId::EarliestPocket);
    TrapErrors(
        [&] {
            TableState& table = w.table;
            SimulationState& sim = w.simulation;
            const float R = w.physics.BallRadius;
            // Read once: nothing in the search changes the pockets.
            const PocketRecord* const pockets = table.Pockets.data();
            const size_t pocketCount = table.Pockets.size();
            // Where no pocket's square reaches, kept from the last search
            // while the pockets stay the same: for one ball a look at each
            // pocket costs less than making sure they do.
            static const PocketGaps noGaps;
            const PocketGaps& gaps = moving.count > 1 ? GapsBetweenKept(table.Pockets) : noGaps;
            for (int m = 0; m < moving.count; ++m) {
                BallRecord& ball = table.Balls[static_cast<size_t>(moving.index[static_cast<size_t>(m)])];
                if (!ball.OnTable) continue;
                const Vec3 e = Vec3Add(ball.Position, Vec3Scale(ball.Velocity, f));
                // Ending where no pocket's square reaches, on x or on y.
                if (gaps.x.Holds(e.x) || gaps.y.Holds(e.y)) continue;
                for (size_t k = 1; k < pocketCount; ++k) {
                    // The ball ends the sub-step inside the capture circle:
                    // first the pockets whose square it misses are passed
                    // over, in a loop of their own that keeps e in registers ...
                    while (k < pocketCount && !(std::fabs(e.x - pockets[k].Centre.x) < pockets[k].CaptureRadius &&
                                                std::fabs(e.y - pockets[k].Centre.y) < pockets[k].CaptureRadius)) {
                        ++k;
                    }
                    if (k == pocketCount) break;
                    const PocketRecord& pocket = pockets[k];
                    const Vec3 c = MakeVec3(pocket.Centre.x, pocket.Centre.y, R);
                    const float r = pocket.CaptureRadius;
                    // ... then the distance.
                    if (!(Vec3DistSq(e, c) < pocket.CaptureRadiusSq)) continue;
                    // ... and starts it outside.
                    const float dnow = Vec3Dist(ball.Position, c);
                    if (!(dnow > r)) continue;
                    const float t = (dnow - r) / (dnow - Vec3Dist(e, c)) + 0.01;
                    if (t > sim.EarliestFraction) continue;
                    if (t < sim.EarliestFraction) ball.EventCount = 0;
                    const int16_t slot = NextContactSlot(ball);
                    if (slot == 0) continue;
                    sim.EarliestFraction = t;
                    ContactRecord& contact = ball.Contacts[static_cast<size_t>(slot)];
                    contact.OtherBall = -1;
                    contact.EdgeFlag = false;
                    contact.CueContact = false;
                    ball.EventTime = t;
                }
            }
            // A count beyond the ball slots is an index error.
            if (table.NumBalls > MaxBalls) table.Ball(table.NumBalls);
        },
        Wording(" in EarliestPocket "), true);
}

