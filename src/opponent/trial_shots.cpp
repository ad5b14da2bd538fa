/*
 * Plays trial shots on copies of the table and hands their results to the computer's search.
 * TakeTrialStart copies the live state, PlayTrial lifts the cue and strikes in a private world,
 * tryago runs the ticks and judges, and TakeTrial writes the outcome back to the live cue and
 * records. TrialsAhead lets pool threads play a known list of asks early, while tryshot collects
 * them in the order asked. Playing and handing on are kept apart because pool threads must not
 * touch live state. If an ask was not foreseen, tryshot plays it at once from a fresh copy.
 */
#include "opponent/trial_shots.h"

#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "foundation/log.h"
#include "foundation/profiler.h"
#include "foundation/vector_math.h"
#include "foundation/window_services.h"
#include "opponent/computer_state.h"
#include "opponent/computer_window.h"
#include "physics/ball_queries.h"
#include "physics/cue_pose.h"
#include "physics/cue_power.h"
#include "physics/physics_world.h"
#include "physics/shot_record.h"
#include "platform/system/program_error.h"
#include "rules/ball_on.h"
#include "rules/cue_ball_paths.h"
#include "rules/cushion_rules.h"
#include "rules/pack_development.h"
#include "rules/players.h"
#include "rules/referee_calls.h"
#include "rules/respotting.h"
#include "rules/shot_control_state.h"
#include "rules/shot_runner.h"
#include "rules/update_cue.h"

namespace {

// Over all the attempts the butt rises by 0.08 and moves back by a tenth of the full draw.
constexpr int kLiftAttempts = 40;

// The trials played ahead that tryshot looks in first; nullptr none.
TrialsAhead* g_ahead = nullptr;

// The ball on after a potting trial on world, as the referee would advance it.
void AdvanceBallOn(PhysicsWorld& world, const RefereeState& ref, PlayerRecord& player) {
    // With 15 reds, the colour after the last red leads to ball 17, the yellow. From there each
    // pot moves on by one until the last ball, which stays on.
    if (player.BallOn == kBallOnAnyColour) {
        player.BallOn = CountRedsOnTable(world, ref) > 0 ? kBallOnAnyRed : static_cast<int16_t>(ref.NumReds + 2);
    } else if (player.BallOn == kBallOnAnyRed) {
        player.BallOn = kBallOnAnyColour;
    } else if (player.BallOn > ref.NumReds + 1 && player.BallOn < world.table.NumBalls) {
        player.BallOn = static_cast<int16_t>(player.BallOn + 1);
    }
}

// Built at first use. While the function is empty, TakeTrial makes no record.
std::function<void(const TrialRecord&)>& Watcher() {
    static std::function<void(const TrialRecord&)> watcher;
    return watcher;
}

// The step is the last one set before the throw, so the text ends like "at 5 of tryshot" and shows
// how far the method got.
QString StepError(const ProgramError& e, int step, const char* procedure) {
    return e.Description() + QStringLiteral(" at ") + QString::number(step) + QStringLiteral(" of ") +
           QLatin1String(procedure);
}

}  // namespace

void WatchTrials(std::function<void(const TrialRecord&)> watcher) { Watcher() = std::move(watcher); }

// Compares exact bits, so an ask must be computed the same way both times; even 0 and -0 differ.
// Going field by field keeps padding bytes out of the comparison.
bool TrialAsk::operator==(const TrialAsk& o) const {
    return std::memcmp(&aim, &o.aim, sizeof aim) == 0 && std::memcmp(&power, &o.power, sizeof power) == 0 &&
           std::memcmp(&spin, &o.spin, sizeof spin) == 0 && maxCueCushions == o.maxCueCushions &&
           maxObjectCushions == o.maxObjectCushions && maxContacts == o.maxContacts &&
           std::memcmp(&tolerance, &o.tolerance, sizeof tolerance) == 0 && targetBall == o.targetBall;
}

// Everything a trial reads is copied here by value, so players on other threads need not look at
// the live game. The copied world's links are replaced in PlayTrial before it ticks.
TrialStart TakeTrialStart() {
    TrialStart start;
    PhysicsWorld& live = Live();
    start.world = live;
    start.referee = RefereeOf(live);
    start.shot = Shot();
    start.control = ShotControl();
    // The cap is counted in ticks of play, not clock time: 10 seconds at 200 cycles a second would
    // be 2000 ticks.
    start.capTicks = Computer().TrialCapSeconds * live.physics.CyclesPerSecond;
    const TickWindow& window = live.Window();
    start.mode = window.mode();
    start.paused = window.PausedGame();
    start.trails = window.BallTrailsChecked();
    start.inComputerGo = live.Opponent().InComputerGo();
    start.settings = live.Settings();
    return start;
}

namespace {

// The main window as a trial's tick sees it: as it stood at the start. A
// trial's world reaches no outlet, so it never extends the trails.
class TrialWindow final : public TickWindow {
public:
    // Keeps a reference, so the start must outlive the window.
    explicit TrialWindow(const TrialStart& start) : start_(start) {}
    int32_t mode() const override { return start_.mode; }
    bool PausedGame() const override { return start_.paused; }
    bool BallTrailsChecked() const override { return start_.trails; }
    void ExtendTrails() override {}

private:
    const TrialStart& start_;
};

// The computer as a trial's tick sees it: its turn as at the start, the
// pack's development as the trial's referee holds it. The white is placed
// in hand on the live table only, never in a trial: nothing is rejected.
class TrialOpponent final : public OpponentLink {
public:
    // The referee is the trial's own, held by reference, so packDevelopment follows what changes
    // while the trial runs.
    TrialOpponent(const TrialStart& start, const RefereeState& referee) : start_(start), referee_(referee) {}
    bool InComputerGo() const override { return start_.inComputerGo; }
    bool BallInHandLineTest() override { return false; }
    int16_t packDevelopment() const override { return referee_.packDevelopment; }

private:
    const TrialStart& start_;
    const RefereeState& referee_;
};

}  // namespace

// Sets a flag in the result as each part is reached (judging, measured, handedBack, played and so
// on). If something throws midway, TakeTrial hands on just the parts that were flagged.
TrialEnd PlayTrial(const TrialStart& start, const TrialAsk& ask) {
    TrialEnd end;
    // From here until Release the reports are gathered with the trial, and TakeTrial replays them
    // when the trial is handed on.
    end.reports.Start();
    int step = 0;
    try {
        step = 2;
        end.potValue = 0;
        const float power = std::clamp(ask.power, 0.003f, 1.0f);

        step = 4;
        // The trial runs on a copy of the world, judged by a copy of the
        // referee that the trial's world links, its cue measured into a copy
        // of the chalk-spot record and the shot control: the live table,
        // tick state, referee and controls stay as they are, and the copy's
        // sounds go nowhere.
        PhysicsWorld trial = start.world;
        // An alias of the result's referee, so whatever the rules write during play is already in
        // the result.
        RefereeState& ref = end.referee;
        ref = start.referee;
        if (ask.targetBall >= 0) {
            ref.TrialTargetBall = ask.targetBall;
            ref.TrialStrayPot = false;
        }
        end.judging = true;
        RulesReferee judge(ref);
        ShotRecord& shot = end.shot;
        ShotControlState& control = end.control;
        shot = start.shot;
        control = start.control;
        // These links point at locals and at the result, so the trial's world must not outlive
        // this call. They must be set before updatecue and the first tick, which would otherwise
        // work through the copied links.
        trial.links.referee = &judge;
        trial.links.shot = &shot;
        TrialWindow window(start);
        TrialOpponent opponent(start, ref);
        trial.links.window = &window;
        trial.links.opponent = &opponent;
        trial.links.settings = &start.settings;
        TableState& table = trial.table;
        const PhysicsParams& physics = trial.physics;
        const float R = physics.BallRadius;
        const float full = control.FullDraw;
        CuePose& cue = trial.cue;
        cue.Spin = ask.spin;
        const Vec3 white = table.Ball(1).Position;
        // Places the cue behind the white against the aim: at power 0.5, half the full draw plus a
        // ball radius away. The height then starts 0.01 of the full draw above the radius.
        cue.RefPoint = Vec3Sub(white, Vec3Scale(ask.aim, power * full + R));
        cue.RefPoint.z = R + 0.02f * full * power;

        step = 5;
        bool lifted = false;
        end.measured = true;
        // Each failed attempt raises the butt and draws it back a little before measuring again. A
        // success after the first attempt adds another 0.001 of height, which is not measured
        // again.
        for (int attempt = 1; attempt <= kLiftAttempts; ++attempt) {
            updatecue(trial, false, control);
            if (shot.CueMeetsBall && shot.Cueable) {
                if (attempt > 1) cue.RefPoint.z += 0.001f;
                lifted = true;
                break;
            }
            cue.RefPoint.z += 0.002f;
            cue.RefPoint = Vec3Sub(cue.RefPoint, Vec3Scale(ask.aim, 0.0025f * full));
        }
        if (!lifted) ReportError(QStringLiteral("Couldn't lift butt"), true);

        step = 6;
        // Reads the spin back off the lifted cue, so the pose handed back may carry a different
        // spin from the one asked for.
        SetSpinFromChalkSpot(trial);

        step = 7;
        const Vec3 d = Vec3Sub(table.Ball(1).Position, cue.RefPoint);
        // Measured again because lifting moved the cue: the strike uses this draw, not the power
        // asked for.
        const float p = DrawFraction(table.Ball(1).Position, cue.RefPoint, R, full);

        step = 8;
        cue.CueFading = false;
        cue.CueContact = false;
        cue.CueFade = 1;
        // Saved before the velocity is set, so the caller gets the lifted cue at rest. It is also
        // put back after play for the read-out.
        end.cue = cue;
        end.handedBack = true;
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
        bool cutShort = false;
        end.played = true;
        end.outcome = tryago(trial, ask.maxCueCushions, ask.maxObjectCushions, ask.maxContacts, start.capTicks,
                             end.ticks, cutShort);
        // Remembers how many reports came before this point, so that the log line about the cap
        // can go in at the right place.
        if (cutShort) end.cutShortAt = end.reports.Size();

        step = 10;
        // Judged with the cue as it was lifted, as the live one stands.
        cue = end.cue;
        const int32_t gameType = ref.CurrentGame.GameType;
        // The first flag is set before the call and the second after it: if the look throws,
        // bestScore is still handed on but canSee is not.
        auto readOut = [&] {
            end.readOut = true;
            end.canSee = CanHitBallOn(trial, end.potValue, ask.tolerance, end.bestScore);
            end.seen = true;
        };
        end.snookerFamily = IsSnookerGame(gameType);
        if (end.snookerFamily) {
            step = 11;
            // After a foul or another outcome nothing is read out, and the caller's canSee,
            // packAfter and bestScore keep the values of an earlier trial.
            if (!ref.ShotFouled && end.outcome == 0) {
                PlayerRecord& player = ref.Player(ref.CurrentPlayer);
                // After a pot the view is judged for the same player's next ball. Without one it
                // is the opponent's view, so a missed colour turns into any red.
                if (ref.ShotPoints > 0) {
                    AdvanceBallOn(trial, ref, player);
                    // Measured before the colours go back on their spots.
                    end.packAfter = PackDeveloped(trial);
                    end.packed = true;
                } else if (player.BallOn == kBallOnAnyColour) {
                    player.BallOn = kBallOnAnyRed;
                }
                // Must come before the look, since a respotted colour can block a path or be the
                // next ball on.
                RespotColours(trial, true);
                readOut();
            }
        } else {
            step = 12;
            readOut();
        }

        step = 13;
        end.cueBallEnd = table.Ball(1).Position;
        if (gameType != kPool && gameType != kNineBall) end.potDevelopment = PackDeveloped(trial);
        end.cueCushions = sim.CueCushionCount;
        end.objectCushions = sim.ObjectCushionCount;
        end.finished = true;
    } catch (...) {
        // The failure is reported and the partly filled result is still returned.
        ReportError(StepError(AsProgramError(std::current_exception()), step, "tryshot"), false);
    }
    end.reports.Release();
    return end;
}

namespace {

// Hands a played trial on as the game's thread would have seen it played
// there: the commentary's tick, the trial's reports, the live cue, the
// computer's record of the last trial, the watcher and the pending events.
int32_t TakeTrial(const TrialAsk& ask, const TrialEnd& end, int16_t& canSee, int16_t& potValue, int16_t& packAfter,
                  float& bestScore) {
    // Works on live state, so it belongs on the game's thread. The order below follows that of a
    // trial played there.
    ComputerState& computer = Computer();
    computer.TrialCounter = static_cast<int16_t>(computer.TrialCounter + 1);
    // Every fifth trial adds a dot to the commentary as a sign of progress.
    if (computer.TrialCounter == 5) {
        computer.TrialCounter = 0;
        ComputerUi().AddCommentary(QStringLiteral("."), false, true);
    } else {
        ComputerUi().AddCommentary(QString(), false, true);
    }

    // Handed on without a flag, unlike canSee: a trial that was not read out gives 0 here.
    potValue = end.potValue;
    if (end.measured) {
        Shot() = end.shot;
        // Copies only the fields listed here, so the other live controls are not set back to their
        // state at the start.
        ShotControlState& sc = ShotControl();
        sc.DrawDistance = end.control.DrawDistance;
        sc.DrawFraction = end.control.DrawFraction;
        sc.CueSidePoint = end.control.CueSidePoint;
        sc.CueSideClear = end.control.CueSideClear;
        sc.LastSpinSent = end.control.LastSpinSent;
        sc.LastRefPointSent = end.control.LastRefPointSent;
        sc.LastBallSent = end.control.LastBallSent;
    }
    if (end.judging) computer.TrialReferee = end.referee;
    if (end.handedBack) Live().cue = end.cue;
    if (end.played) computer.TrialTicks = end.ticks;
    // The largest size_t stands for a trial that ran its course. Otherwise the reports are split
    // at the cut, with the log line between them, written once until TrialCapLogged is cleared.
    if (end.cutShortAt == static_cast<size_t>(-1)) {
        end.reports.Replay();
    } else {
        end.reports.Replay(0, end.cutShortAt);
        if (!computer.TrialCapLogged) {
            computer.TrialCapLogged = true;
            WriteLog(QStringLiteral("A trial shot was cut short after %1 s of play").arg(computer.TrialCapSeconds));
        }
        end.reports.Replay(end.cutShortAt, end.reports.Size());
    }
    if (end.readOut) bestScore = end.bestScore;
    if (end.seen) canSee = end.canSee;
    if (end.packed) packAfter = end.packAfter;
    // A trial that threw leaves the last trial's end position and cushion counts in place, and
    // neither calls the watcher nor runs events.
    if (!end.finished) return end.outcome;

    computer.TrialCueBallEnd = end.cueBallEnd;
    if (end.snookerFamily) computer.TrialPotDevelopment = end.potDevelopment;
    computer.TrialCueCushions = end.cueCushions;
    computer.TrialObjectCushions = end.objectCushions;
    if (Watcher()) {
        TrialRecord record{ask.aim,         ask.power,    ask.spin, ask.maxCueCushions, ask.maxObjectCushions,
                           ask.maxContacts, ask.tolerance};
        record.outcome = end.outcome;
        record.fouled = end.referee.ShotFouled;
        record.shotPoints = end.referee.ShotPoints;
        // The caller's carried value, which is an earlier trial's when this one was not read out.
        record.canSee = canSee;
        record.potValue = potValue;
        record.cueCushions = computer.TrialCueCushions;
        Watcher()(record);
    }
    // Pending events run here, so the turn may be stopped between trials; PotStage::TryPower
    // checks for that after each call.
    Window().DoEvents();
    return end.outcome;
}

}  // namespace

// Live state is copied only when no trial played ahead matches the ask.
int32_t tryshot(const TrialAsk& ask, int16_t& canSee, int16_t& potValue, int16_t& packAfter, float& bestScore) {
    TrialEnd end;
    if (!g_ahead || !g_ahead->Take(ask, end)) end = PlayTrial(TakeTrialStart(), ask);
    return TakeTrial(ask, end, canSee, potValue, packAfter, bestScore);
}

int32_t tryshot(const Vec3& aim, float power, int16_t maxCueCushions, int16_t maxObjectCushions, int16_t maxContacts,
                int16_t& canSee, int16_t& potValue, float tolerance, int16_t& packAfter, float& bestScore) {
    // The spin is whatever the live cue holds, often what the last trial left there, so callers
    // set it first if it matters.
    const TrialAsk ask{aim, power, Cue().Spin, maxCueCushions, maxObjectCushions, maxContacts, tolerance};
    return tryshot(ask, canSee, potValue, packAfter, bestScore);
}

// Ticks until rest, a limit, a foul or the end of the game. Outcome 1 means no ball was hit, 2 and
// 3 too many cushions for the white or the other balls, 4 too many contacts or the tick cap, 9 a
// breach of the cushion rules; otherwise it is what StepShot returned.
int32_t tryago(PhysicsWorld& w, int16_t maxCueCushions, int16_t maxObjectCushions, int16_t maxContacts,
               int32_t capTicks, int32_t& tick, bool& cutShort) {
    int step = 0;
    int32_t outcome = 0;
    cutShort = false;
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
        for (tick = 0;; ++tick) {
            // Checked before the step, so at most capTicks steps are played. The cut counts as a
            // foul of at least 4 points.
            if (tick >= capTicks) {
                outcome = 4;
                ref.ShotFouled = true;
                ref.worstfoul = std::max<int16_t>(ref.worstfoul, 4);
                cutShort = true;
                break;
            }
            outcome = StepShot(w);
            // Comes before the limits: a shot that comes to rest on the tick that passes a limit
            // keeps StepShot's outcome.
            if (ShotAtRest(w)) break;
            if (sim.ObjectCushionCount > maxObjectCushions) {
                // On the break the limits on object cushions and contacts do not end the trial;
                // play goes straight to the next tick.
                if (ref.Breakshot) continue;
                outcome = 3;
                break;
            } else if (sim.CueCushionCount > maxCueCushions) {
                outcome = 2;
                // The limit is doubled: with maxContacts at 1, the third contact ends the trial.
                break;
            } else if (ref.ContactCount > 2 * maxContacts) {
                if (ref.Breakshot) continue;
                outcome = 4;
                break;
            } else if (outcome == 22) {
                break;
            }
            // A foul stops play but leaves StepShot's outcome, which may be 0. Callers therefore
            // test ShotFouled as well.
            if (ref.gameover || ref.ShotFouled) break;
        }

        step = 3;
        if (!ref.ShotFouled) {
            CheckCushionRules(w, ref);
            if (ref.ShotFouled) outcome = 9;
        }

        step = 4;
        // Tested last so that it replaces an earlier outcome: a white that ran over its cushion
        // limit without a contact ends as 1, not 2.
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

// Tries a line to each side of every ball on and stops at the first clear one. A white touches a
// ball when its line passes within two radii of the centre, so an offset of 1.9 is close to the
// thinnest contact.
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

namespace {

// 0 means as many threads as the machine suggests.
int g_trialThreads = 0;

QThreadPool& AheadPool() {
    static QThreadPool pool;
    return pool;
}

// The pool hands a batch over inside Qt, whose locks the thread sanitizer
// does not see. A lock that outlives every batch, held while one is made and
// filled and taken by each player before it looks at the batch, shows it
// the order (the batch's own lock is part of what is made).
std::mutex& HandOverLock() {
    static std::mutex lock;
    return lock;
}

}  // namespace

void SetTrialThreads(int threads) { g_trialThreads = std::max(0, threads); }

// At 1 no batch is made, and each trial is played when tryshot asks for it.
int TrialThreads() { return g_trialThreads > 0 ? g_trialThreads : std::max(1, QThread::idealThreadCount()); }

// What the players of the pool and the game's thread share: the asks, the
// start, and each trial's state and end under one lock.
struct TrialsAhead::Shared {
    // A player moves a trial from Waiting to Playing to Played. Take turns Waiting into Dropped
    // for those passed over or played by itself, so no trial is played twice.
    enum State : uint8_t { Waiting, Playing, Played, Dropped };
    std::vector<TrialAsk> asks;
    TrialStart start;
    std::vector<TrialEnd> ends;
    std::vector<State> states;
    size_t claimed = 0;  // the next trial a player takes up
    size_t taken = 0;    // trials before it are taken or dropped
    // Set before the jobs are queued, so it also counts players that have not started yet.
    int players = 0;     // players still running
    bool stopping = false;
    std::mutex lock;
    std::condition_variable changed;

    void Play() {
        { std::lock_guard<std::mutex> handedOver(HandOverLock()); }
        QuietProfile quiet;
        for (;;) {
            size_t i = 0;
            {
                std::unique_lock<std::mutex> hold(lock);
                while (claimed < asks.size() && (claimed < taken || states[claimed] != Waiting)) ++claimed;
                // The count drops and the signal goes out under the lock. The destructor cannot
                // delete this object until the lock is released, and the player must not use it
                // after that.
                if (stopping || claimed >= asks.size()) {
                    --players;
                    changed.notify_all();
                    return;
                }
                i = claimed++;
                states[i] = Playing;
            }
            // Played without the lock, so that other players can claim trials and Take can look at
            // the states meanwhile.
            TrialEnd end = PlayTrial(start, asks[i]);
            std::unique_lock<std::mutex> hold(lock);
            ends[i] = std::move(end);
            states[i] = Played;
            changed.notify_all();
        }
    }
};

// Batches nest: the one in force is remembered and put back at the end, so they must be destroyed
// in reverse order. Without a second thread or any asks shared_ stays null and Take finds nothing.
TrialsAhead::TrialsAhead(std::vector<TrialAsk> asks) : shared_(nullptr), outer_(g_ahead) {
    const int threads = TrialThreads();
    if (threads > 1 && !asks.empty()) {
        // No more players than trials: 8 threads and 5 asks give 5 players.
        const int players = std::min<int>(threads, static_cast<int>(asks.size()));
        {
            std::lock_guard<std::mutex> handingOver(HandOverLock());
            shared_ = new Shared;
            shared_->asks = std::move(asks);
            shared_->start = TakeTrialStart();
            shared_->ends.resize(shared_->asks.size());
            shared_->states.assign(shared_->asks.size(), Shared::Waiting);
            shared_->players = players;
        }
        QThreadPool& pool = AheadPool();
        if (pool.maxThreadCount() < threads) pool.setMaxThreadCount(threads);
        // The jobs hold the shared block and not this object; the destructor keeps the block until
        // the last one has left.
        Shared* shared = shared_;
        for (int p = 0; p < players; ++p) pool.start([shared] { shared->Play(); });
    }
    g_ahead = this;
}

// A trial under way cannot be broken off, so this waits for it to finish; trials not yet claimed
// are left unplayed.
TrialsAhead::~TrialsAhead() {
    g_ahead = outer_;
    if (!shared_) return;
    {
        std::unique_lock<std::mutex> hold(shared_->lock);
        shared_->stopping = true;
        shared_->changed.wait(hold, [this] { return shared_->players == 0; });
    }
    delete shared_;
}

// Looks only forward from the last match. With taken at 2 and a match at 4, trials 2 and 3 are
// given up and taken becomes 5. An ask that is not found changes nothing, so extra trials may come
// in between.
bool TrialsAhead::Take(const TrialAsk& ask, TrialEnd& end) {
    if (!shared_) return false;
    Shared& s = *shared_;
    size_t i = s.taken;
    while (i < s.asks.size() && !(s.asks[i] == ask)) ++i;
    if (i >= s.asks.size()) return false;
    std::unique_lock<std::mutex> hold(s.lock);
    for (size_t k = s.taken; k < i; ++k)
        if (s.states[k] == Shared::Waiting) s.states[k] = Shared::Dropped;
    s.taken = i + 1;
    // Not begun yet: played here rather than waited for.
    if (s.states[i] == Shared::Waiting) {
        // Marked first, so no player picks it up once the lock is released. It is played from the
        // batch's own start, as the other trials are.
        s.states[i] = Shared::Dropped;
        hold.unlock();
        end = PlayTrial(s.start, ask);
        return true;
    }
    // Here the trial is Playing or Played. It cannot be Dropped, since only trials before taken
    // are, so the wait ends when its player finishes.
    s.changed.wait(hold, [&] { return s.states[i] == Shared::Played; });
    // Moved out, which is sound because taken has already passed this trial and it cannot be
    // matched again.
    end = std::move(s.ends[i]);
    return true;
}
