/*
 * Forwards each choice to the free search function of the same name; the leading :: keeps a method
 * from calling itself.
 */
#include "opponent/game_shot_chooser.h"

#include "opponent/nine_ball_shot_choice.h"
#include "opponent/pool_shot_choice.h"
#include "opponent/snooker_shot_choice.h"

CuePose GameShotChooser::ChooseSnookerShot() { return ::ChooseSnookerShot(); }
CuePose GameShotChooser::ChoosePoolShot() { return ::ChoosePoolShot(); }
CuePose GameShotChooser::ChooseNineBallShot() { return ::ChooseNineBallShot(); }
