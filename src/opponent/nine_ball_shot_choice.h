#pragma once
// The computer's shot search in 9 Ball: the cue pose the computer's
// turn animates to and strikes (an empty pose: no strike).
#include "input/cue_pose.h"

CuePose ChooseNineBallShot();
