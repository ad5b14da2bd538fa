/*
 * Judges a spot for the white from the table's frame, the baulk point and the ball radius alone,
 * the game type choosing the test. Whether another ball already lies there is not asked.
 */
#include "rules/white_placement.h"

#include "foundation/line_geometry.h"
#include "foundation/log.h"
#include "foundation/vector_math.h"
#include "physics/physics_params.h"
#include "physics/table_in_play.h"
#include "physics/table_state.h"
#include "platform/system/program_error.h"
#include "rules/players.h"
#include "rules/referee_state.h"

namespace {

// The D's radius and the length of the table it is drawn on, metres.
constexpr float kDRadius = 0.29f;
constexpr float kFullTableLength = 3.66f;

// The z of unit(p - baulk point) x side axis: positive on the baulk side.
float BaulkSide(const Vec3& p, const Vec3& baulk, const Vec3& side) {
    return Vec3Cross(Vec3Normalize(Vec3Sub(p, baulk)), side).z;
}

}  // namespace

bool validwhitepositiom(const Vec3& p) {
    // Marks the last stage reached, for the error report: a fault while measuring from the centre
    // line is reported at 30.
    int line = 0;
    try {
        const TableFrame& frame = InPlay().TableFrame;
        line = 10;
        if (frame.FootPoint.x == 0 && frame.FootPoint.y == 0) return false;
        const Vec3 baulk = Table().BaulkPoint;
        const float R = Physics().BallRadius;
        const float L = Vec3Dist(frame.HeadPoint, frame.FootPoint);
        const RefereeState& referee = Referee();
        const int32_t type = referee.CurrentGame.GameType;
        line = 20;
        // The D shrinks with the table: for L = 1.83 its radius is 1.83 * 0.29 / 3.66 = 0.145 m.
        if (IsSnookerGame(type))
            return BaulkSide(p, baulk, frame.SideAxis) > 0 && Vec3Dist(p, baulk) < L * kDRadius / kFullTableLength;
        line = 30;
        // L / 4 is half the width of a bed twice as long as wide; less R, it keeps the ball's edge
        // off the side cushions.
        if (!(DistFromLine(p, frame.FootPoint, frame.HeadPoint) < L / 4 - R)) return false;
        if (!ProjectsWithinSegment(p, ShortenSegment(MakeSegment(frame.FootPoint, frame.HeadPoint), -2 * R)))
            return false;
        line = 40;
        if (type == kPool || (type == kNineBall && referee.Breakshot))
            return !(BaulkSide(p, baulk, frame.SideAxis) < 0);
        // Nine ball after the break ends here: any spot that passed the two bed tests will do.
        return true;
    } catch (...) {
        const ProgramError e = AsProgramError(std::current_exception());
        ReportError(e.Description() + QStringLiteral(" in validwhitepositiom at ") + QString::number(line), true);
        return false;
    }
}
