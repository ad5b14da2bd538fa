#pragma once
// The strike: the player's stroke handed to the simulation. Shoot is what a
// player's click does: it tells the other machine, then strikes (whack, in
// rules/shot_runner.h).
//
// Shoot on line out of turn strikes nothing and sends nothing: the player is
// told it is not their turn and the program waits for the opponent.
// Faults are reported (shown) with " in shoot at " and the line; the steps
// done before the fault stay done.
void Shoot();
