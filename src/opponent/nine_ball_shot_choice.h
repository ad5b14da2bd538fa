#pragma once
// The computer's shot search in 9 Ball: stages from the break and the most
// attacking shot to the most defensive, each trying strikes on the live
// table; the first accepted trial's pose, spoilt by the skill error, is the
// strike. After the opponent's push-out, with neither a pot nor a perfect
// snooker found, the table is handed back and the pose is empty.
#include "physics/cue_pose.h"

CuePose ChooseNineBallShot();
