#include "opponent/snooker_shot_choice.h"

// Not searched yet: no strike.
CuePose ChooseSnookerShot() { return CuePose{}; }
