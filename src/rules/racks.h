#pragma once
// Racking the balls of a game type on the loaded table's frame: the ball
// radius, the D, the number of reds, the colour table and every ball's
// place, spot, name, colour, value, group and rest state.
#include <cstdint>

// Racks gameType (normally CurrentGame.GameType): the snooker family here,
// Pool and 9 Ball through their own racks. A fault is reported (" in
// Setupballs") and leaves the rack as far as it got.
void Setupballs(int32_t GameType);
// The 15-ball pool triangle; NumReds is left alone.
void SetupPoolRack();
// The 9 Ball diamond: the 1 at the apex, the 9 in the middle, the others in
// random slots off line and in slots both machines agree on on line.
void SetupNineBallRack();
