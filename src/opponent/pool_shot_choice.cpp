#include "opponent/pool_shot_choice.h"

// Not searched yet: no strike.
CuePose ChoosePoolShot() { return CuePose{}; }
