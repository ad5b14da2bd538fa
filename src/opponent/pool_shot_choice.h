#pragma once
// The computer's shot search in Pool: the break, then stages from potting to
// safety to a last-resort strike, each trying strikes on the live table; the
// first accepted trial's pose, spoilt by the skill error, is the strike.
#include "physics/cue_pose.h"

CuePose ChoosePoolShot();
