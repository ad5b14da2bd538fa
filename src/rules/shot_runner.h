#pragma once
// The shot runner: the one place that runs a shot. whack starts it, StepShot
// advances it one tick, EndShotAtRest ends it once everything has stopped.
// The frame loop, the computer's trials, self-play and the tests all run
// shots through it; none of it needs a graphics engine or a window.
//
// Each step takes the world it runs the shot in and, where it strikes or
// judges, the referee state that world's referee link judges by
// (RefereeOf(world)); the game passes its live world and referee. What is
// the game's rather than the world's (the main window, shot control, the
// loop state, the replay and retake files, the game link) the steps still
// reach as installed.
#include <QString>
#include <cstdint>

struct PhysicsWorld;
struct RefereeState;

// whack strikes the cue ball with the cue as it stands, on this machine, for
// a player, the computer or a replay alike: the referee's shot state is
// reset, the game state saved for the replay (and, against the computer in a
// numbered game, sent to the game server), and the cue given its velocity.
// Faults are reported (shown) with " in whack at " and the line; the steps
// done before the fault stay done.
void whack(PhysicsWorld& world, RefereeState& referee);
// A strike of the live game the miss rule can take back: whack on the live
// world and referee, then the table as struck is kept in ball file 0, which
// putting the balls back after a miss reads. A fault writing the file is
// thrown to the caller.
void StrikeKeepingTable();
// The state before the last strike of a person at this machine: the retake
// puts it back, so a player retakes their own shot even after the computer
// has replied (ar.dat then holds the computer's shot).
QString RetakeSnapshot();

// The end of a shot once every ball and the cue have stopped: the balls are
// stopped exactly, the cue is put away without spin and the referee judges
// the shot (AfterShot).
void EndShotAtRest(PhysicsWorld& world, RefereeState& referee);

// The shot is at rest: no ball moves and the cue has stopped.
bool ShotAtRest(const PhysicsWorld& world);
// One tick of the simulation (cycle); returns the tick's outcome.
int32_t StepShot(PhysicsWorld& world);
// Ticks until the shot is at rest, checking before each tick; false when it
// is still moving after maxTicks ticks.
bool RunShotToRest(PhysicsWorld& world, int32_t maxTicks);
// The end-of-shot fouls, once the balls and the cue have stopped (the frame
// loop judges them before the frame's views are drawn).
void EndOfShotFoulsAtRest(PhysicsWorld& world, RefereeState& referee);
// A running shot's step after each drawn frame: at rest the shot ends
// (EndShotAtRest) and a replay that ends so pauses with "Replay complete"
// and mode 118; then one tick, unless DontCycle or the game is paused, when
// pending events run instead.
void RunningShotFrameStep(PhysicsWorld& world, RefereeState& referee, bool DontCycle);
