#include "rules/ball_in_hand.h"

// The placing itself belongs with the turn rules; until they are here the
// white stays flagged for respotting where the caller left it.
void SetupBallInHand() {}
