#include "render/table_drawing.h"

#include <QWidget>

#include "engine/ball_atlas.h"
#include "engine/vertex_records.h"
#include "engine/view_set.h"
#include "physics/physics_params.h"
#include "physics/table_state.h"
#include "render/scene_lights.h"
#include "render/scene_meshes.h"
#include "rules/referee_state.h"

void RenderTableDrawing::MakeTableMarks(int32_t gameType, float width) { ::MakeTableMarks(marks_, gameType, width); }

void RenderTableDrawing::ClearTableMarks() {
    marks_.Marks = 0;
    marks_.Thinmarks = 0;
}

void RenderTableDrawing::DropTableMesh() { res_.TableMesh.reset(); }

void RenderTableDrawing::BuildTableMesh(clsscene& s) {
    res_.TableMesh = ConvertToMesh3(s, ctx_.engine, kMeshVertexFvf, false, {}, 0, false, res_.MaterialInUse, false,
                                    QString(), false);
}

void RenderTableDrawing::KeepTableMesh() {
    keptMesh_ = res_.TableMesh;
    keptMaterialInUse_ = res_.MaterialInUse;
}

void RenderTableDrawing::RestoreTableMesh() {
    res_.TableMesh = keptMesh_;
    res_.MaterialInUse = keptMaterialInUse_;
}

void RenderTableDrawing::ApplyAllLights(const clsscene& s) { ::ApplyAllLights(ctx_.engine, s); }

void RenderTableDrawing::makeStripesAndSpots(int16_t size) {
    TableState& table = Table();
    ::makeStripesAndSpots(ctx_.engine, table.Balls, table.NumBalls, size);
}

int16_t RenderTableDrawing::FindView(int16_t cameraType) { return ctx_.views.FindView(cameraType); }

void RenderTableDrawing::Imposterballs(int16_t viewindex, const clsscene& s) {
    if (viewindex == 0) return;
    TableState& table = Table();
    BallAtlasContext atlas{ctx_.engine, ctx_.pool, ctx_.fonts, Physics().BallRadius, ctx_.WithReflections,
                           &BallLighting};
    ::Imposterballs(atlas, true, res_.BallMeshes, table.Balls, table.NumBalls, viewindex, ctx_.views.view(viewindex),
                    s, Referee().CurrentGame.GameType, ctx_.BallTextureSize);
}
