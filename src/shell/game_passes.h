#pragma once
// The game's own passes of the view drawing: the balls' reflection
// pictures and shells, the automatic cue camera, the guides, the cue shadow
// and the ball trails of the shot in play, the
// pictures laid over the views (numbers, words, the stroke power and the
// computer's commentary), and in design mode the edited scene with the
// editor's marks, the editor grid and the editor cursor.
#include <memory>

#include "engine/cls_grid.h"
#include "editor/editor_cursor.h"
#include "editor/texturing.h"
#include "engine/cls_d3d_engine.h"
#include "engine/view_set.h"
#include "rules/shot_control_state.h"
#include "physics/table_in_play.h"
#include "render/automatic_cameras.h"
#include "render/ball_reflections.h"
#include "render/guide_drawing.h"
#include "render/make_resources.h"
#include "render/scene_drawing.h"
#include "render/view_overlays.h"
#include "render/view_passes.h"
#include "render/view_renderer.h"
#include "scene/cls_scene.h"
#include "shell/commentary.h"
#include "shell/overlay_state.h"
#include "shell/trajectory_options.h"

class GamePasses : public ViewPasses {
public:
    GamePasses(const DrawingResources& res, const CommentaryText& commentary, const SceneDrawingWindow& window)
        : res_(res), commentary_(commentary), window_(window) {}
    // The engine's parts once it exists; nullptr: the overlays and the
    // editor's picture draw nothing.
    void SetContext(ResourceContext* context) {
        ctx_ = context;
        scene_ = context ? std::make_unique<SceneDrawing>(context->engine, context->pool, window_) : nullptr;
    }

    // The view renderer whose flip draws the reflection pictures and the
    // targets they go to; nullptr: no reflections are drawn.
    void SetReflections(TableRenderer* renderer, TableTargets* targets) {
        renderer_ = renderer;
        targets_ = targets;
    }
    void MakeReflectionTexture(int16_t r, const Vec3& ballPosition, const Vec3& cameraPosition, ClsView& v,
                               int16_t viewindex, int16_t ball) override {
        if (renderer_ && targets_)
            ::MakeReflectionTexture(*renderer_, *targets_, r, ballPosition, cameraPosition, v, viewindex, ball);
    }
    void MirrorBalls(ClsCamera& cam, int16_t ExcludeBall) override {
        if (renderer_ && targets_) ::MirrorBalls(renderer_->Parts(), *targets_, cam, ExcludeBall);
    }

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

    // The edited scene and the editor's marks.
    void DrawSkinsOfMaterial(int16_t m) override {
        if (const SceneRecord* s = Edited()) scene_->DrawSkinsOfMaterial(*s, m);
    }
    void DrawLights() override {
        if (const SceneRecord* s = Edited()) scene_->DrawLights(*s);
    }
    void DrawBuds() override {
        if (const SceneRecord* s = Edited()) scene_->DrawBuds(*s);
    }
    void DrawHighlightSkin() override {
        if (const SceneRecord* s = Edited()) scene_->DrawHighlightSkin(*s);
    }
    void DrawEditorLabels(int32_t mode) override {
        if (const SceneRecord* s = Edited()) scene_->DrawEditorLabels(*s, mode);
    }
    void DrawEditorLines() override {
        if (const SceneRecord* s = Edited()) scene_->DrawEditorLines(*s);
    }
    void DrawGrid() override {
        if (ctx_) Grid().DrawGrid(ctx_->engine);
    }
    void ReProjectTexture() override {
        if (clsscene* scene = InPlay().Scene.get()) ::ReProjectTexture(*scene);
    }
    void DrawEditcursor() override {
        if (!ctx_) return;
        const ShotControlState& sc = ShotControl();
        const clsscene* scene = InPlay().Scene.get();
        ::DrawEditcursor(ctx_->engine, Grid(), sc.MousePoint, sc.PickPointOnGrid, scene ? &scene->Data() : nullptr);
    }

private:
    OverlayParts Parts() const { return {ctx_->engine, ctx_->pool, ctx_->fonts, res_.StockMaterials[1]}; }
    // The scene being edited; nullptr before the engine's parts or a scene exist.
    const SceneRecord* Edited() const {
        const clsscene* scene = InPlay().Scene.get();
        return scene_ && scene ? &scene->Data() : nullptr;
    }

    const DrawingResources& res_;
    const CommentaryText& commentary_;
    const SceneDrawingWindow& window_;
    ResourceContext* ctx_ = nullptr;
    std::unique_ptr<SceneDrawing> scene_;
    TableRenderer* renderer_ = nullptr;
    TableTargets* targets_ = nullptr;
};
