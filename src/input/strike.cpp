/*
 * Carries a player's stroke from the click to the simulation. Shoot fixes the spin, reports the
 * time since the last stroke, and on line refuses a stroke out of turn or sends the table and the
 * cue to the opponent before striking. The shared cue pose is both what is sent and what is
 * struck, so the sending has to come first.
 */
#include "input/strike.h"
#include "foundation/interaction_modes.h"
#include "rules/shot_runner.h"

#include <cmath>

#include "foundation/clock.h"
#include "foundation/error_trap.h"
#include "foundation/foundation_state.h"
#include "foundation/hive.h"
#include "foundation/translation.h"
#include "foundation/window_services.h"
#include "input/pointer_window.h"
#include "input/mode_changes.h"
#include "physics/cue_pose.h"
#include "physics/cue_power.h"
#include "rules/shot_control_state.h"
#include "physics/shot_record.h"
#include "rules/update_cue.h"
#include "online/link/ball_positions.h"
#include "online/link/exit_program.h"
#include "online/link/link_dispatch.h"
#include "online/link/link_state.h"
#include "physics/ball_queries.h"
#include "physics/physics_params.h"
#include "physics/simulation_state.h"
#include "physics/table_state.h"
#include "physics/physics_world.h"
#include "rules/game_menus.h"
#include "rules/referee_state.h"
#include "rules/strike_window.h"
#include "rules/rules_link.h"
#include "rules/rules_window.h"

namespace {

constexpr int16_t kHourglass = 11;
constexpr long kWarningNotice = 680;

// "SHOOT^" with the whole cue set-up; the vectors are cut in place to what
// the opponent receives.
QString ShootCommand() {
    // A reference, not a copy: the cutting reaches the shared pose, so the local strike starts
    // from the same figures the opponent gets.
    CuePose& cue = Cue();
    const RefereeState& referee = Referee();
    const QString sep = QStringLiteral("^");
    // With cue ball 1, nominated ball 4 and power 60 the text is SHOOT^1^ref^spin^4^60^tip^butt],
    // the bracket closing the command in place of a last separator.
    QString l = QStringLiteral("SHOOT^") + QString::number(Physics().SelectedCueBall) + sep;
    l += Vec3ToText(cue.RefPoint) + sep;
    l += Vec2ToText(cue.Spin) + sep;
    l += QString::number(referee.NominatedBall) + sep;
    l += QString::number(Shot().PowerPercent) + sep;
    l += Vec3ToText(cue.Tip) + sep;
    l += Vec3ToText(cue.Butt) + QStringLiteral("]");
    return l;
}

}  // namespace

void Shoot() {
    // Raised ahead of each step, so the report in the catch names the step that failed.
    int line = 0;
    try {
        PointerWindow& pointer = WindowUnderPointer();
        RefereeState& referee = Referee();
        line = 10;
        SetSpinFromChalkSpot(Live());

        line = 20;
        const bool myTurn = referee.IAmPlayer == referee.CurrentPlayer;
        const double now = HighResClock();
        // Zero means there is no earlier stroke to measure from. With the last at 12.0 s and now
        // 15.2504 s, the news server gets 3250 ms.
        if (referee.LastShotTime != 0 && myTurn) {
            const double ms = std::floor((now - referee.LastShotTime) * 1000);
            StrikeHost().SendNewsSocketData(QStringLiteral("ST^") + Link().myGUID + QStringLiteral("^") +
                                      QString::number(static_cast<qint64>(ms)) + QStringLiteral("^]"));
        }
        referee.LastShotTime = now;

        line = 30;
        if (referee.CurrentGame.OpponentIndex > 0) {
            if (!myTurn) {
                // Out of turn nothing leaves this machine and nothing moves.
                pointer.ReleaseCursor();
                ReportError(QStringLiteral("Shot refused: not your turn (116)"), false);
                Window().MyMsgBox(xlate(QStringLiteral("It's not your turn")), kWarningNotice,
                                  xlate(QStringLiteral("Attention")));
                ModeChange().Setmode(kOpponentPlaying, 1, true);
                return;
            }
            line = 40;
            // The positions go ahead of the stroke that is to be played on them.
            SendBallPositions();
            line = 50;
            GameLink().QGameData(ShootCommand());
            // Runs the timer's pass by hand, so the queued stroke leaves now and not at the next
            // tick.
            CQTimer_Timer();
            pointer.SetMousePointer(kHourglass);
        }

        line = 60;
        pointer.ReleaseCursor();

        line = 70;
        // Asked at the break of a game with a nonzero GameID; later strokes skip the connection
        // test.
        if (referee.GameID != 0 && referee.Breakshot && !InternetConnected()) {
            Window().MyMsgBox(xlate(QStringLiteral("Please check your Internet connection and retry the shot")), 0,
                              xlate(QStringLiteral("Internet Required")));
            if (referee.CurrentPlayer == 1) ModeChange().Setmode(kPickCueBall, 0, true);
            return;
        }

        line = 80;
        ModeChange().Setmode(kRunningShot, 0, true);
        line = 90;
        StrikeKeepingTable();
    } catch (...) {
        const ProgramError e = AsProgramError(std::current_exception());
        ReportError(e.Description() + QStringLiteral(" in shoot at ") + QString::number(line), true);
    }
}
