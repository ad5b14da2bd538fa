/*
 * Tests straight lines over the table. Callers get an aiming point beside a ball from
 * SideOffsetPoint and pass it to PathIsClear, which measures every candidate ball against the
 * line. Positions are read live, so a moved white changes the next answer.
 */
#include "rules/cue_ball_paths.h"

#include "foundation/line_geometry.h"
#include "foundation/vector_math.h"
#include "physics/physics_params.h"
#include "physics/table_state.h"
#include "physics/physics_world.h"
#include "rules/ball_on.h"

namespace {

// r lies strictly inside the sphere that has p and q at the ends of a diameter.
bool Approaching(const Vec3& p, const Vec3& q, const Vec3& r) {
    // The product is negative when p and q are seen from r at more than a right angle, which rules
    // out balls behind the start or beyond the end.
    return Vec3Dot(Vec3Sub(r, p), Vec3Sub(r, q)) < 0;
}

}  // namespace

Vec3 SideOffsetPoint(const Vec3& from, const Vec3& to, float distance) {
    const Vec3 d = Vec3Normalize(Vec3Sub(to, from));
    // Looking along +x this gives -y, the right-hand side.
    const Vec3 s = Vec3Normalize(Vec3Cross(d, MakeVec3(0, 0, 1)));
    return Vec3Add(to, Vec3Scale(s, distance));
}

bool PathIsClear(PhysicsWorld& w, const Vec3& point, int16_t excluded, bool skipBallsOn, int16_t first,
                 int16_t last, int16_t shift, int16_t startBall) {
    TableState& table = w.table;
    PhysicsParams& physics = w.physics;
    const float R = physics.BallRadius;
    if (last == 0) last = table.NumBalls;
    if (physics.SelectedCueBall == 0) physics.SelectedCueBall = 1;
    const Vec3 S = table.Ball(startBall != 0 ? startBall : physics.SelectedCueBall).Position;
    Vec3 E = point;
    if (shift != 0) {
        E = Vec3Add(point, Vec3Scale(Vec3Normalize(Vec3Sub(point, S)),
                                     static_cast<float>(shift) * R));
    }
    for (int i = first; i <= last; ++i) {
        if (i == excluded) continue;
        const BallRecord& b = table.Ball(i);
        if (!b.OnTable) continue;
        if (skipBallsOn && IsBallOn(w, static_cast<int16_t>(i)) == 1) continue;
        // A ball exactly two radii from the line is only grazed and does not block.
        if (Approaching(S, E, b.Position) && DistFromLine(b.Position, S, E) < 2 * R) return false;
    }
    return true;
}
