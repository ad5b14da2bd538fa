#pragma once
// The strike: the player's stroke handed to the simulation. Shoot is what a
// player's click does (it tells the other machine, then strikes); whack
// strikes the cue ball with the cue as it stands, on this machine, for a
// player, the computer or a replay alike.
//
// Shoot on line out of turn strikes nothing and sends nothing: the player is
// told it is not their turn and the program waits for the opponent.
// Faults are reported (shown) with " in shoot at " / " in whack at " and the
// line; the steps done before the fault stay done.
void Shoot();
void whack();
