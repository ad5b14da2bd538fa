// The simulation where the game spends its time, on the shipped start table
// with the default tuning values, in both physics models: a Full Snooker
// break-off at full power, a thousand ordinary shots from seeded mid-frame
// positions, the computer's trial shots (put back from a file, and run on a
// copy of the world as the computer runs them), the copy of the world a
// trial starts from, and a 9 Ball and a Pool break.
//
// Every run is checked before it counts: each shot must come to rest, and
// the balls' final state (a digest of every simulated field, shown as the
// label) must be the same on every repetition. A run that fails either, or
// that reports an error, is marked as failed instead of measured. The time
// shown is the simulation's alone, read shot by shot on the steady clock: the
// digests check the runs and are no part of them (a digest costs about an
// eighth of a mid-frame shot), and stopping the benchmark's own timer around
// each would count its read of the thread's CPU time, a system call that on
// a virtual machine costs a few per cent of a shot.
#include "offscreen_bench_main.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/det_math.h"
#include "foundation/log.h"
#include "foundation/random.h"
#include "foundation/vector_math.h"
#include "physics/ball_snapshots.h"
#include "physics/physics_world.h"
#include "rules/referee_calls.h"
#include "context/game_context.h"
#include "support/start_table_game.h"
#include "support/start_table_shots.h"

namespace {

using namespace start_table;

StartTableGame& Game() {
    static StartTableGame* game = new StartTableGame;
    return *game;
}

// The digest of each benchmark's first run, which every later run must match.
std::map<std::string, uint64_t>& FirstDigests() {
    static std::map<std::string, uint64_t> digests;
    return digests;
}

// Fails the run (true) when a shot did not come to rest, an error was
// reported, or the final state differed between iterations or from the first
// run's; otherwise shows the digest.
bool Failed(benchmark::State& state, const std::string& name, bool allAtRest, bool same,
            qsizetype errorsBefore, uint64_t digest) {
    if (!allAtRest) {
        state.SkipWithError("a shot did not come to rest");
        return true;
    }
    if (!same) {
        state.SkipWithError("the final state differs between iterations");
        return true;
    }
    if (ErrorFormText().size() != errorsBefore) {
        const std::string text = ErrorFormText().mid(errorsBefore).left(200).toStdString();
        state.SkipWithError(("the simulation reported an error: " + text).c_str());
        return true;
    }
    const auto [first, inserted] = FirstDigests().emplace(name, digest);
    if (!inserted && first->second != digest) {
        state.SkipWithError("the final state differs from the first run's");
        return true;
    }
    state.SetLabel(QString::number(digest, 16).rightJustified(16, u'0').toStdString());
    return false;
}

// What a benchmark's runs must show: every shot at rest, the same final
// state in every repetition, no error reported.
struct RunCheck {
    qsizetype errorsBefore = ErrorFormText().size();
    bool allAtRest = true;
    bool same = true;
    uint64_t digest = 0;
    int64_t ticks = 0;

    // One shot run to rest, its ticks counted.
    void RunShot() {
        int run = 0;
        allAtRest = RunToRest(8000, &run) && allAtRest;
        ticks += run;
    }
    // The end of one repetition with the final state's digest; restored is
    // false when the repetition failed to put the table back.
    void EndRepetition(uint64_t final, bool restored = true) {
        same = same && restored && (digest == 0 || final == digest);
        digest = final;
    }
    bool Failed(benchmark::State& state, const std::string& name) const {
        return ::Failed(state, name, allAtRest, same, errorsBefore, digest);
    }
};

// The time a run spends in the simulation: each shot is timed from its
// set-up to its rest, and an iteration's time is the sum of its shots'.
class ShotClock {
public:
    void Start() { start_ = Clock::now(); }
    void Stop() { shots_ += Clock::now() - start_; }
    // The iteration's time, as the benchmark's manual time.
    void EndIteration(benchmark::State& state) {
        state.SetIterationTime(shots_.count());
        total_ += shots_;
        shots_ = {};
    }
    // count per second of every iteration's time, shown as name.
    void Rate(benchmark::State& state, const char* name, double count) const {
        state.counters[name] = total_.count() > 0 ? count / total_.count() : 0;
    }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point start_;
    std::chrono::duration<double> shots_{};
    std::chrono::duration<double> total_{};
};

bool Loaded(benchmark::State& state) {
    if (Game().loaded) return true;
    state.SkipWithError("the start table did not load");
    return false;
}

// A digest of a run of digests, in order.
uint64_t Fold(uint64_t sum, uint64_t digest) { return sum * 0x100000001B3ull ^ digest; }

// A break of gameType from the rack, struck at full power at ball 2, to rest.
void RunBreak(benchmark::State& state, int32_t gameType, bool accurate) {
    if (!Loaded(state)) return;
    StartTableGame& game = Game();
    game.RackGame(gameType);
    const auto rack = game.ctx.table.Balls;
    RunCheck check;
    ShotClock clock;
    for (auto _ : state) {
        clock.Start();
        game.ctx.table.Balls = rack;
        game.ctx.referee = game.racked;
        BreakOff(accurate);
        check.RunShot();
        clock.Stop();
        clock.EndIteration(state);
        check.EndRepetition(BallsDigest());
    }
    if (check.Failed(state, "break " + std::to_string(gameType) + (accurate ? " accurate" : " simple"))) return;
    clock.Rate(state, "shots/s", static_cast<double>(state.iterations()));
    clock.Rate(state, "ticks/s", static_cast<double>(check.ticks));
}

void BM_FullSnookerBreak(benchmark::State& state, bool accurate) {
    RunBreak(state, kFullSnooker, accurate);
}
void BM_NineBallBreak(benchmark::State& state, bool accurate) {
    RunBreak(state, kNineBall, accurate);
}
void BM_PoolBreak(benchmark::State& state, bool accurate) { RunBreak(state, kPool, accurate); }

// One seeded mid-frame shot: the white and some reds placed anywhere on the
// bed clear of the other balls and the pockets, the colours on their spots,
// the other reds potted; the white struck along aim at power.
struct MidFrameShot {
    Vec3 white;
    std::vector<Vec3> reds;
    Vec3 aim;
    float power = 0;
};

constexpr int kMidFrameShots = 1000;
constexpr uint64_t kMidFrameSeed = 19;

// A place on the bed for a ball, clear of every ball in taken and of the
// pockets' mouths.
Vec3 FreePlace(RandomSource& rng, const std::vector<Vec3>& taken) {
    const TableState& table = Table();
    const float R = Physics().BallRadius;
    const float x = NoseX() - R - 0.01f;
    const float y = NoseY() - R - 0.01f;
    for (;;) {
        const Vec3 p{(2 * rng.Rnd() - 1) * x, (2 * rng.Rnd() - 1) * y, 0};
        bool clear = true;
        for (const Vec3& other : taken)
            clear = clear && Vec3Dist(p, Vec3{other.x, other.y, 0}) > 2 * R + 0.005f;
        for (size_t k = 1; k < table.Pockets.size(); ++k) {
            const Vec3& c = table.Pockets[k].Centre;
            clear = clear && Vec3Dist(p, Vec3{c.x, c.y, 0}) > 0.15f;
        }
        if (clear) return p;
    }
}

// The shots, from the Full Snooker rack in play.
std::vector<MidFrameShot> MidFrameShots(int count, uint64_t seed) {
    RandomSource rng(seed);
    const TableState& table = Table();
    const int16_t reds = Referee().NumReds;
    std::vector<Vec3> colours;
    for (int i = reds + 2; i <= table.NumBalls; ++i) colours.push_back(table.Balls[i].Position);
    std::vector<MidFrameShot> shots(static_cast<size_t>(count));
    for (MidFrameShot& shot : shots) {
        std::vector<Vec3> taken = colours;
        const int onTable = 1 + static_cast<int>(rng.Rnd() * reds);
        for (int k = 0; k < onTable; ++k) {
            shot.reds.push_back(FreePlace(rng, taken));
            taken.push_back(shot.reds.back());
        }
        shot.white = FreePlace(rng, taken);
        const float angle = rng.Rnd() * 6.2831853f;
        shot.aim = Vec3Normalize(Vec3{static_cast<float>(det::cos(angle)),
                                      static_cast<float>(det::sin(angle)), 0});
        shot.power = 0.1f + 0.9f * rng.Rnd();
    }
    return shots;
}

// Puts the position of shot on the table over the rack.
void PlaceShot(const MidFrameShot& shot, const std::array<BallRecord, MaxBalls + 1>& rack) {
    TableState& table = Table();
    table.Balls = rack;
    const float z = table.Balls[1].Position.z;
    table.Balls[1].Position = Vec3{shot.white.x, shot.white.y, z};
    const int16_t reds = Referee().NumReds;
    for (int i = 2; i <= reds + 1; ++i) {
        BallRecord& b = table.Balls[static_cast<size_t>(i)];
        const size_t k = static_cast<size_t>(i - 2);
        if (k < shot.reds.size()) {
            b.Position = Vec3{shot.reds[k].x, shot.reds[k].y, z};
        } else {
            b.OnTable = false;
            b.AtRest = true;
        }
    }
}

void BM_MidFrameShots(benchmark::State& state, bool accurate) {
    if (!Loaded(state)) return;
    StartTableGame& game = Game();
    game.RackGame(kFullSnooker);
    const auto rack = game.ctx.table.Balls;
    const std::vector<MidFrameShot> shots = MidFrameShots(kMidFrameShots, kMidFrameSeed);
    RunCheck check;
    ShotClock clock;
    for (auto _ : state) {
        uint64_t sum = 0;
        for (const MidFrameShot& shot : shots) {
            clock.Start();
            PlaceShot(shot, rack);
            game.ctx.referee = game.racked;
            Strike(shot.aim, shot.power, accurate);
            check.RunShot();
            clock.Stop();
            sum = Fold(sum, BallsDigest());
        }
        clock.EndIteration(state);
        check.EndRepetition(sum);
    }
    game.ctx.table.Balls = rack;
    if (check.Failed(state, std::string("mid-frame") + (accurate ? " accurate" : " simple"))) return;
    clock.Rate(state, "shots/s", static_cast<double>(state.iterations() * kMidFrameShots));
    clock.Rate(state, "ticks/s", static_cast<double>(check.ticks));
}

constexpr int kTrials = 100;

// What a trial puts back: the table as ball file 0 holds it.
QByteArray BallFileBytes() {
    SaveBallsToFile(0);
    QFile file(BallFileName(0));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The computer's trial shots on one mid-frame position, each a shot run to
// rest with the referee judging it after the table is written to ball file
// 0. Put back by reading the file (onACopy false), the pattern trials once
// used; or run on a copy of the world as the computer runs them (onACopy),
// the live table never touched, so nothing is read back.
void RunTrials(benchmark::State& state, bool accurate, bool onACopy) {
    if (!Loaded(state)) return;
    StartTableGame& game = Game();
    game.RackGame(kFullSnooker);
    const auto rack = game.ctx.table.Balls;
    const std::vector<MidFrameShot> shots = MidFrameShots(kTrials, kMidFrameSeed + 1);
    // Every trial from the position of the first shot, in the others' directions.
    PlaceShot(shots.front(), rack);
    const QByteArray before = BallFileBytes();
    game.ctx.computer.InComputerGo = true;
    game.ctx.sound.Muted = true;
    game.window.modeValue = 33;
    RunCheck check;
    ShotClock clock;
    for (auto _ : state) {
        uint64_t sum = 0;
        for (const MidFrameShot& shot : shots) {
            clock.Start();
            SaveBallsToFile(0);
            // The copy is played as the live world while the trial runs.
            std::optional<PhysicsWorld> trial;
            if (onACopy) {
                trial.emplace(game.ctx.world);
                InstallWorld(&*trial);
            }
            ShotReferee().ResetShotRecord();
            game.ctx.referee.ShotPoints = 0;
            game.ctx.referee.RedPotted = false;
            game.ctx.referee.MiscueCalled = false;
            NominateBall(Referee(), 0);
            ClearBallShotFlags(Table());
            Strike(shot.aim, shot.power, accurate);
            check.RunShot();
            clock.Stop();
            sum = Fold(sum, BallsDigest());
            clock.Start();
            if (onACopy) {
                InstallWorld(&game.ctx.world);
            } else {
                LoadBallsFromFile(0);
            }
            clock.Stop();
        }
        clock.EndIteration(state);
        // The trials leave the table as they found it.
        check.EndRepetition(sum, BallFileBytes() == before);
    }
    game.ctx.computer.InComputerGo = false;
    game.ctx.sound.Muted = false;
    game.window.modeValue = 0;
    game.ctx.table.Balls = rack;
    const std::string name = onACopy ? "trials on a copy" : "trials";
    if (check.Failed(state, name + (accurate ? " accurate" : " simple"))) return;
    clock.Rate(state, "trials/s", static_cast<double>(state.iterations() * kTrials));
    clock.Rate(state, "ticks/s", static_cast<double>(check.ticks));
}

// What a trial pays before its first tick: a copy of the live world, taken
// from the full rack of the start table.
void BM_TrialWorldCopy(benchmark::State& state) {
    if (!Loaded(state)) return;
    StartTableGame& game = Game();
    game.RackGame(kFullSnooker);
    for (auto _ : state) {
        PhysicsWorld trial = game.ctx.world;
        benchmark::DoNotOptimize(trial);
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = static_cast<double>(sizeof(PhysicsWorld));
}

void BM_ComputerTrials(benchmark::State& state, bool accurate) { RunTrials(state, accurate, false); }

void BM_ComputerTrialsOnACopy(benchmark::State& state, bool accurate) { RunTrials(state, accurate, true); }

BENCHMARK_CAPTURE(BM_FullSnookerBreak, simple, false)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_FullSnookerBreak, accurate, true)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_MidFrameShots, simple, false)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_MidFrameShots, accurate, true)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_ComputerTrials, simple, false)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_ComputerTrials, accurate, true)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_ComputerTrialsOnACopy, simple, false)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_ComputerTrialsOnACopy, accurate, true)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_TrialWorldCopy)->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(BM_NineBallBreak, simple, false)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_NineBallBreak, accurate, true)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_PoolBreak, simple, false)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_PoolBreak, accurate, true)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

int main(int argc, char** argv) { return RunOffscreenBenchmarks(argc, argv); }
