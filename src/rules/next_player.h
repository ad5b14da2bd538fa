#pragma once
// Passing the turn.

struct RefereeState;

// Judges the break that ended, gives the turn to referee's next player and
// sets the mode for whoever plays now: 110 (waiting) for a computer or a
// remote player, 1 for a person at this machine.
void NextPlayer(RefereeState& referee);
