/*
 * Strikes the cue ball, advances the simulation tick by tick and ends the shot at rest. whack
 * clears the last shot's record, saves the state, measures the cue and only then gives it its
 * velocity; the ticks carry the shot on from there. RunningShotFrameStep makes one step per frame
 * and also ends the shot, while RunShotToRest only ticks and leaves the ending to its caller. Both
 * take ShotAtRest as the sign to stop.
 */
#include "rules/shot_runner.h"

#include "foundation/interaction_modes.h"
#include "foundation/error_trap.h"
#include "foundation/foundation_state.h"
#include "foundation/hive.h"
#include "foundation/log.h"
#include "physics/ball_queries.h"
#include "physics/ball_snapshots.h"
#include "physics/cue_pose.h"
#include "physics/cue_power.h"
#include "physics/physics_params.h"
#include "physics/simulation_state.h"
#include "physics/simulation_tick.h"
#include "physics/table_state.h"
#include "physics/physics_world.h"
#include "platform/system/program_error.h"
#include "foundation/translation.h"
#include "foundation/window_services.h"
#include "rules/after_shot.h"
#include "rules/cushion_rules.h"
#include "rules/game_menus.h"
#include "rules/loop_state.h"
#include "rules/referee_state.h"
#include "rules/rules_link.h"
#include "rules/rules_window.h"
#include "rules/shot_control_state.h"
#include "rules/strike_window.h"
#include "rules/update_cue.h"

namespace {

// The shot clock restarts at each strike, seconds.
constexpr int32_t kShotClockSeconds = 90;
// Ids from here on are not stored in the setting "GameID".
constexpr int32_t kHighestStoredGameID = 2000000000;
}  // namespace

QString RetakeSnapshot() { return Shared().temppath + QStringLiteral("retake.dat"); }

void whack(PhysicsWorld& w, RefereeState& referee) {
    // Marks the step for the fault report. The values do not rise in order: 40 and 50 come after
    // 60 and 65, so a report of 40 means the snapshot step was already passed.
    int line = 0;
    try {
        StrikeWindow& window = StrikeHost();
        SimulationState& sim = w.simulation;
        ShotControlState& sc = ShotControl();
        TableState& table = w.table;
        const PhysicsParams& physics = w.physics;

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
        ClearBallShotFlags(table);

        line = 60;
        // The replay starts from this file and strikes through here again:
        // saved before the measurement below, it measures the same pose and
        // reads back the same spin, to the last bit.
        if (!Loop().ActionReplay) {
            RulesUi().saveState(Shared().temppath + QStringLiteral("ar.dat"));
            if (!referee.Player(referee.CurrentPlayer).IsComputer) RulesUi().saveState(RetakeSnapshot());
            if (!GameLink().Spectating()) {
                line = 65;
                const int32_t id = referee.GameID;
                if (id != 0 && referee.NumPlayers >= 2 && referee.Player(2).IsComputer)
                    GameLink().SendGameState(id, Shared().temppath + QStringLiteral("ar.dat"));
                // An id already in the setting stays: only "0" or a missing value is replaced, so
                // later strikes of the same game do not write it again.
                if (id != 0 && id < kHighestStoredGameID &&
                    Hive().GetValue(QStringLiteral("GameID"), QStringLiteral("0")).trimmed() == QStringLiteral("0"))
                    Hive().SetValue(QStringLiteral("GameID"), QString::number(id));
            }
        }

        line = 40;
        {
            // Measured, not moved: the chalk spot and the side check follow
            // the pose as it stands.
            const CuePose kept = w.cue;
            updatecue(w, false);
            w.cue = kept;
        }

        line = 50;
        // Has to follow the measurement, which brings the chalk spot up to date with the pose.
        SetSpinFromChalkSpot(w);
        StopAllBalls(w);

        line = 70;
        if (referee.Breakshot) {
            SetMenusFromGameType(referee, referee.CurrentGame.GameType, 0);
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
        CuePose& cue = w.cue;
        const Vec3 v = Vec3Sub(ball.Position, cue.RefPoint);
        // The share of a full draw, counted from the ball's surface and not its centre: with
        // FullDraw at 0.12 m, a reference point 0.06 m clear of the surface gives 0.5.
        const float f = DrawFraction(ball.Position, cue.RefPoint, physics.BallRadius, sc.FullDraw);
        cue.CueVelocity = CueVelocityOfDraw(v, f, physics.Maxd);
        // StopAllBalls has just run, so a cue still marked as stopped would make ShotAtRest true
        // at once and the shot would end before its first tick.
        cue.CueStopped = false;
        cue.CueContact = false;

        line = 110;
        window.ResetCounters();
        window.ResetTrails();
    } catch (...) {
        // The fault is reported here and not passed on, so StrikeKeepingTable goes on to save the
        // table even after one.
        const ProgramError e = AsProgramError(std::current_exception());
        ReportError(e.Description() + QStringLiteral(" in whack at ") + QString::number(line) +
                        QStringLiteral(" CB:") + QString::number(w.physics.SelectedCueBall),
                    true);
    }
}

void StrikeKeepingTable() {
    whack(Live(), Referee());
    SaveBallsToFile(0);
}

void EndShotAtRest(PhysicsWorld& w, RefereeState& referee) {
    CuePose& cue = w.cue;
    cue.CueFading = false;
    StopAllBalls(w);
    cue.CueVisible = false;
    cue.CueFade = 1.0f;
    // The pose was kept for cancelling the swing; once the shot has been played it must not be put
    // back.
    ShotControl().WhitePoseSaved = false;
    cue.Spin = Vec2{0, 0};
    AfterShot(w, referee);
}

bool ShotAtRest(const PhysicsWorld& w) { return !BallsMoving(w.table) && w.cue.CueStopped; }

int32_t StepShot(PhysicsWorld& w) { return cycle(w); }

bool RunShotToRest(PhysicsWorld& w, int32_t maxTicks) {
    // Rest is tested before each tick and not after the last one: with maxTicks 3, a shot that
    // comes to rest in the third tick still returns false. With maxTicks 0 no test is made and the
    // result is false.
    for (int32_t tick = 0; tick < maxTicks; ++tick) {
        if (ShotAtRest(w)) return true;
        StepShot(w);
    }
    return false;
}

void EndOfShotFoulsAtRest(PhysicsWorld& w, RefereeState& referee) {
    if (!ShotAtRest(w)) return;
    EndOfShotFouls(w, referee);
}

void RunningShotFrameStep(PhysicsWorld& w, RefereeState& referee, bool DontCycle) {
    LoopState& loop = Loop();
    if (ShotAtRest(w)) {
        EndShotAtRest(w, referee);
        if (loop.ActionReplay && !loop.PausedGame) {
            // Set before the message and tested above, so later frames of the resting replay do
            // not show it again.
            loop.PausedGame = true;
            Window().MyMsgBox(xlate(QStringLiteral("Replay complete - Press 'Esc' to return to the game ")), 627,
                              QString());
            RulesUi().Setmode(kReplayComplete, 0, true);
        }
    }
    // Reads the pause flag after the block above, so a replay that has just ended gets no further
    // tick in this frame. A normal shot that has just ended still gets one unless DontCycle is
    // set.
    if (DontCycle || loop.PausedGame)
        Window().DoEvents();
    else
        StepShot(w);
}
