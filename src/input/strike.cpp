#include "input/strike.h"

#include <cmath>

#include "foundation/clock.h"
#include "foundation/error_trap.h"
#include "foundation/foundation_state.h"
#include "foundation/hive.h"
#include "foundation/translation.h"
#include "foundation/window_services.h"
#include "input/aim_window.h"
#include "physics/cue_pose.h"
#include "physics/cue_power.h"
#include "input/shot_control_state.h"
#include "physics/shot_record.h"
#include "input/update_cue.h"
#include "online/link/ball_positions.h"
#include "online/link/exit_program.h"
#include "online/link/link_state.h"
#include "physics/ball_queries.h"
#include "physics/ball_snapshots.h"
#include "physics/physics_params.h"
#include "physics/simulation_state.h"
#include "physics/table_state.h"
#include "rules/game_menus.h"
#include "rules/referee_state.h"
#include "rules/rules_link.h"
#include "rules/rules_window.h"

namespace {

constexpr int32_t kPickBall = 1;
constexpr int32_t kRunningShot = 22;
constexpr int32_t kOpponentPlaying = 110;
constexpr int16_t kHourglass = 11;
constexpr long kWarningNotice = 680;
// The shot clock restarts at each strike, seconds.
constexpr int32_t kShotClockSeconds = 90;
// Ids from here on are not stored in the setting "GameID".
constexpr int32_t kHighestStoredGameID = 2000000000;
// The physics hands the ball this many times the cue's speed.

// "SHOOT^" with the whole cue set-up; the vectors are cut in place to what
// the opponent receives.
QString ShootCommand() {
    CuePose& cue = Cue();
    const RefereeState& referee = Referee();
    const QString sep = QStringLiteral("^");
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
    int line = 0;
    try {
        AimWindow& window = AimHost();
        RefereeState& referee = Referee();
        line = 10;
        SetSpinFromChalkSpot();

        line = 20;
        const bool myTurn = referee.IAmPlayer == referee.CurrentPlayer;
        const double now = HighResClock();
        if (referee.LastShotTime != 0 && myTurn) {
            const double ms = std::floor((now - referee.LastShotTime) * 1000);
            window.SendNewsSocketData(QStringLiteral("ST^") + Link().myGUID + QStringLiteral("^") +
                                      QString::number(static_cast<qint64>(ms)) + QStringLiteral("^]"));
        }
        referee.LastShotTime = now;

        line = 30;
        if (referee.CurrentGame.OpponentIndex > 0) {
            if (!myTurn) {
                // Out of turn nothing leaves this machine and nothing moves.
                window.ReleaseCursor();
                ReportError(QStringLiteral("Shot refused: not your turn (116)"), false);
                Window().MyMsgBox(xlate(QStringLiteral("It's not your turn")), kWarningNotice,
                                  xlate(QStringLiteral("Attention")));
                window.Setmode(kOpponentPlaying, 1, true);
                return;
            }
            line = 40;
            SendBallPositions();
            line = 50;
            GameLink().QGameData(ShootCommand());
            window.CQTimer_Timer();
            window.SetMousePointer(kHourglass);
        }

        line = 60;
        window.ReleaseCursor();

        line = 70;
        if (referee.GameID != 0 && referee.Breakshot && !InternetConnected()) {
            Window().MyMsgBox(xlate(QStringLiteral("Please check your Internet connection and retry the shot")), 0,
                              xlate(QStringLiteral("Internet Required")));
            if (referee.CurrentPlayer == 1) window.Setmode(kPickBall, 0, true);
            return;
        }

        line = 80;
        window.Setmode(kRunningShot, 0, true);
        line = 90;
        whack();
        line = 100;
        SaveBallsToFile(0);
    } catch (...) {
        const ProgramError e = AsProgramError(std::current_exception());
        ReportError(e.Description() + QStringLiteral(" in shoot at ") + QString::number(line), true);
    }
}

void whack() {
    int line = 0;
    try {
        AimWindow& window = AimHost();
        RefereeState& referee = Referee();
        SimulationState& sim = Simulation();
        ShotControlState& sc = ShotControl();
        TableState& table = Table();
        const PhysicsParams& physics = Physics();

        line = 10;
        referee.Shooter = referee.CurrentPlayer;
        if (referee.CurrentGame.GameType == kNineBall) referee.Player(referee.CurrentPlayer).BallOn = 1;

        line = 20;
        sc.CueSideClear = false;
        referee.ShotClock = kShotClockSeconds;
        window.StartShotClock();

        line = 30;
        referee.CueBallInHand = false;
        referee.ShotPoints = 0;
        referee.ShotFouled = false;
        referee.WrongBallStruck = false;
        referee.MiscueCalled = false;
        // A miss belongs to the shot that made it: the next foul is judged afresh.
        referee.MissFlag = false;
        referee.worstfoul = 0;
        referee.FirstBallHit = 0;
        referee.RedPotted = false;
        sim.CueHasStruck = false;
        sim.CueCushionCount = 0;
        sim.ObjectCushionCount = 0;
        referee.PottedCount = 0;
        referee.PottedBalls.assign(1, 0);
        ClearBallShotFlags();

        line = 60;
        // The replay starts from this file and strikes through here again:
        // saved before the measurement below, it measures the same pose and
        // reads back the same spin, to the last bit.
        if (!window.ActionReplay()) {
            RulesUi().saveState(Shared().temppath + QStringLiteral("ar.dat"));
            if (!GameLink().Spectating()) {
                line = 65;
                const int32_t id = referee.GameID;
                if (id != 0 && referee.NumPlayers >= 2 && referee.Player(2).IsComputer)
                    GameLink().SendGameState(id, Shared().temppath + QStringLiteral("ar.dat"));
                if (id != 0 && id < kHighestStoredGameID &&
                    Hive().GetValue(QStringLiteral("GameID"), QStringLiteral("0")).trimmed() == QStringLiteral("0"))
                    Hive().SetValue(QStringLiteral("GameID"), QString::number(id));
            }
        }

        line = 40;
        {
            // Measured, not moved: the chalk spot and the side check follow
            // the pose as it stands.
            const CuePose kept = Cue();
            updatecue(false);
            Cue() = kept;
        }

        line = 50;
        SetSpinFromChalkSpot();
        StopAllBalls();

        line = 70;
        if (referee.Breakshot) {
            SetMenusFromGameType(referee.CurrentGame.GameType, 0);
            RulesUi().SetMenuEnabled(QStringLiteral("PassBreak"), false);
        }

        line = 80;
        sim.EarliestFraction = 2;
        sim.RemainingFraction = 1;

        line = 90;
        BallRecord& ball = table.Ball(physics.SelectedCueBall);
        ball.Contacts[1].CueContact = true;
        ball.Supported = false;
        sc.CameraBallPosition = ball.Position;
        referee.WrongBallStruck = false;

        line = 100;
        CuePose& cue = Cue();
        const Vec3 v = Vec3Sub(ball.Position, cue.RefPoint);
        const float f = DrawFraction(ball.Position, cue.RefPoint, physics.BallRadius, sc.FullDraw);
        cue.CueVelocity = CueVelocityOfDraw(v, f, physics.Maxd);
        cue.CueStopped = false;
        cue.CueContact = false;

        line = 110;
        window.ResetCounters();
        window.ResetTrails();
    } catch (...) {
        const ProgramError e = AsProgramError(std::current_exception());
        ReportError(e.Description() + QStringLiteral(" in whack at ") + QString::number(line) +
                        QStringLiteral(" CB:") + QString::number(Physics().SelectedCueBall),
                    true);
    }
}
