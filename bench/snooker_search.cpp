// The computer's snooker shot search, one whole turn per iteration, on the
// shipped start table at each skill level, from three Full Snooker
// mid-frame positions: a red to pot; the reds still packed and no pot, so
// the safety sweep; the white tucked behind the black, so the escape.
//
// Every run is checked before it counts: the search must choose a strike,
// report no error, and choose the same pose, nomination and commentary on
// every repetition (the generator is seeded afresh each time). The label
// gives the stage that chose; the counters the trials per turn and the
// ticks per trial.
#include "offscreen_bench_main.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstring>
#include <map>
#include <string>
#include <thread>

#include "foundation/log.h"
#include "foundation/settings_table.h"
#include "foundation/random.h"
#include "opponent/computer_state.h"
#include "opponent/computer_turn.h"
#include "opponent/computer_window.h"
#include "opponent/skill_levels.h"
#include "opponent/snooker_shot_choice.h"
#include "opponent/trial_shots.h"
#include "rules/game_menus.h"
#include "rules/players.h"
#include "rules/rules_window.h"
#include "rules/start_game.h"
#include "context/game_context.h"
#include "support/start_table_shots.h"

namespace {

using namespace start_table;

// The commentary as the search writes it; only the text matters here.
class CommentaryRecorder : public ComputerWindow {
public:
    void AddCommentary(const QString& text, bool replace, bool append) override {
        if (append) return;
        if (replace) lines.clear();
        lines << text;
    }
    void ClearCommentary() override { lines.clear(); }
    void PopMode(int16_t) override {}
    bool LoadState(const QString&, bool) override { return true; }
    void NextReplay() override {}
    void UnloadStackedForms() override {}
    bool QuitComputerGo() const override { return false; }
    void SetQuitComputerGo(bool) override {}
    bool QuittingProgram() const override { return false; }
    QStringList lines;
};

// Ball places of a position: ball index, x, y on the start table.
struct Place {
    int ball;
    float x, y;
};

struct Position {
    const char* name;
    // Moves from the rack; every other ball stays on its spot.
    std::vector<Place> moves;
    // Reds taken off the table (parked at a pocket).
    std::vector<int> potted;
};

// Full Snooker, balls 2..16 the reds, 17..22 yellow .. black.
const Position kPositions[] = {
    // A red a foot from the foot's -y corner, the white straight behind it.
    {"pot", {{1, -1.075f, -0.169f}, {2, -1.475f, -0.569f}, {5, 0.6f, 0.5f}, {9, 0.2f, -0.55f}},
     {3, 4, 6}},
    // The pack still closed, the pink moved out of its way; the white in baulk.
    {"safety", {{1, -1.2f, 0.5f}, {21, 1.6f, -0.7f}}, {}},
    // The white right behind the black: every red hidden.
    {"escape", {{1, 1.60f, 0.0f}}, {}},
};

struct SearchGame {
    SearchGame() {
        ctx.foundation.ProgramFolder = dir.path() + QStringLiteral("/program/");
        ctx.foundation.temppath = dir.path() + QStringLiteral("/fm/");
        QDir().mkpath(ctx.foundation.ProgramFolder);
        QDir().mkpath(ctx.foundation.temppath);
        InstallTickWindow(&window);
        InstallComputerWindow(&commentary);
        ResetDefaultSettings(true);
        setupplayers();
        loaded = dir.isValid() &&
                 CopyBuiltTable(QStringLiteral(FELTMARK_BUILT_DATA_DIR "/"), ctx.foundation.ProgramFolder);
        // A game against the computer on the start table, as the program starts one.
        ctx.referee.CurrentGame.GameType = kFullSnooker;
        ctx.referee.CurrentGame.OpponentID = 3;
        ctx.referee.IAmPlayer = 1;
        ctx.referee.Player(2).IsComputer = true;
        StartGame(QString(), QStringLiteral("Ann"), QStringLiteral("Bob"), 2);
        loaded = loaded && ctx.table.NumBalls == 22;
        ctx.referee.CurrentPlayer = 2;
        ctx.physics.AccuratePhysics = true;
        // The cue the program makes at start-up.
        ctx.cuePose.TipRadius = 0.006f;
        ctx.cuePose.ProfileRadii = {0.006f, 0.0062f, 0.017f};
        ctx.cuePose.ButtRadius = 0.018f;
        ctx.cuePose.CueLength = 1.6f;
        window.modeValue = 33;
        ctx.computer.InComputerGo = true;
        ctx.sound.Muted = true;
    }

    void Set(const Position& p, int level) {
        Rack(kFullSnooker);
        for (int red : p.potted) {
            BallRecord& b = ctx.table.Ball(red);
            b.OnTable = false;
            b.Position = ctx.table.Pockets[1].Centre;
        }
        const float z = ctx.physics.BallRadius + 0.0001f;
        for (const Place& m : p.moves) {
            BallRecord& b = ctx.table.Ball(m.ball);
            b.Position = {m.x, m.y, z};
            b.OnTable = true;
            b.AtRest = true;
        }
        ctx.referee.Breakshot = false;
        ctx.referee.FreeBallFlag = false;
        ctx.referee.NominatedBall = 0;
        ctx.referee.Player(2).BallOn = kBallOnAnyRed;
        const QStringList items = SkillMenuItems();
        for (int i = 0; i < items.size(); ++i) RulesUi().SetMenuChecked(items[i], i == level - 1);
        ctx.computer.LastShotKind = 1;
        ctx.computer.TrialCounter = 0;
    }

    QTemporaryDir dir;
    GameContext ctx;
    StillTickWindow window;
    CommentaryRecorder commentary;
    bool loaded = false;
};

SearchGame& Game() {
    static SearchGame* game = new SearchGame;
    return *game;
}

struct Choice {
    CuePose pose;
    int16_t nominated = 0;
    QStringList lines;
    bool operator==(const Choice& o) const {
        return std::memcmp(&pose.RefPoint, &o.pose.RefPoint, sizeof(Vec3)) == 0 &&
               std::memcmp(&pose.Tip, &o.pose.Tip, sizeof(Vec3)) == 0 &&
               std::memcmp(&pose.Butt, &o.pose.Butt, sizeof(Vec3)) == 0 && nominated == o.nominated &&
               lines == o.lines;
    }
};

void BM_SnookerSearch(benchmark::State& state, const Position& position, int level) {
    SearchGame& game = Game();
    if (!game.loaded) {
        state.SkipWithError("the start table did not load");
        return;
    }
    int64_t trials = 0;
    int64_t ticks = 0;
    WatchTrials([&](const TrialRecord&) {
        ++trials;
        ticks += game.ctx.computer.TrialTicks;
    });
    const qsizetype errorsBefore = ErrorFormText().size();
    RandomSource seeded(11);
    bool same = true;
    bool first = true;
    Choice chosen;
    for (auto _ : state) {
        state.PauseTiming();
        game.Set(position, level);
        seeded.Seed(11);
        SetRandomSource(&seeded);
        game.commentary.lines.clear();
        state.ResumeTiming();
        Choice c;
        c.pose = ChooseSnookerShot();
        c.nominated = game.ctx.referee.NominatedBall;
        c.lines = game.commentary.lines;
        if (first) chosen = c;
        same = same && !IsEmptyPose(c.pose) && c == chosen;
        first = false;
    }
    WatchTrials(nullptr);
    SetRandomSource(nullptr);
    if (ErrorFormText().size() != errorsBefore) {
        state.SkipWithError(("the search reported an error: " +
                             ErrorFormText().mid(errorsBefore).left(200).toStdString()).c_str());
        return;
    }
    if (!same) {
        state.SkipWithError("the search chose differently between repetitions");
        return;
    }
    const double turns = static_cast<double>(state.iterations());
    state.counters["trials/turn"] = static_cast<double>(trials) / turns;
    state.counters["ticks/trial"] = trials ? static_cast<double>(ticks) / trials : 0;
    state.counters["cores"] = std::thread::hardware_concurrency();
    // The stage's heading and how it ended.
    state.SetLabel((chosen.lines.first() + QStringLiteral(" .. ") + chosen.lines.last()).toStdString());
}

void Register() {
    const char* levels[] = {"", "Novice", "Amateur", "Club", "Pro", "Master"};
    for (const Position& p : kPositions)
        for (int level = 1; level <= 5; ++level)
            benchmark::RegisterBenchmark((std::string("SnookerSearch/") + p.name + "/" + levels[level]).c_str(),
                                         [&p, level](benchmark::State& s) { BM_SnookerSearch(s, p, level); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
}

}  // namespace

int main(int argc, char** argv) { return RunOffscreenBenchmarks(argc, argv, Register); }
