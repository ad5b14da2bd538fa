/*
 * Hands over a white that is flagged for respotting, or places it when a computer is on turn.
 * SetupBallInHand first drops the cases in which nothing is to be done, then splits: a person's
 * placing is left to the ball-in-hand mode, while a computer's white is put down at once. Outside
 * 9 Ball the computer's spot is tried on the table itself: the white is moved first and tested
 * where it then lies.
 */
#include "rules/ball_in_hand.h"
#include "foundation/interaction_modes.h"

#include "foundation/random.h"
#include "foundation/vector_math.h"
#include "physics/cue_ball_placement.h"
#include "physics/physics_params.h"
#include "physics/table_in_play.h"
#include "physics/table_state.h"
#include "physics/physics_world.h"
#include "rules/ball_on.h"
#include "rules/cue_ball_paths.h"
#include "rules/opponent_calls.h"
#include "rules/referee_state.h"
#include "rules/rules_window.h"

namespace {

// The computer's white beside the D's centre, one radius behind the baulk
// line; another place in the D when that one will not do.
void PlaceComputersWhiteInD(PhysicsWorld& w) {
    TableState& table = w.table;
    const TableFrame& frame = w.inPlay.TableFrame;
    const float R = w.physics.BallRadius;
    BallRecord& white = table.Ball(1);
    // The step can overshoot the D: with DRadius 0.25 and Rnd() at 0.9 it is 0.075 + 0.18 = 0.255,
    // already past the arc.
    const float sideways = 0.3f * table.DRadius + Rnd() * 0.2f;
    Vec3 p = Vec3Add(table.BaulkPoint, Vec3Scale(frame.TableAxis, -R));
    p = Vec3Add(p, Vec3Scale(frame.SideAxis, sideways));
    p.z = R * 1.0001f;
    white.Position = p;
    white.OnTable = true;
    // On a short table the random step can carry the white past the D's arc.
    const float dx = p.x - table.BaulkPoint.x;
    const float dy = p.y - table.BaulkPoint.y;
    const bool outsideD = dx * dx + dy * dy > table.DRadius * table.DRadius;
    if (CueBallOverlaps() || BallInHandLineTest(w) || outsideD) PlaceCueBallInD(true);
}

}  // namespace

void SetupBallInHand(PhysicsWorld& w, RefereeState& ref) {
    TableState& table = w.table;
    if (ref.CurrentGame.OpponentIndex >= 1 && ref.CurrentPlayer != ref.IAmPlayer) return;
    if (table.NumBalls == 0) return;
    BallRecord& white = table.Ball(1);
    if (!white.Respot) return;

    white.RestingInPocket = false;
    if (!ref.Player(ref.CurrentPlayer).IsComputer) {
        ref.CueBallInHand = true;
        RulesUi().SetMousePointer(1);
        if (RulesUi().mode() != kWelcome) RulesUi().Setmode(kBallInHand, 0, true);
    } else {
        if (ref.CurrentGame.GameType == kNineBall) {
            Opponent().AutoPlaceCueBall();
        } else {
            PlaceComputersWhiteInD(w);
        }
        // Only the computer's white loses its flag here; a person's keeps it, as the placing is
        // still to come.
        white.Respot = false;
    }
    white.OnTable = true;
}

bool BallInHandLineTest(PhysicsWorld& w) {
    TableState& table = w.table;
    const float R = w.physics.BallRadius;
    const Vec3 from = table.Ball(1).Position;
    for (int16_t i = 2; i <= table.NumBalls; ++i) {
        if (IsBallOn(w, i) <= 0) continue;
        const Vec3& to = table.Ball(i).Position;
        // One open edge of one ball on is enough to keep the spot; with no ball on at all the
        // result is true.
        for (float side : {R, -R}) {
            if (PathIsClear(w, SideOffsetPoint(from, to, side), i, false, 2, table.NumBalls, -1))
                return false;
        }
    }
    return true;
}
