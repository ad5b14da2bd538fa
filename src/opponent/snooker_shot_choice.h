#pragma once
// The computer's shot search in the snooker games (Short, Full, Mega and Test Snooker): a
// soft roll-up behind a colour (Pro and Master), a pot, a snooker or safety shot, or an
// escape, each judged by trial shots on the live table. Returns the cue pose the computer's
// turn animates to and strikes, spoiled by the level's error (an empty pose: no strike), and
// nominates a colour or the escape's ball when one is needed.
#include "physics/cue_pose.h"

CuePose ChooseSnookerShot();
