#pragma once
// The strike: the player's stroke handed to the simulation. Shoot is what a
// player's click does (it tells the other machine, then strikes); whack
// strikes the cue ball with the cue as it stands, on this machine, for a
// player, the computer or a replay alike.
void Shoot();
void whack();
