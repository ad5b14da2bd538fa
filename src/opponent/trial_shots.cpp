#include "opponent/trial_shots.h"

#include <algorithm>

#include "foundation/log.h"
#include "foundation/vector_math.h"
#include "foundation/window_services.h"
#include "physics/cue_pose.h"
#include "physics/cue_power.h"
#include "rules/shot_control_state.h"
#include "physics/shot_record.h"
#include "rules/update_cue.h"
#include "opponent/computer_state.h"
#include "opponent/computer_window.h"
#include "physics/ball_queries.h"
#include "physics/physics_world.h"
#include "platform/system/program_error.h"
#include "rules/ball_on.h"
#include "rules/cue_ball_paths.h"
#include "rules/cushion_rules.h"
#include "rules/pack_development.h"
#include "rules/players.h"
#include "rules/referee_calls.h"
#include "rules/respotting.h"
#include "rules/shot_runner.h"

namespace {

constexpr int kLiftAttempts = 40;

// The ball on after a potting trial on world, as the referee would advance it.
void AdvanceBallOn(PhysicsWorld& world, const RefereeState& ref, PlayerRecord& player) {
    if (player.BallOn == kBallOnAnyColour) {
        player.BallOn = CountRedsOnTable(world) > 0 ? kBallOnAnyRed : static_cast<int16_t>(ref.NumReds + 2);
    } else if (player.BallOn == kBallOnAnyRed) {
        player.BallOn = kBallOnAnyColour;
    } else if (player.BallOn > ref.NumReds + 1 && player.BallOn < world.table.NumBalls) {
        player.BallOn = static_cast<int16_t>(player.BallOn + 1);
    }
}

std::function<void(const TrialRecord&)>& Watcher() {
    static std::function<void(const TrialRecord&)> watcher;
    return watcher;
}

QString StepError(const ProgramError& e, int step, const char* procedure) {
    return e.Description() + QStringLiteral(" at ") + QString::number(step) +
           QStringLiteral(" of ") + QLatin1String(procedure);
}

}  // namespace

void WatchTrials(std::function<void(const TrialRecord&)> watcher) { Watcher() = std::move(watcher); }

int32_t tryshot(const Vec3& aim, float power, int16_t maxCueCushions, int16_t maxObjectCushions,
                int16_t maxContacts, int16_t& canSee, int16_t& potValue, float tolerance,
                int16_t& packAfter, float& bestScore) {
    int step = 0;
    int32_t outcome = 0;
    TrialRecord record{aim, power, Cue().Spin, maxCueCushions, maxObjectCushions, maxContacts, tolerance};
    try {
        step = 1;
        ComputerState& computer = Computer();
        computer.TrialCounter = static_cast<int16_t>(computer.TrialCounter + 1);
        if (computer.TrialCounter == 5) {
            computer.TrialCounter = 0;
            ComputerUi().AddCommentary(QStringLiteral("."), false, true);
        } else {
            ComputerUi().AddCommentary(QString(), false, true);
        }

        step = 2;
        potValue = 0;
        power = std::clamp(power, 0.003f, 1.0f);

        step = 4;
        // The trial runs on a copy of the world, judged by a copy of the
        // referee that the trial's world links: the live table, tick state
        // and referee stay as they are, and the copy's sounds go nowhere.
        // The trial's referee is kept for the searches to read; only the
        // cue's lifted pose is handed back to the live cue (the searches
        // keep it as their choice).
        PhysicsWorld& live = Live();
        PhysicsWorld trial = live;
        RefereeState& ref = computer.TrialReferee;
        ref = RefereeOf(live);
        RulesReferee judge(ref);
        trial.links.referee = &judge;
        TableState& table = trial.table;
        const PhysicsParams& physics = trial.physics;
        const float R = physics.BallRadius;
        const float full = ShotControl().FullDraw;
        CuePose& cue = trial.cue;
        const Vec3 white = table.Ball(1).Position;
        cue.RefPoint = Vec3Sub(white, Vec3Scale(aim, power * full + R));
        cue.RefPoint.z = R + 0.02f * full * power;

        step = 5;
        bool lifted = false;
        for (int attempt = 1; attempt <= kLiftAttempts; ++attempt) {
            updatecue(trial, false);
            if (trial.Shot().CueMeetsBall && trial.Shot().Cueable) {
                if (attempt > 1) cue.RefPoint.z += 0.001f;
                lifted = true;
                break;
            }
            cue.RefPoint.z += 0.002f;
            cue.RefPoint = Vec3Sub(cue.RefPoint, Vec3Scale(aim, 0.0025f * full));
        }
        if (!lifted) ReportError(QStringLiteral("Couldn't lift butt"), true);

        step = 6;
        SetSpinFromChalkSpot(trial);

        step = 7;
        const Vec3 d = Vec3Sub(table.Ball(1).Position, cue.RefPoint);
        const float p = DrawFraction(table.Ball(1).Position, cue.RefPoint, R, full);

        step = 8;
        cue.CueFading = false;
        cue.CueContact = false;
        cue.CueFade = 1;
        live.cue = cue;
        cue.CueVelocity = CueVelocityOfDraw(d, p, physics.Maxd);
        cue.CueStopped = false;
        SimulationState& sim = trial.simulation;
        sim.EarliestFraction = 2;
        sim.RemainingFraction = 1;
        sim.CueHasStruck = false;
        table.Ball(1).AtRest = true;
        table.Ball(1).Supported = false;
        ref.PottedCount = 0;

        step = 9;
        outcome = tryago(trial, maxCueCushions, maxObjectCushions, maxContacts);

        step = 10;
        // Judged with the cue as it was lifted, as the live one stands.
        cue = live.cue;
        const int32_t gameType = ref.CurrentGame.GameType;
        if (IsSnookerGame(gameType)) {
            step = 11;
            if (!ref.ShotFouled && outcome == 0) {
                PlayerRecord& player = ref.Player(ref.CurrentPlayer);
                if (ref.ShotPoints > 0) {
                    AdvanceBallOn(trial, ref, player);
                    packAfter = PackDeveloped(trial);
                } else if (player.BallOn == kBallOnAnyColour) {
                    player.BallOn = kBallOnAnyRed;
                }
                RespotColours(trial, true);
                canSee = CanHitBallOn(trial, potValue, tolerance, bestScore);
            }
        } else {
            step = 12;
            canSee = CanHitBallOn(trial, potValue, tolerance, bestScore);
        }

        step = 13;
        computer.TrialCueBallEnd = table.Ball(1).Position;
        if (gameType != kPool && gameType != kNineBall) computer.TrialPotDevelopment = PackDeveloped(trial);
        computer.TrialCueCushions = sim.CueCushionCount;
        computer.TrialObjectCushions = sim.ObjectCushionCount;

        step = 15;
        if (Watcher()) {
            record.outcome = outcome;
            record.fouled = ref.ShotFouled;
            record.shotPoints = ref.ShotPoints;
            record.canSee = canSee;
            record.potValue = potValue;
            record.cueCushions = computer.TrialCueCushions;
            Watcher()(record);
        }
        Window().DoEvents();
    } catch (...) {
        ReportError(StepError(AsProgramError(std::current_exception()), step, "tryshot"), false);
    }
    return outcome;
}

int32_t tryago(PhysicsWorld& w, int16_t maxCueCushions, int16_t maxObjectCushions, int16_t maxContacts) {
    int step = 0;
    int32_t outcome = 0;
    try {
        step = 1;
        SimulationState& sim = w.simulation;
        RefereeState& ref = RefereeOf(w);
        sim.CueCushionCount = 0;
        sim.ObjectCushionCount = 0;
        ref.ContactCount = 0;
        ref.ShotPoints = 0;
        ref.worstfoul = 0;
        ref.FirstBallHit = 0;
        ref.RedPotted = false;
        ref.ShotFouled = false;
        ref.MiscueCalled = false;
        // The trial is judged with no nomination; the live one is never
        // told to the opponent.
        ref.NominatedBall = 0;
        ref.MissFlag = false;
        // Piled up, earlier trials' pots would excuse this one from the cushion rules.
        ref.PottedCount = 0;
        ref.PottedBalls.assign(1, 0);
        ClearBallShotFlags(w.table);

        step = 2;
        const int32_t cap = Computer().TrialCapSeconds * w.physics.CyclesPerSecond;
        int32_t& tick = Computer().TrialTicks;
        for (tick = 0;; ++tick) {
            if (tick >= cap) {
                outcome = 4;
                ref.ShotFouled = true;
                ref.worstfoul = std::max<int16_t>(ref.worstfoul, 4);
                if (!Computer().TrialCapLogged) {
                    Computer().TrialCapLogged = true;
                    WriteLog(QStringLiteral("A trial shot was cut short after %1 s of play")
                                 .arg(Computer().TrialCapSeconds));
                }
                break;
            }
            outcome = StepShot(w);
            if (ShotAtRest(w)) break;
            if (sim.ObjectCushionCount > maxObjectCushions) {
                if (ref.Breakshot) continue;
                outcome = 3;
                break;
            } else if (sim.CueCushionCount > maxCueCushions) {
                outcome = 2;
                break;
            } else if (ref.ContactCount > 2 * maxContacts) {
                if (ref.Breakshot) continue;
                outcome = 4;
                break;
            } else if (outcome == 22) {
                break;
            }
            if (ref.gameover || ref.ShotFouled) break;
        }

        step = 3;
        if (!ref.ShotFouled) {
            CheckCushionRules(w);
            if (ref.ShotFouled) outcome = 9;
        }

        step = 4;
        if (ref.FirstBallHit == 0) {
            outcome = 1;
            ref.ShotFouled = true;
            ref.worstfoul = std::max<int16_t>(ref.worstfoul, 4);
        }
    } catch (...) {
        ReportError(StepError(AsProgramError(std::current_exception()), step, "tryago"), true);
    }
    return outcome;
}

bool ProbeBallPaths() {
    TableState& table = Table();
    const float R = Physics().BallRadius;
    const Vec3 white = table.Ball(1).Position;
    for (int b = 2; b <= table.NumBalls; ++b) {
        const auto ball = static_cast<int16_t>(b);
        if (IsBallOn(Live(), ball) != 1) continue;
        const Vec3 target = table.Ball(b).Position;
        if (PathIsClear(Live(), SideOffsetPoint(white, target, 1.9f * R), ball, true, 2, 0, -1) ||
            PathIsClear(Live(), SideOffsetPoint(white, target, -1.9f * R), ball, true, 2, 0, -1))
            return true;
    }
    return false;
}
