#pragma once
// The frame loop's flags, read and written by the loop, the quitting path,
// the input and the drawing. The game context owns them.
#include <cstdint>

// The main window's flags that the loop reads and writes.
struct LoopState {
    // Set by the quitting path; the loop ends at the top of its next pass.
    bool ProgramEnding = false;
    // Drawing is suspended to save energy; cleared by input and the loop.
    bool EnergySave = false;
    // Drawing is paused (during a rebuild, after a drawing failure).
    bool RedrawPaused = false;
    bool PausedGame = false;
    // An action replay runs.
    bool ActionReplay = false;
    // Set by the shutdown.
    bool QuittingProgram = false;
    bool QuitComputerGo = false;
    // Bit mask of the held camera keys (A 1, D 2, W 4, S 8, Up 16, Down 32,
    // O 64, I 128, E 256, Q 512).
    int32_t moving = 0;
    // The rebuild request of the frame drawing: the HighResClock seconds of
    // the last resize (rebuild once 0.3 s pass without another), 1 or 0.15
    // (the next frame; 0.15 with the table's stored cameras), 0 nothing.
    double ResizedAt = 0;
};

LoopState& Loop();
// Installs a state (nullptr restores the built-in one). The caller keeps ownership.
void InstallLoop(LoopState* state);
