#pragma once
// The end of a frame, a leg and a match: the winner, null frames, the toss
// for a tie, a concession, the results sent and the highest break.

// Decides whether the frame, leg or match is over after a shot; concession
// is the entry a conceding code takes.
void checkforgameover(bool concession);
// Records a finished visit's break when it is the player's highest.
void CheckHighestBreak();
