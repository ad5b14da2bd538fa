#include "support/fuzz_world.h"

#include <QApplication>

namespace {
int g_argc = 1;
char g_name[] = "fuzz";
char* g_argv[] = {g_name, nullptr};
}  // namespace

FuzzWorld::FuzzWorld() {
    folders.state.Volserial = kFuzzVolserial;
    SetWindowServices(&window);
    // Two players, player 1 on turn, and a rack of balls.
    ctx.referee.Players.assign(3, PlayerRecord{});
    ctx.referee.NumPlayers = 2;
    ctx.referee.CurrentPlayer = 1;
    ctx.table.NumBalls = kFuzzBalls;
}

FuzzWorld& FuzzingWorld() {
    static const bool started = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("ALSOFT_DRIVERS", "null");
        new QApplication(g_argc, g_argv);  // kept for the whole run
        return true;
    }();
    (void)started;
    // Destroyed at exit, which removes its folders.
    static FuzzWorld world;
    world.window.boxes.clear();
    world.window.plainMessages.clear();
    world.window.helpLines.clear();
    world.window.clearedMessages.clear();
    // What the last input posted runs now, as the game's loop runs it every
    // frame (deferred deletions among it), so nothing piles up unrun.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return world;
}

// The font library that Qt loads keeps a few blocks until the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
