// The Master's snooker search on the positions where it works hardest in
// play: a seeded Full Snooker self-play between two Masters is played first
// (FELTMARK_MASTER_FRAMES frames, 20 unless set, each stopped after 150
// turns); the five searches that simulated the most ticks in their trials
// (a measure the machine's load does not move, so that every build and run
// picks the same positions) are kept with the whole state the search reads,
// and each is then searched again per iteration.
//
// Every run is checked before it counts: the search put back must choose
// the strike the self-play chose (pose and nomination, to the bit) on every
// repetition. Each position is searched with the trials played one after
// another on the calling thread (threads:1) and on a pool as wide as the
// machine (threads:0): the same choice both ways, and the time each takes.
// The label gives the frame, the turn, the trials' ticks and the time the
// search took in the self-play; the counters the trial threads, the searches
// the self-play made and the lines a search adds to the error log.
#include "offscreen_bench_main.h"
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "context/game_context.h"
#include "foundation/log.h"
#include "foundation/random.h"
#include "foundation/settings_table.h"
#include "opponent/game_shot_chooser.h"
#include "opponent/self_play.h"
#include "opponent/snooker_shot_choice.h"
#include "opponent/trial_shots.h"
#include "platform/system/clock.h"
#include "rules/players.h"
#include "rules/referee_state.h"
#include "support/start_table_shots.h"

namespace {

constexpr int kKept = 5;
constexpr int kTurnsPerFrame = 150;
constexpr uint64_t kFirstSeed = 1;

// Everything the snooker search reads or leaves, as it stood when a search
// began, and what that search chose.
struct SearchStart {
    TableState table;
    PhysicsParams physics;
    SimulationState simulation;
    GuideState guides;
    ModeState modes;
    BallSnapshots snapshots;
    LoopState loop;
    CuePose cue;
    ShotRecord shot;
    ShotControlState shotControl;
    RefereeState referee;
    ComputerState computer;
    RandomSource rng;
    CuePose chosen;
    int16_t nominated = 0;
    int64_t ticks = 0;
    double seconds = 0;
    int frame = 0;
    int turn = 0;
};

bool SamePose(const CuePose& a, const CuePose& b) {
    return std::memcmp(&a.RefPoint, &b.RefPoint, sizeof(Vec3)) == 0 &&
           std::memcmp(&a.Tip, &b.Tip, sizeof(Vec3)) == 0 &&
           std::memcmp(&a.Butt, &b.Butt, sizeof(Vec3)) == 0;
}

struct MasterGame {
    QTemporaryDir dir;
    GameContext ctx;
    platform::FixedClock clock;
    std::optional<SelfPlay> play;
    bool loaded = false;
    QString failure;
    // The searches the self-play made, and the five of them with the most
    // ticks, most first.
    int searches = 0;
    std::vector<SearchStart> busiest;

    void Capture(SearchStart& s) const {
        s.table = ctx.table;
        s.physics = ctx.physics;
        s.simulation = ctx.simulation;
        s.guides = ctx.guides;
        s.modes = ctx.modes;
        s.snapshots = ctx.snapshots;
        s.loop = ctx.loop;
        s.cue = ctx.cuePose;
        s.shot = ctx.shotRecord;
        s.shotControl = ctx.shotControl;
        s.referee = ctx.referee;
        s.computer = ctx.computer;
        s.rng = Rng();
    }
    void Restore(const SearchStart& s) {
        ctx.table = s.table;
        ctx.physics = s.physics;
        ctx.simulation = s.simulation;
        ctx.guides = s.guides;
        ctx.modes = s.modes;
        ctx.snapshots = s.snapshots;
        ctx.loop = s.loop;
        ctx.cuePose = s.cue;
        ctx.shotRecord = s.shot;
        ctx.shotControl = s.shotControl;
        ctx.referee = s.referee;
        ctx.computer = s.computer;
        Rng() = s.rng;
    }
};

// The self-play's chooser: times every snooker search, counts its trials'
// ticks and keeps the five busiest with the state each began from.
class TimingChooser : public GameShotChooser {
public:
    explicit TimingChooser(MasterGame& game) : game_(game) {}
    CuePose ChooseSnookerShot() override {
        SearchStart s;
        game_.Capture(s);
        ticks = 0;
        QElapsedTimer timer;
        timer.start();
        const CuePose pose = GameShotChooser::ChooseSnookerShot();
        s.seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        s.chosen = pose;
        s.ticks = ticks;
        s.nominated = game_.ctx.referee.NominatedBall;
        s.frame = frame;
        s.turn = ++turn;
        ++searches;
        std::vector<SearchStart>& kept = game_.busiest;
        kept.push_back(std::move(s));
        std::stable_sort(kept.begin(), kept.end(),
                         [](const SearchStart& a, const SearchStart& b) { return a.ticks > b.ticks; });
        if (kept.size() > kKept) kept.pop_back();
        return pose;
    }
    int frame = 0;
    int turn = 0;
    int searches = 0;
    // The ticks of the current search's trials so far.
    int64_t ticks = 0;

private:
    MasterGame& game_;
};

MasterGame& Game() {
    static MasterGame* game = [] {
        auto* g = new MasterGame;
        platform::SetClock(&g->clock);
        g->ctx.foundation.ProgramFolder = g->dir.path() + QStringLiteral("/program/");
        g->ctx.foundation.temppath = g->dir.path() + QStringLiteral("/fm/");
        QDir().mkpath(g->ctx.foundation.temppath);
        if (!g->dir.isValid() ||
            !start_table::CopyBuiltTable(QStringLiteral(FELTMARK_BUILT_DATA_DIR "/"), g->ctx.foundation.ProgramFolder)) {
            g->failure = QStringLiteral("the start table did not load");
            return g;
        }
        ResetDefaultSettings(true);
        setupplayers();
        g->play.emplace();
        TimingChooser chooser(*g);
        InstallShotChooser(&chooser);
        WatchTrials([&](const TrialRecord&) { chooser.ticks += g->ctx.computer.TrialTicks; });
        const int count = qEnvironmentVariableIsSet("FELTMARK_MASTER_FRAMES")
                              ? std::max(1, qEnvironmentVariableIntValue("FELTMARK_MASTER_FRAMES"))
                              : 20;
        for (int f = 0; f < count; ++f) {
            SelfPlaySetup setup;
            setup.gameType = kFullSnooker;
            setup.levels = {5, 5};
            setup.whostarts = static_cast<int16_t>((f / 2) % 2 + 1);
            setup.seed = kFirstSeed + static_cast<uint64_t>(f);
            setup.maxTurns = kTurnsPerFrame;
            chooser.frame = f + 1;
            chooser.turn = 0;
            g->play->PlayFrame(setup);
        }
        WatchTrials(nullptr);
        InstallShotChooser(nullptr);
        g->searches = chooser.searches;
        if (g->busiest.size() < kKept)
            g->failure = QStringLiteral("the self-play made fewer than five searches");
        g->loaded = g->failure.isEmpty();
        return g;
    }();
    return *game;
}

void BM_MasterTurn(benchmark::State& state, int rank, int threads) {
    MasterGame& game = Game();
    if (!game.loaded) {
        state.SkipWithError(game.failure.toStdString().c_str());
        return;
    }
    const SearchStart& start = game.busiest[static_cast<size_t>(rank)];
    GameShotChooser chooser;
    InstallShotChooser(&chooser);
    SetTrialThreads(threads);
    const int used = TrialThreads();
    const qsizetype logBefore = ErrorFormText().count(QLatin1Char('\n'));
    bool same = true;
    for (auto _ : state) {
        state.PauseTiming();
        game.Restore(start);
        state.ResumeTiming();
        const CuePose pose = ::ChooseSnookerShot();
        same = same && SamePose(pose, start.chosen) && game.ctx.referee.NominatedBall == start.nominated;
    }
    SetTrialThreads(0);
    InstallShotChooser(nullptr);
    if (!same) {
        state.SkipWithError("the search chose other than in the self-play");
        return;
    }
    state.counters["threads"] = used;
    state.counters["searches"] = game.searches;
    // Lines the simulation wrote to the error log while searching (a trial
    // may report the physics' own diagnostics); the self-play wrote them too.
    state.counters["log/turn"] =
        static_cast<double>(ErrorFormText().count(QLatin1Char('\n')) - logBefore) / static_cast<double>(state.iterations());
    state.SetLabel(QStringLiteral("frame %1 turn %2, %3 ticks, %4 ms in play")
                       .arg(start.frame)
                       .arg(start.turn)
                       .arg(start.ticks)
                       .arg(start.seconds * 1000, 0, 'f', 1)
                       .toStdString());
}

void Register() {
    for (int rank = 0; rank < kKept; ++rank) {
        for (const int threads : {1, 0}) {
            const std::string name =
                "MasterTurn/busiest" + std::to_string(rank + 1) + "/threads:" + std::to_string(threads);
            benchmark::RegisterBenchmark(name.c_str(),
                                         [rank, threads](benchmark::State& s) { BM_MasterTurn(s, rank, threads); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
        }
    }
}

}  // namespace

int main(int argc, char** argv) { return RunOffscreenBenchmarks(argc, argv, Register); }
