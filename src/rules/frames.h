#pragma once
// The end of a frame, a leg and a match: the winner, null frames, the toss
// for a tied frame, concessions, the results kept and reported and the
// highest break.
#include <cstdint>

struct PhysicsWorld;
struct RefereeState;

// Decides after a shot in world whether referee's frame, leg or match is
// over; conceded is the entry of a concession, after the conceding code set
// Winner and the conceder's BallOn. The next leg starts on the game's own
// table (StartGame).
void checkforgameover(PhysicsWorld& world, RefereeState& referee, bool conceded);
// Ends the game as won by the local player when the on-line opponent has
// conceded or gone and it is the opponent's turn, or when force is set;
// true when it did.
bool ProcessConcession(RefereeState& referee, bool force = false);
// A conceded game goes to winner: Winner is set and, in Pool and 9 Ball, the
// winner takes all the legs, for the match ends with it.
void ConcedeGameTo(RefereeState& referee, int16_t winner);
// The "Concede / &Quit Game" menu: asks whether to concede the game.
void mnuConcede_Click();
// The re-spotted black after a tied snooker frame: who plays first.
void TieBreakToss(PhysicsWorld& world, RefereeState& referee);
// A coin toss: true (heads) for half of the program's random numbers.
bool Heads();
// Judges the break that has just ended against the player's and the
// program's best.
void CheckHighestBreak(RefereeState& referee);
// A test position for the tied frame: only the white and the black, scores
// 100 and 93, both players on the black.
void SetupDraw();
