/*
 * Carries out the table loader's drawing requests by passing them on to the rendering functions,
 * together with the shared resources, the marks and the engine's context. Marks, dropping the mesh
 * and keeping or restoring it need no context; whatever goes through Context() does.
 */
#include "render/table_drawing.h"

#include <QWidget>

#include "render/ball_atlas.h"
#include "engine/vertex_records.h"
#include "engine/view_set.h"
#include "physics/physics_params.h"
#include "physics/table_state.h"
#include "render/scene_lights.h"
#include "render/scene_meshes.h"
#include "platform/system/program_error.h"
#include "rules/referee_state.h"

ResourceContext& RenderTableDrawing::Context() const {
    if (!ctx_) RaiseError(QStringLiteral("Object variable or With block variable not set"), 91);
    return *ctx_;
}

// The leading :: picks the free function; without it the name would mean this method.
void RenderTableDrawing::MakeTableMarks(int32_t gameType, float width) { ::MakeTableMarks(marks_, gameType, width); }

// Resetting the counts is enough, as drawing and appending go by them; the old vertices stay in
// the arrays until overwritten.
void RenderTableDrawing::ClearTableMarks() {
    marks_.Marks = 0;
    marks_.Thinmarks = 0;
}

void RenderTableDrawing::DropTableMesh() { res_.TableMesh.reset(); }

// Without a context the error is raised before the assignment, so the previous mesh stays in
// place.
void RenderTableDrawing::BuildTableMesh(clsscene& s) {
    res_.TableMesh = ConvertToMesh3(s, Context().engine, kMeshVertexFvf, false, {}, 0, false, res_.MaterialInUse, false,
                                    QString(), false);
}

// The mesh and its material flags belong together and are kept and restored as a pair.
void RenderTableDrawing::KeepTableMesh() {
    keptMesh_ = res_.TableMesh;
    keptMaterialInUse_ = res_.MaterialInUse;
}

void RenderTableDrawing::RestoreTableMesh() {
    res_.TableMesh = keptMesh_;
    res_.MaterialInUse = keptMaterialInUse_;
}

void RenderTableDrawing::ApplyAllLights(const clsscene& s) { ::ApplyAllLights(Context().engine, s); }

void RenderTableDrawing::makeStripesAndSpots(int16_t size) {
    ::makeStripesAndSpots(Context().engine, res_.DrawnBalls.Balls, Table().NumBalls, size);
}

int16_t RenderTableDrawing::FindView(int16_t cameraType) { return Context().views.FindView(cameraType); }

void RenderTableDrawing::Imposterballs(int16_t viewindex, const clsscene& s) {
    // Returning before Context() is reached lets view 0 pass even when no context is set.
    if (viewindex == 0) return;
    PictureBalls(viewindex, s, true);
}

void RenderTableDrawing::RefreshImposterballs(int16_t viewindex, const clsscene& s) {
    PictureBalls(viewindex, s, false);
}

void RenderTableDrawing::PictureBalls(int16_t viewindex, const clsscene& s, bool rebuild) {
    ResourceContext& ctx = Context();
    TableState& table = Table();
    BallAtlasContext atlas{ctx.engine, ctx.pool, ctx.fonts, Physics().BallRadius, ctx.WithReflections, &BallLighting};
    ::Imposterballs(atlas, rebuild, res_.BallMeshes, table.Balls, res_.DrawnBalls.Balls, table.NumBalls, viewindex,
                    ctx.views.view(viewindex), s, Referee().CurrentGame.GameType, ctx.BallTextureSize);
}
