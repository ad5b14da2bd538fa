#pragma once
// Where the white may be placed with ball in hand: inside the D in the
// snooker games (the baulk line itself and the D's arc excluded); elsewhere
// on the bed away from the cushions, and behind the head string in Pool
// and on a 9 Ball break (the head string itself allowed). Nothing is valid
// on a table without a frame. The mouse's preview and placement and the
// computer's placement use it alike.
#include "platform/gfx/d3dx_types.h"

// A fault is reported (shown) and answers false.
bool validwhitepositiom(const Vec3& position);
