#pragma once
// The game's own passes of the view drawing: the guides, the cue shadow and
// the ball trails of the shot in play.
#include "engine/cls_d3d_engine.h"
#include "render/guide_drawing.h"
#include "render/view_passes.h"
#include "shell/trajectory_options.h"

class GamePasses : public ViewPasses {
public:
    void drawTrajectories(int16_t /*viewindex*/) override {
        if (Engine) ::drawTrajectories(*Engine, TrajectoryOptionsNow());
    }
};
