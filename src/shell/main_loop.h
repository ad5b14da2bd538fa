#pragma once
// The program's start, its one frame loop and its shutdown. Each pass paces
// itself to a frame rate, draws one frame (which also advances a running
// shot by one tick), grows a predicted guide, lets pending events run and
// gives the computer opponent its turn. Events run only where the loop
// pumps them; its sleeps dispatch nothing.
//
// The draw step returns with its frame drawn and on screen (the drawing
// area paints each view's picture as it is presented), so the pacing wait
// after it only fills what is left of the period, counted from the start of
// the pass: a pass lasts the longer of the period and the drawing, never
// their sum.
//
// What the loop calls goes through MainHost, which the main window
// implements and tests record; the flags it reads live in LoopState.
#include <QString>
#include <cstdint>

#include "rules/loop_state.h"

class MainHost {
public:
    virtual ~MainHost() = default;

    // ------------------------------------------------------------ start
    // Shows the main window: its construction and load step run inside,
    // and it returns with the window placed and visible.
    virtual void Show() = 0;
    virtual QString StartTable() = 0;  // the setting "StartTable"
    virtual void SetAIOppoid() = 0;
    virtual void StartGame(const QString& Venue, const QString& P1Name, const QString& p2name,
                           int16_t whostarts, bool ResetTheScores) = 0;
    // The game link's datagram queues start empty.
    virtual void ResetQuePointers() = 0;
    virtual void ResetODGQue() = 0;

    // ------------------------------------------------------------- pass
    // Lets pending events run once, deferred deletions included.
    virtual void PumpEvents() = 0;
    // The state the pass reads besides LoopState.
    virtual int32_t mode() const = 0;
    virtual bool EditingTable() const = 0;
    virtual int FramesPerSecond() const = 0;
    virtual bool NoSave() const = 0;
    virtual bool Spectating() const = 0;
    virtual bool GrowingGuide() const = 0;
    // The input control notes the time of the call.
    virtual void CheckPaused() = 0;
    virtual void redraw(bool DontCycle) = 0;
    virtual void GrowTrueGuides(int16_t cycs) = 0;
    virtual void Computergo() = 0;

    // --------------------------------------------------------- shutdown
    // Releases a window-update lock and the cursor clip.
    virtual void ReleaseWindowLocks() = 0;
    // The news socket's remote host; empty when it has none.
    virtual QString NewsRemoteHost() const = 0;
    virtual void SendNewsSocketData(const QString& data) = 0;
    virtual void InputShutdown() = 0;
    virtual void ReleaseSounds() = 0;
    // Releases the DirectX root object (after which the window may close).
    virtual void ReleaseDx8() = 0;
    // Every timer of every open window disabled, every socket closed; one
    // failing control is reported and the others go on.
    virtual void StopTimersAndSockets() = 0;
    virtual void UnloadWindows() = 0;
};

// The frame rate of a pass: 50 while handling the cue, placing the ball,
// setting spin or editing; otherwise FramesPerSecond.
float FrameRate(int32_t mode, bool EditingTable, int FramesPerSecond);

// The start sequence, then passes until ProgramEnding, then the shutdown.
// Every step is guarded: a fault is reported (shown) as its description,
// " in main at " and the step's line, and the next step runs. Returns 0.
int Main(MainHost& host);

// The pieces of Main, for callers that run one at a time.
void MainStart(MainHost& host);
// One pass of the loop; false when ProgramEnding was set at its top.
bool MainPass(MainHost& host);
void MainShutdown(MainHost& host);
