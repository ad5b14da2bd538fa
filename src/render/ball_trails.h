#pragma once
// Ball trails: a ribbon of up to 50 sections laid on the cloth behind every
// moving ball while "Ball Trails" is ticked. The tick adds a section every
// second sub-step; the view rendering draws them while a shot runs. The
// game context owns the trails and installs them; code reaches them
// through Trails().
#include "context/trail_state.h"

class ClsD3dEngine;


// Empties the trails of balls 1 to NumBalls.
void ResetTrails();
// Adds a section at every moving ball, 1 mm above the cloth, a third of the
// ball's radius either side of its path, in its colour: alpha 100 for the
// newest section, 2 less for each older one. A fault (a colour index
// outside the colour table) is reported (shown); the trails keep what they
// had.
void continuetrails();
// Draws every ball's trail as triangle strips straight from its vertices,
// the wrapped ring joined to its newest section, then sets culling
// anticlockwise. The caller has checked "Ball Trails".
void BufferTrails(ClsD3dEngine& engine);
