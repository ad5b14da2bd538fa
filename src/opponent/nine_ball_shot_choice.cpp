#include "opponent/nine_ball_shot_choice.h"

// Not searched yet: no strike.
CuePose ChooseNineBallShot() { return CuePose{}; }
