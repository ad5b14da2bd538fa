#pragma once
// Giving the player on turn the white in hand, and the computer's test of a
// white position.

struct PhysicsWorld;
struct RefereeState;

// When the white is flagged for respotting (and, on line, this machine's
// player is on turn): a person gets the white in hand to place (mode 3
// unless the opening question is up); a computer has it placed at once, in
// 9 Ball where the opponent chooses, else on the baulk line beside the D's
// centre (another place in the D when that spot touches a ball, leaves
// every ball on hidden or lies outside the D). The white is on the table
// afterwards. Nothing at all happens when the white is not flagged. The
// white of world, for referee's player on turn; the placement helpers of
// the D (overlap, the search for a free spot) and the 9 Ball choice work on
// the game's own table.
void SetupBallInHand(PhysicsWorld& world, RefereeState& referee);
// True when, from the white of world where it lies, no ball on has a clear
// line past either of its edges.
bool BallInHandLineTest(PhysicsWorld& world);
