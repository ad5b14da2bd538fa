#pragma once
// The game's own passes of the view drawing: the automatic cue camera, and
// the guides, the cue shadow and the ball trails of the shot in play.
#include "engine/cls_d3d_engine.h"
#include "render/automatic_cameras.h"
#include "render/guide_drawing.h"
#include "render/view_passes.h"
#include "shell/trajectory_options.h"

class GamePasses : public ViewPasses {
public:
    // The automatic cue camera; nothing places a Cue Cam while it is unset.
    AutomaticCameras* cameras = nullptr;
    void DirectCamera(ClsView& v) override {
        if (cameras) cameras->DirectCamera(v);
    }
    void drawTrajectories(int16_t /*viewindex*/) override {
        if (Engine) ::drawTrajectories(*Engine, TrajectoryOptionsNow());
    }
};
