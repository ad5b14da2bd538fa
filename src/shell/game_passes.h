#pragma once
// The game's own passes of the view drawing: the automatic cue camera, the
// guides, the cue shadow and the ball trails of the shot in play, and the
// pictures laid over the views (numbers, words, the stroke power and the
// computer's commentary).
#include "engine/cls_d3d_engine.h"
#include "engine/view_set.h"
#include "render/automatic_cameras.h"
#include "render/guide_drawing.h"
#include "render/make_resources.h"
#include "render/view_overlays.h"
#include "render/view_passes.h"
#include "shell/commentary.h"
#include "shell/overlay_state.h"
#include "shell/trajectory_options.h"

class GamePasses : public ViewPasses {
public:
    GamePasses(const DrawingResources& res, const CommentaryText& commentary)
        : res_(res), commentary_(commentary) {}
    // The engine's parts once it exists; nullptr: the overlays draw nothing.
    void SetContext(ResourceContext* context) { ctx_ = context; }

    // The automatic cue camera; nothing places a Cue Cam while it is unset.
    AutomaticCameras* cameras = nullptr;
    void DirectCamera(ClsView& v) override {
        if (cameras) cameras->DirectCamera(v);
    }
    void drawTrajectories(int16_t /*viewindex*/) override {
        if (Engine) ::drawTrajectories(*Engine, TrajectoryOptionsNow());
    }
    void DrawWordsAndNumbers(ClsCamera& /*cam*/, int16_t viewindex) override {
        if (!ctx_) return;
        OverlayParts parts = Parts();
        ::DrawWordsAndNumbers(parts, ctx_->views.view(viewindex), viewindex, OverlayStateNow(commentary_));
    }
    void DrawPercentage(ClsCamera& /*cam*/, int16_t viewindex) override {
        if (!ctx_) return;
        OverlayParts parts = Parts();
        ::DrawPercentage(parts, ctx_->views.view(viewindex));
    }
    void DrawCommentary(int16_t /*viewindex*/) override {
        if (!ctx_) return;
        OverlayParts parts = Parts();
        ::DrawCommentary(parts, OverlayStateNow(commentary_));
    }

private:
    OverlayParts Parts() const { return {ctx_->engine, ctx_->pool, ctx_->fonts, res_.StockMaterials[1]}; }

    const DrawingResources& res_;
    const CommentaryText& commentary_;
    ResourceContext* ctx_ = nullptr;
};
