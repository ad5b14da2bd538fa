#pragma once
// The shot choosers of the game types, as the computer's turn calls them.
#include "opponent/computer_window.h"

class GameShotChooser : public ShotChooser {
public:
    CuePose ChooseSnookerShot() override;
    CuePose ChoosePoolShot() override;
    CuePose ChooseNineBallShot() override;
};
