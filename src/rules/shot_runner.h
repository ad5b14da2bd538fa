#pragma once
// Running a shot: whack starts it, EndShotAtRest ends it once everything has
// stopped.
//
// whack strikes the cue ball with the cue as it stands, on this machine, for
// a player, the computer or a replay alike: the referee's shot state is
// reset, the game state saved for the replay (and, against the computer in a
// numbered game, sent to the game server), and the cue given its velocity.
// Faults are reported (shown) with " in whack at " and the line; the steps
// done before the fault stay done.
void whack();

// The end of a shot once every ball and the cue have stopped: the balls are
// stopped exactly, the cue is put away without spin and the referee judges
// the shot (AfterShot).
void EndShotAtRest();
