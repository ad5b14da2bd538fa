/*
 * Runs the program from start to shutdown: the first game is set up, passes repeat until the
 * shared loop state says the program is ending, and then everything is released. Each pass picks a
 * frame rate, decides whether to draw, waits out the frame, pumps events and gives the computer
 * its turn. The work is cut into numbered steps that trap their own faults, so later steps still
 * run after one fails.
 */
#include "shell/main_loop.h"
#include "foundation/interaction_modes.h"

#include "foundation/clock.h"
#include "foundation/error_trap.h"
#include "foundation/log.h"
#include "foundation/startup_phases.h"
#include "platform/system/clock.h"

namespace {

// Runs one step of Main; a fault is reported and Main goes on.
template <class Body>
void Step(int line, Body&& body) {
    TrapErrors(
        std::forward<Body>(body),
        [line](const ProgramError& e) {
            return e.Description() + QStringLiteral(" in main at ") + QString::number(line);
        },
        true);
}

bool FastMode(int32_t mode) { return mode == kPickCueBall || mode == kSwingCue || mode == kBallInHand || mode == kChalkSpot || mode == kSetSpin; }

}  // namespace

// The modes listed above and table editing always get 50 frames a second, whatever the setting
// says.
float FrameRate(int32_t mode, bool EditingTable, int FramesPerSecond) {
    if (FastMode(mode) || EditingTable) return 50.0f;
    return static_cast<float>(FramesPerSecond);
}

void MainStart(MainHost& host) {
    QString table;
    Step(10, [&] { host.Show(); });
    Step(20, [&] { table = host.StartTable(); });
    Step(30, [&] { host.SetAIOppoid(); });
    Step(40, [&] { host.StartGame(table, QString(), QString(), 1, true); });
    LogStartupPhase("first game set up");
    Step(50, [&] { host.ResetQuePointers(); });
    Step(51, [&] { host.ResetODGQue(); });
    Step(60, [&] { host.PumpEvents(); });
}

bool MainPass(MainHost& host) {
    LoopState& s = Loop();
    // Tested only here, so a pass during which the program begins to end still runs through its
    // remaining steps.
    if (s.ProgramEnding) return false;

    // These values stand if their step faults: 50 frames a second, a deadline already past, so no
    // waiting, and no drawing.
    float rate = 50;
    double deadline = 0;
    bool draw = false;
    Step(100, [&] { rate = FrameRate(host.mode(), host.EditingTable(), host.FramesPerSecond()); });
    // At 50 frames a second the deadline lies 0.02 s ahead.
    Step(110, [&] { deadline = HighResClock() + 1.0 / rate; });
    Step(120, [&] { host.CheckPaused(); });
    Step(130, [&] {
        if (s.moving != 0) s.EnergySave = false;
        if (host.NoSave()) s.EnergySave = false;
    });
    Step(140, [&] {
        // Paused drawing does not stop a running shot: the frame ends it undrawn.
        const bool paused = s.RedrawPaused && !(host.mode() == kRunningShot && !s.PausedGame);
        // Spectating overrides both the pause and the energy saving, but a growing guide stops the
        // drawing in every case.
        draw = !((paused || s.EnergySave) && !host.Spectating()) && !host.GrowingGuide();
    });
    Step(150, [&] {
        if (!draw) return;
        const int32_t mode = host.mode();
        host.redraw(!(mode == kComputerThinking || mode == kRunningShot));
    });
    Step(160, [&] {
        if (host.GrowingGuide()) {
            host.GrowTrueGuides(10);
        } else if (host.EditingTable()) {
            host.PumpEvents();
        } else {
            while (HighResClock() <= deadline) platform::TheClock().SleepMs(1);
        }
    });
    Step(170, [&] { host.PumpEvents(); });
    Step(180, [&] {
        if (!s.PausedGame && !s.ActionReplay) host.Computergo();
    });
    return true;
}

void MainShutdown(MainHost& host) {
    LoopState& s = Loop();
    WriteLog(QStringLiteral("Shutdown"));
    Step(200, [&] { host.ReleaseWindowLocks(); });
    Step(210, [&] {
        // Leaves this step only; the shutdown goes on with the next one.
        if (host.NewsRemoteHost().isEmpty()) return;
        host.SendNewsSocketData(QStringLiteral("UN^]"));
        host.PumpEvents();
        platform::TheClock().SleepMs(100);
        host.PumpEvents();
        platform::TheClock().SleepMs(100);
    });
    Step(220, [&] { host.InputShutdown(); });
    Step(230, [&] {
        s.QuittingProgram = true;
        s.QuitComputerGo = true;
    });
    Step(240, [&] { host.ReleaseSounds(); });
    Step(250, [&] { host.ReleaseDx8(); });
    Step(260, [&] { host.StopTimersAndSockets(); });
    Step(270, [&] { host.UnloadWindows(); });
    WriteLog(QStringLiteral("Shutdown complete"));
}

int Main(MainHost& host) {
    MainStart(host);
    while (MainPass(host)) {
    }
    MainShutdown(host);
    return 0;
}
