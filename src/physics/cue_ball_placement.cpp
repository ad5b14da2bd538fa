#include "physics/cue_ball_placement.h"

#include <cmath>

#include "foundation/vector_math.h"
#include "physics/cue_pose.h"
#include "physics/shot_record.h"
#include "physics/physics_params.h"
#include "physics/referee_link.h"
#include "physics/table_in_play.h"
#include "physics/table_state.h"
#include "physics/physics_world.h"

namespace {

constexpr int kTries = 21;

// A ball overlaps the spot, or (with the line test) the computer rejects it.
bool Rejected(bool useLineTest) {
    return CueBallOverlaps() || (useLineTest && ShotOpponent().BallInHandLineTest());
}

// Steps across the D from the starting spot; true when a spot was taken.
bool TryAcrossTheD(bool useLineTest) {
    TableState& table = Table();
    const TableFrame& frame = InPlay().TableFrame;
    const float R = Physics().BallRadius;
    BallRecord& white = table.Ball(1);
    white.Position = Vec3Add(Vec3Sub(table.BaulkPoint, Vec3Scale(frame.TableAxis, R)),
                             Vec3Scale(frame.SideAxis, table.DRadius * 0.9f));
    white.Position.z = R * 1.0001f;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        // A spot the placement rule refuses is tried again as it is.
        if (!ShotReferee().validwhitepositiom(white.Position)) continue;
        if (!Rejected(useLineTest)) return true;
        white.Position = Vec3Sub(white.Position, Vec3Scale(frame.SideAxis, R));
    }
    return false;
}

// Every spot of a fine grid inside the D, behind the baulk line, from the
// line backwards and from the middle outwards; true at the first free one.
bool SearchTheD() {
    TableState& table = Table();
    const TableFrame& frame = InPlay().TableFrame;
    const float R = Physics().BallRadius;
    const float step = R / 4;
    const float reach = table.DRadius;
    BallRecord& white = table.Ball(1);
    for (float back = R; back <= reach; back += step) {
        for (float across = 0; across <= reach; across += step) {
            if (back * back + across * across > reach * reach) break;
            for (const float side : {across, -across}) {
                white.Position = Vec3Add(Vec3Sub(table.BaulkPoint, Vec3Scale(frame.TableAxis, back)),
                                         Vec3Scale(frame.SideAxis, side));
                white.Position.z = R * 1.0001f;
                if (ShotReferee().validwhitepositiom(white.Position) && !CueBallOverlaps()) return true;
                if (across == 0) break;
            }
        }
    }
    return false;
}

}  // namespace

bool CueBallOverlaps() {
    TableState& table = Table();
    const float R = Physics().BallRadius;
    const Vec3 white = table.Ball(1).Position;
    for (int i = 2; i <= table.NumBalls; ++i) {
        const BallRecord& b = table.Ball(i);
        if (b.OnTable && Vec3Dist(b.Position, white) < 2 * R) return true;
    }
    return false;
}

void PlaceCueBallInD(bool useLineTest) {
    if (TryAcrossTheD(useLineTest)) return;
    if (useLineTest && TryAcrossTheD(false)) return;
    const Vec3 lastTried = Table().Ball(1).Position;
    // A D so crowded that the steps found nothing (or a line test and rule
    // that refuse every step): its callers expect the white on the table.
    if (!SearchTheD()) Table().Ball(1).Position = lastTried;
}

bool BallNearPocket(int16_t ball) { return BallNearPocket(Table(), ball); }

bool BallNearPocket(const TableState& table, int16_t ball) { return NearPocket(table.Ball(ball).Position, 1.1f); }

bool NearPocket(const Vec3& p, float reach) {
    const TableState& table = Table();
    for (size_t k = 1; k < table.Pockets.size(); ++k) {
        const PocketRecord& pocket = table.Pockets[k];
        const float near = pocket.CaptureRadius * reach;
        const float dx = p.x - pocket.Centre.x;
        const float dy = p.y - pocket.Centre.y;
        if (std::fabs(dx) <= near && std::fabs(dy) <= near && std::sqrt(dx * dx + dy * dy) <= near)
            return true;
    }
    return false;
}

bool cueable(const PhysicsWorld& w) {
    const CuePose& cue = w.cue;
    return Vec3Dot(Vec3Normalize(Vec3Sub(cue.Tip, cue.Butt)), w.Shot().ChalkNormal) >= 0.75f;
}

Vec3 OffsetPoint(const Vec3& p, float a, float b, const Vec3& u, const Vec3& v, float s) {
    return Vec3Add(Vec3Add(p, Vec3Scale(u, a * s)), Vec3Scale(v, b * s));
}
