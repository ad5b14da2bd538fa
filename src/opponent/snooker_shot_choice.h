#pragma once
// The computer's shot search in the snooker games (Short, Full, Mega and Test Snooker): the cue pose the computer's
// turn animates to and strikes (an empty pose: no strike).
#include "input/cue_pose.h"

CuePose ChooseSnookerShot();
