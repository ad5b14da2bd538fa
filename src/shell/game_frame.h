#pragma once
// One frame of the game: the drawing's steps (render/redraw.*) with the
// running shot's steps between them (rules/shot_runner.*). While a shot runs
// (mode 22) its end-of-shot fouls are judged before the views are drawn, and
// after the present the shot ends at rest or takes its next tick.
//
// Every fault is reported (shown) as " in Redraw at " and the line of its
// step, and ends the frame. With drawing paused after a failure during a
// running, unpaused shot, the frame draws nothing but still ends the shot and
// ticks, so that the shot cannot freeze.
#include "render/redraw.h"

// One frame. DontCycle: the running shot gets no tick (pending events run
// instead).
void redraw(RedrawWindow& window, bool DontCycle);
