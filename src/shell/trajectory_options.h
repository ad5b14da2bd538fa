#pragma once
// What the guide and trail drawing reads of the game and the menus, taken
// as they stand now, for the view rendering to pass on.
#include "render/guide_drawing.h"

TrajectoryOptions TrajectoryOptionsNow();
