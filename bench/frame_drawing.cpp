// Drawing a running shot: the main window at 1280 x 1024 in the default
// layout, a Full Snooker break struck at full power from the start table,
// drawn frame by frame as the frame loop draws it (its draw step, then the
// pending events, which put the pictures on screen) with no pacing between
// frames. Each iteration is one frame of the running shot (one tick); when a
// break comes to rest the table is racked again and the next break struck,
// outside the timing. The program's clock is a fixed one that moves on by
// one frame of the default Simulation Speed (44 a second) per frame, so
// every run draws the same pictures.
//
// With FELTMARK_SHOTS set to a folder, the window's picture of every 25th
// frame of the first break is saved there (frame_drawing_NNN.png), for a
// person to look at and for comparing two builds' pictures.
//
// BM_RunningBreakFrameWithReflections draws the same with the command-line
// switch "/WR" (the balls' reflections in the Cue Cam).
//
// BM_RunningBreakInTheFrameLoop plays the break as the game does: the frame
// loop's passes on the system's clock, paced at the default Simulation Speed
// (44 frames a second, one tick of 1/40 s each), from the strike until the
// balls rest; each iteration is one break. Reported, from the profiler's
// call counters of the frame ("Redraw") and the tick ("Cycle"): the frames
// drawn a second of wall time ("fps") and the simulated time over the wall
// time ("sim_to_wall"; 1.1 when every frame keeps the pace, less when frames
// take longer, since missed time is not made up).
//
// Reported per frame: the wall time ("Time"), the process's CPU time over
// all its threads ("CPU", the software renderer's threads included) and the
// frames drawn per second of wall time ("fps"). Runs under a virtual display:
//   xvfb-run -a -s "-screen 0 1280x1024x24" ./bench_frame_drawing
// (`make bench` does so); LP_NUM_THREADS sets the software renderer's threads.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <memory>

#include "foundation/hive.h"
#include "foundation/profiler.h"
#include "foundation/log.h"
#include "foundation/vector_math.h"
#include "physics/cue_pose.h"
#include "rules/shot_control_state.h"
#include "rules/shot_runner.h"
#include "rules/update_cue.h"
#include "physics/ball_queries.h"
#include "physics/physics_world.h"
#include "platform/gfx/drawing_area.h"
#include "platform/gfx/surface_format.h"
#include "platform/system/clock.h"
#include "shell/command_line.h"
#include "shell/holder.h"
#include "shell/main_loop.h"
#include "rules/modes.h"
#include "rules/referee_state.h"
#include "shell/recording_startup.h"
#include "shell/startup_calls.h"

namespace {

constexpr int32_t kFullSnooker = 2;
constexpr int32_t kAiming = 2;
constexpr int32_t kRunningShot = 22;
constexpr int kFramesPerRun = 600;
constexpr double kFramePeriod = 1.0 / 44;
constexpr int kShotEvery = 25;
constexpr int kBreaksInTheLoop = 3;

class NoUpdates : public ProgramUpdater {
public:
    void ReplaceProgramFile(const QString&) override {}
    qint64 StartProgram(const QString&, const QStringList& = {}) override { return 0; }
};

// The main window on a fresh data folder, a game of Full Snooker started on
// the start table.
class BreakTable {
public:
    explicit BreakTable(const QStringList& switches) {
        qputenv("XDG_DATA_HOME", home_.path().toLocal8Bit());
        platform::SetClock(&clock_);
        InstallUpdater(&updater_);
        InstallStartupCalls(&startup_);
        const QString program = QStringLiteral(FELTMARK_BUILT_DATA_DIR).section('/', 0, -2);
        holder_ = std::make_unique<Holder>(switches, program);
        Hive().SetValue(QStringLiteral("lang"), QStringLiteral("English.txt"));
        Hive().SetValue(QStringLiteral("Maximised"), QStringLiteral("n"));
        holder_->Show();
        holder_->resize(1280, 1024);
        for (int i = 0; i < 50 && !holder_->Area()->isValid(); ++i) holder_->DoEvents();
        Rack();
        holder_->SetResizedAt(1.0);
        MainPass(*holder_);
    }
    ~BreakTable() {
        holder_.reset();
        InstallStartupCalls(nullptr);
        InstallUpdater(nullptr);
        platform::SetClock(nullptr);
    }

    Holder& holder() { return *holder_; }

    // A fresh rack, the cue drawn fully back behind the white towards the
    // pack, a few frames of aiming, then the strike.
    void Break() {
        Rack();
        GameContext& game = holder_->Game();
        // Straight at the nearest red.
        const Vec3 white = game.table.Ball(1).Position;
        int16_t red = 0;
        for (int16_t i = 2; i <= game.table.NumBalls; ++i) {
            const BallRecord& b = game.table.Ball(i);
            if (!b.OnTable || b.Value != 1) continue;
            if (red == 0 || Vec3Dist(b.Position, white) < Vec3Dist(game.table.Ball(red).Position, white)) red = i;
        }
        Vec3 aim = Vec3Sub(game.table.Ball(red).Position, white);
        aim.z = 0;
        aim = Vec3Normalize(aim);
        game.cuePose.RefPoint = Vec3Sub(white, Vec3Scale(aim, game.physics.BallRadius + ShotControl().FullDraw));
        game.cuePose.Spin = {0, 0};
        game.cuePose.CueVisible = true;
        game.cuePose.CueFade = 1;
        Setmode(kAiming, 0, true);
        updatecue(Live(), false);
        for (int i = 0; i < 3; ++i) Frame();
        Setmode(kRunningShot, 0, true);
        whack(Live(), Referee());
    }

    // The clock the program runs on: the fixed one, or the system's.
    void UseSystemClock(bool system) { platform::SetClock(system ? nullptr : &clock_); }

    void Frame() {
        holder_->redraw(false);
        holder_->DoEvents();
        clock_.Advance(kFramePeriod);
    }

    // The window's picture as a person sees it, saved as frame_drawing_<n>.png
    // into the folder FELTMARK_SHOTS names (nothing when it is not set).
    void Save(int n) {
        const QString shots = QString::fromLocal8Bit(qgetenv("FELTMARK_SHOTS"));
        if (shots.isEmpty()) return;
        holder_->grab().toImage().save(
            QDir(shots).filePath(QStringLiteral("frame_drawing_%1.png").arg(n, 3, 10, QLatin1Char('0'))));
    }

private:
    void Rack() {
        holder_->Game().referee.CurrentGame.GameType = kFullSnooker;
        holder_->StartGame(QStringLiteral("snooker7.scn"), QStringLiteral("Ann"), QStringLiteral("Bob"), 1, true);
    }

    QTemporaryDir home_;
    platform::FixedClock clock_;
    NoUpdates updater_;
    RecordingStartup startup_;
    std::unique_ptr<Holder> holder_;
};

// Made on first use, again for other switches; gone before the
// application object.
std::unique_ptr<BreakTable> g_table;
QStringList g_switches;

BreakTable& Table1280(const QStringList& switches) {
    if (g_table && g_switches != switches) g_table.reset();
    if (!g_table) {
        g_switches = switches;
        g_table = std::make_unique<BreakTable>(switches);
    }
    return *g_table;
}

void RunningBreakFrames(benchmark::State& state, const QStringList& switches) {
    BreakTable& table = Table1280(switches);
    Holder& holder = table.holder();
    table.Break();
    int64_t frames = 0;
    int64_t breaks = 1;
    for (auto _ : state) {
        if (holder.mode() != kRunningShot) {
            state.PauseTiming();
            table.Break();
            ++breaks;
            state.ResumeTiming();
        }
        table.Frame();
        ++frames;
        if (breaks == 1 && frames % kShotEvery == 0) {
            state.PauseTiming();
            table.Save(static_cast<int>(frames));
            state.ResumeTiming();
        }
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["breaks"] = static_cast<double>(breaks);
}

void BM_RunningBreakFrame(benchmark::State& state) { RunningBreakFrames(state, {}); }
void BM_RunningBreakFrameWithReflections(benchmark::State& state) {
    RunningBreakFrames(state, {QStringLiteral("/WR")});
}
void BM_RunningBreakInTheFrameLoop(benchmark::State& state) {
    BreakTable& table = Table1280({});
    Holder& holder = table.holder();
    const ProfileSection& frames = profiler_detail::sections[ProfileId::Redraw];
    const ProfileSection& ticks = profiler_detail::sections[ProfileId::Cycle];
    int64_t drawn = 0, ticked = 0;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        table.Break();
        // Nobody plays the next shot: the loop's turn for the computer does nothing.
        for (int n = 1; n <= 2; ++n) holder.Game().referee.Player(n).IsComputer = false;
        table.UseSystemClock(true);
        const int32_t frames0 = frames.calls, ticks0 = ticks.calls;
        state.ResumeTiming();
        QElapsedTimer wall;
        wall.start();
        while (holder.mode() == kRunningShot && MainPass(holder)) {
        }
        seconds += static_cast<double>(wall.nsecsElapsed()) / 1e9;
        state.PauseTiming();
        drawn += frames.calls - frames0;
        ticked += ticks.calls - ticks0;
        table.UseSystemClock(false);
        state.ResumeTiming();
    }
    state.counters["fps"] = seconds > 0 ? static_cast<double>(drawn) / seconds : 0;
    state.counters["sim_to_wall"] =
        seconds > 0 ? static_cast<double>(ticked) / holder.Game().physics.CyclesPerSecond / seconds : 0;
}

BENCHMARK(BM_RunningBreakFrame)
    ->Iterations(kFramesPerRun)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_RunningBreakFrameWithReflections)
    ->Iterations(kFramesPerRun)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_RunningBreakInTheFrameLoop)
    ->Iterations(kBreaksInTheLoop)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QSurfaceFormat::setDefaultFormat(platform::DeviceSurfaceFormat());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_table.reset();
    return 0;
}
