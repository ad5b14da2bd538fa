/*
 * Puts the white down for the computer by moving the ball itself from spot to spot and testing the
 * table each time. The scan stops at the first spot with a pot, leaving the white there;
 * ScoreCueBallSpot supplies that pot test and can also be asked on its own.
 */
#include "opponent/cue_ball_in_hand.h"

#include "foundation/random.h"
#include "foundation/vector_math.h"
#include "opponent/pot_list.h"
#include "opponent/shot_search.h"
#include "physics/cue_ball_placement.h"
#include "physics/physics_params.h"
#include "physics/table_in_play.h"
#include "physics/table_state.h"
#include "physics/physics_world.h"
#include "rules/ball_on.h"
#include "rules/referee_state.h"

namespace {

constexpr int kGridSize = 10;

// -0.45, -0.35, ..., +0.45.
float GridValue(int i) { return static_cast<float>(-0.45 + 0.1 * i); }

}  // namespace

void ScoreCueBallSpot(PhysicsWorld& w, int16_t ball, float minCos, float& value, bool& found) {
    ClsPotlist list;
    int16_t added = 0;
    EvaluatePotLine(w, list, ball, minCos, 1, 1, added);
    found = list.count > 0;
    if (found) value = list.v(1);
}

void AutoPlaceCueBall() {
    TableState& table = Table();
    const TableFrame& frame = InPlay().TableFrame;
    const float R = Physics().BallRadius;
    BallRecord& white = table.Ball(1);

    if (Referee().Breakshot) {
        // An Rnd() of 0 gives -0.25, and 0.5 gives the centre of the baulk line.
        const float s = Rnd() * 0.5f - 0.25f;
        white.Position = Vec3Add(table.BaulkPoint, Vec3Scale(frame.SideAxis, s));
        white.Position.z = R + 0.001f;
        return;
    }

    const int16_t lowest = LowestBall();
    // With no ball left to play at, the white stays where it is.
    if (lowest == 0) return;

    const Vec3 A = Vec3Sub(frame.FootPoint, frame.HeadPoint);
    // The factor 0.5 makes S half as long as A and square to it: A = (2, 0, 0) gives S = (0, -1,
    // 0). The grid's first spot is then (-0.9, 0.45).
    const Vec3 S = Vec3Cross(A, MakeVec3(0, 0, 0.5f));
    auto spot = [&](int i, int j) {
        return Vec3Add(Vec3Add(MakeVec3(0, 0, R + 0.001f), Vec3Scale(A, GridValue(i))),
                       Vec3Scale(S, GridValue(j)));
    };

    // The fallbacks, in the scan's order.
    bool haveSeeing = false, haveFree = false;
    Vec3 seeing, free;
    for (int i = 0; i < kGridSize; ++i) {
        for (int j = 0; j < kGridSize; ++j) {
            // The tests below read the white from the table, so it has to be moved before they are
            // called.
            white.Position = spot(i, j);
            if (CueBallOverlaps()) continue;
            if (!haveFree) {
                haveFree = true;
                free = white.Position;
            }
            if (!CanSeeBall(Live(), lowest)) continue;
            if (!haveSeeing) {
                haveSeeing = true;
                seeing = white.Position;
            }
            float value = 0;
            bool found = false;
            // A minimum cosine of 0 admits cuts up to 90 degrees; the score itself is not used.
            ScoreCueBallSpot(Live(), lowest, 0, value, found);
            if (found) return;
        }
    }
    // A white left touching a ball would go unchecked in 9 Ball.
    if (haveSeeing) white.Position = seeing;
    else if (haveFree) white.Position = free;
    else white.Position = spot(kGridSize - 1, kGridSize - 1);
}
