#pragma once
// Giving the player on turn the white in hand.

// The player on turn places the white (in the D in snooker, anywhere in
// 9 Ball); a computer player has it placed for it.
void SetupBallInHand();
