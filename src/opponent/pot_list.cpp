/*
 * Finds the pots open to one object ball and files them by score. EvaluatePotLine goes pocket by
 * pocket, choosing a target point and testing the cut, then the object ball's way, then the cue
 * ball's way; the first failed test drops the pocket. Survivors go to ClsPotlist::Add, which keeps
 * ascending order, so the best pot stands at index count. Neither the list nor found is reset
 * here, so calls for several balls add up in one list.
 */
#include "opponent/pot_list.h"

#include <cmath>

#include "foundation/line_geometry.h"
#include "foundation/vector_math.h"
#include "physics/physics_params.h"
#include "physics/physics_world.h"
#include "platform/system/program_error.h"
#include "rules/cue_ball_paths.h"

namespace {

// The pocket line of a middle pocket lies within this of the table's middle.
constexpr float kMiddlePocketX = 1.0f;

Vec3 Flat(Vec3 v) {
    v.z = 0;
    return v;
}

}  // namespace

const PotCandidate& ClsPotlist::Entry(int i) const {
    if (i < 1 || i > count) RaiseError(QStringLiteral("Subscript out of range"), 9);
    return entries_[static_cast<size_t>(i - 1)];
}

void ClsPotlist::Add(int16_t ball, float distance, float cutCos, const Vec3& position,
                     bool nearPocket, const std::array<BallRecord, MaxBalls + 1>& balls,
                     int16_t weight) {
    if (weight == 0) RaiseError(QStringLiteral("Division by zero"), 11);
    if (ball < 0 || ball > MaxBalls) RaiseError(QStringLiteral("Subscript out of range"), 9);
    const double value = balls[static_cast<size_t>(ball)].Value;
    // A ball worth 7 at weight 1, distance 1.5 and cutCos 0.5 scores 5.6 + 0.5 + 0.1 = 6.2, or 6.7
    // near the pocket. The 0.5 added to the distance keeps that term at 2 or less.
    double score = 0.8 * value / weight + 1.0 / (static_cast<double>(distance) + 0.5) +
                   static_cast<double>(cutCos) / 5;
    if (nearPocket) score += 0.5;
    PotCandidate entry{distance, position, ball, static_cast<float>(score)};
    auto at = entries_.begin();
    while (at != entries_.end() && at->Score <= entry.Score) ++at;
    entries_.insert(at, entry);
    ++count;
}

void EvaluatePotLine(PhysicsWorld& world, ClsPotlist& list, int16_t ball, float minCos, int16_t cueBall,
                     int16_t weight, int16_t& found) {
    TableState& table = world.table;
    const float R = world.physics.BallRadius;
    const Vec3 B = table.Ball(ball).Position;
    const Vec3 S = table.Ball(cueBall).Position;
    for (size_t p = 1; p < table.Pockets.size(); ++p) {
        const PocketRecord& pocket = table.Pockets[p];
        const Vec3 A = pocket.AimPoint;
        const Vec3 P = pocket.Centre;
        const Vec3 D = Flat(Vec3Sub(A, P));
        const float ax = std::fabs(A.x);
        const bool nearPocket = Vec3Length(Vec3Sub(B, A)) < 3 * R;
        Vec3 T;
        if (nearPocket) {
            // D points from the pocket's centre to its aim point, so subtracting half of it puts a
            // middle pocket's target beyond the centre.
            T = ax >= kMiddlePocketX ? P : Vec3Sub(P, Vec3Scale(D, 0.5f));
        } else {
            T = ax > kMiddlePocketX ? Vec3Add(A, Vec3Scale(D, 0.4f))
                                    : Vec3Sub(A, Vec3Scale(D, 0.1f));
        }
        // Measured centre to centre, not through the contact point: c is 1 for a straight pot and
        // 0 for a right-angled cut.
        const Vec3 u = Vec3Normalize(Vec3Sub(B, S));
        const Vec3 w = Vec3Normalize(Vec3Sub(T, B));
        const float c = Vec3Dot(w, u);
        if (!(c > minCos || (nearPocket && c > 0.05f))) continue;

        // Another ball (the cue ball too) in the object ball's way.
        bool blocked = false;
        for (int i = 1; i <= table.NumBalls && !blocked; ++i) {
            if (i == ball) continue;
            const BallRecord& other = table.Ball(i);
            if (!other.OnTable) continue;
            const Vec3 C = other.Position;
            // The dot product is negative only while C lies between B and T, so a ball behind the
            // object ball or past the target does not block.
            blocked = DistFromLine(C, B, T) < 2 * R &&
                      Vec3Dot(Vec3Sub(C, B), Vec3Sub(C, T)) < 0;
        }
        if (blocked) continue;

        // G is the cue ball's centre at contact, 2R from B on the side away from the target.
        const Vec3 G = Vec3Add(B, Vec3Scale(Vec3Normalize(Vec3Sub(B, T)), 2 * R));
        const Vec3 h = Vec3Normalize(Vec3Sub(G, S));
        const Vec3 Q = Vec3Add(G, Vec3Scale(h, R));
        if (!PathIsClear(world, Q, ball, false, 2, 0, -1, cueBall)) continue;

        const float distance = Vec3Length(Vec3Sub(Q, S)) + Vec3Length(Vec3Sub(B, T));
        list.Add(ball, distance, c, Q, nearPocket, table.Balls, weight);
        ++found;
    }
}
