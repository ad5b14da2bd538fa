#pragma once
// The computer opponent's identity at the servers: ids 1 to 5 are the
// computer opponents of the five skill levels.

// OpponentID := the level of the ticked skill menu item, tested in the
// order Novice, Amateur, Club, Pro, Master (none ticked: it keeps its
// value); then asks the result server for the stakes of a game against the
// computer without handicap.
void SetAIOppoid();
