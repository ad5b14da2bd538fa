/*
 * Rebuilds what the views draw with, in three stages that have to run in order. StageOne pools the
 * textures and builds the ball's shape in a scene that MakeResources owns; StageTwo converts that
 * scene and others into meshes; StageThree has the pictures of the visible views made from those
 * meshes. The table's mesh is the exception: it is made only when there is none, so a changed
 * table needs the old mesh released first. A fault in any stage is caught in MakeResources and
 * skips all that follows.
 */
#include "render/make_resources.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

#include "render/ball_atlas.h"
#include "engine/cls_d3d_engine.h"
#include "engine/dx_colours.h"
#include "engine/texture_pool.h"
#include "engine/vertex_records.h"
#include "engine/view_set.h"
#include "foundation/foundation_state.h"
#include "foundation/log.h"
#include "foundation/profiler.h"
#include "engine/device_switches.h"
#include "physics/cue_pose.h"
#include "physics/physics_params.h"
#include "physics/table_in_play.h"
#include "physics/table_state.h"
#include "platform/gfx/d3dx_mesh.h"
#include "platform/system/program_error.h"
#include "platform/web/web_browser.h"
#include "render/light_models.h"
#include "render/scene_lights.h"
#include "render/scene_meshes.h"
#include "rules/referee_state.h"
#include "scene/cls_scene.h"
#include "scene/cue_ball_models.h"
#include "scene/material_library.h"
#include "scene/reflection_surface.h"
#include "scene/sweeps.h"

namespace {

// These are compared with the view's camera.CameraType, so the numbers have to stay equal to the
// engine's camera types.
constexpr int kCameraFree = 1;
constexpr int kCameraCueCam = 3;
constexpr int kCameraScorePanel = 5;
constexpr int kCameraHelp = 6;
constexpr int kCameraOverhead = 7;
constexpr int kCameraChat = 8;

const QString kComposeBackground = QStringLiteral("#a0a0a0");

// The ball's radius in the view's pixels; false for a camera type that does
// not set one.
bool ViewBallRadius(ClsView& view, float& bpr) {
    switch (view.camera.CameraType) {
    // Pixels per metre times the radius: Bottom 799, OrthoHeight 2 and a radius of 0.03 give 400 x
    // 0.03 = 12.
    case kCameraOverhead:
        // The view's height in pixels, plus one.
        bpr = static_cast<float>(view.PixelRect().Bottom + 1) / view.camera.OrthoHeight * Physics().BallRadius;
        return true;
    case kCameraScorePanel:
        if (!view.PictureBox()) RaiseError(QStringLiteral("Object variable or With block variable not set"), 91);
        // A picture box 340 pixels wide gives (340 - 20) / 32 = 10.
        bpr = static_cast<float>(view.PictureBox()->width() - 20) / 32;
        return true;
    case kCameraCueCam:
    case kCameraFree: bpr = 64; return true;
    case kCameraHelp: bpr = 30; return true;
    // A known type, so nothing is reported; the caller leaves the view's earlier bpr in place.
    case kCameraChat: return false;
    default:
        ReportError(QStringLiteral("Unknown camera type"), false);
        return false;
    }
}

void StageOne(DrawingResources& res, ResourceContext& ctx, clsscene& ball) {
    ProfileStart(ProfileId::MR1);
    res.StockMaterials[1] = MakeMaterial(1, 1, 1, 1, 30, 0.5f);
    res.StockMaterials[2] = MakeMaterial(1, 0, 0, 0, 10, 0.5f);
    res.StockMaterials[3] = MakeMaterial(0.5f, 1, 1, 1, 0, 0.5f);
    res.StockMaterials[4] = MakeMaterial(1, 1, 0, 0, 30, 0.5f);
    res.StockMaterials[5] = MakeMaterial(0.5f, 1, 0, 0, 100, 0.5f);

    for (int16_t i = 1; i <= ctx.views.Views(); ++i) ctx.views.view(i).RefreshRequired = true;
    ApplyAllLights(ctx.engine, CurrentScene());
    ctx.pool.PoolStockTextures();

    MaterialLibrary& library = Materials();
    // The merge comes first, so that the loop below pools its textures from the merged library.
    CurrentScene().MergeMaterials(library.entries, library.count);
    // Entry 0 is passed over. Lower case gives one name to textures whose spelling differs only in
    // case.
    for (size_t m = 1; m < library.entries.size(); ++m)
        ctx.pool.PoolTexture(library.entries[m].texture.toLower(), 0, 0, 1);

    makeStripesAndSpots(ctx.engine, res.DrawnBalls.Balls, Table().NumBalls, 256);

    const int16_t detail = Switches().BallDetail;
    // Both calls work on the same scene, which StageTwo then converts. Half the detail is rounded
    // with halves to even: 16 gives 8, 5 gives 2 and 7 gives 4.
    makeball(ball, detail, detail, 0.5f, static_cast<int16_t>(std::nearbyint(detail / 2.0)), 0, 1, true);
    makeball(ball, detail, detail, 0.5f, static_cast<int16_t>(std::nearbyint(detail / 2.0)), detail, 1, false);
    ProfileStop(ProfileId::MR1);
}

void StageTwo(DrawingResources& res, ResourceContext& ctx, clsscene& ball) {
    ProfileStart(ProfileId::MR2);
    // Only the table's conversion records its materials in res.MaterialInUse, which StageThree
    // passes on; the other conversions share this throwaway list.
    std::vector<bool> scratchUsed(11, false);
    res.BallMeshes[0] =
        ConvertToMesh3(ball, ctx.engine, kMeshVertexFvf, false, {}, 0, true, scratchUsed, false, QString(), true);
    // Mesh 0 has no texture offset; these are the same ball, each with the offset of its own first
    // face. All 16 are made whatever NumBalls is.
    for (int i = 1; i <= 16; ++i) {
        const Vec2 offset = res.DrawnBalls.Ball(i).FaceUVs[0];
        res.BallMeshes[static_cast<size_t>(i)] = ConvertToMesh3(ball, ctx.engine, kMeshVertexFvf, true, offset,
                                                                0.25f, true, scratchUsed, false, QString(), true);
    }

    // Without reflections, ReflectionMesh is left as it was.
    if (ctx.WithReflections) {
        clsscene surface;
        MakeReflectionMesh(surface);
        surface.optimize(0.01f, true);
        res.ReflectionMesh = ConvertToMesh3(surface, ctx.engine, kMeshVertexFvf, false, {}, 0, true, scratchUsed,
                                            false, QString(), false);
    }

    {
        CuePose& pose = Cue();
        // Has to come before MakeCue, which is given the radii held in the pose.
        SetCueDimensions(pose);
        clsscene cue;
        MakeCue(cue, {pose.TipRadius, pose.ProfileRadii[0], pose.ProfileRadii[1], pose.ProfileRadii[2],
                      pose.ButtRadius},
                1);
        cue.optimize(0.001f, false);
        cue.UpdateSkins(false);
        res.CueMesh = ConvertToMesh3(cue, ctx.engine, kMeshVertexFvf, false, {}, 0, false, scratchUsed, true,
                                     Shared().temppath + QStringLiteral("cue.scn"), true);
    }

    {
        clsscene rect;
        MakeRect(rect, -0.5f, -0.5f, 1, 1, 1);
        res.rectmesh = ConvertToMesh3(rect, ctx.engine, kMeshVertexFvf, false, {}, 0, false, scratchUsed, false,
                                      QString(), false);
    }

    // On for the pictures StageThree makes; MakeResources switches it off once they are done.
    ctx.engine.SpecularEnable(true);

    // While a mesh exists, neither it nor MaterialInUse is made again here, so the two stay a
    // matching pair.
    if (!res.TableMesh) {
        clsscene& scene = CurrentScene();
        scene.UpdateSkins(true);
        // A table with no name (none loaded) keeps no mesh cache: its name
        // would be the data folder itself.
        const QString venue = InPlay().Venue.trimmed();
        res.TableMesh = ConvertToMesh3(scene, ctx.engine, kMeshVertexFvf, false, {}, 0, false, res.MaterialInUse,
                                       false, venue.isEmpty() ? QString() : Shared().temppath + venue, true);
    }
    ProfileStop(ProfileId::MR2);
}

void StageThree(DrawingResources& res, ResourceContext& ctx) {
    ProfileStart(ProfileId::MR3);
    TableState& table = Table();
    for (int16_t i = 1; i <= ctx.views.Views(); ++i) {
        ClsView& view = ctx.views.view(i);
        // A hidden view gets no new radius or pictures, even though the meshes have been rebuilt.
        if (!view.visible) continue;
        float bpr = 0;
        if (ViewBallRadius(view, bpr)) view.bpr = bpr;

        const int type = view.camera.CameraType;
        if (type == kCameraCueCam || type == kCameraOverhead || type == kCameraFree || type == kCameraScorePanel) {
            BallAtlasContext atlas{ctx.engine, ctx.pool, ctx.fonts, Physics().BallRadius, ctx.WithReflections,
                                   &BallLighting};
            Imposterballs(atlas, true, res.BallMeshes, table.Balls, res.DrawnBalls.Balls, table.NumBalls, i, view,
                          CurrentScene(), Referee().CurrentGame.GameType, ctx.BallTextureSize);
        }
        // The score panel has ball pictures but no object pictures, so it is absent from this
        // test.
        if ((type == kCameraCueCam || type == kCameraFree || type == kCameraOverhead) && ctx.imposters)
            ctx.imposters->MakeImposters(res.TableMesh, res.MaterialInUse, i, true);
        if (type == kCameraHelp || type == kCameraScorePanel) view.RefreshRequired = true;
    }
    ProfileStop(ProfileId::MR3);
}

}  // namespace

void MakeResources(DrawingResources& res, ResourceContext& ctx) {
    try {
        // A fault leaves the open sections open.
        ProfileStart(ProfileId::MakeResources);
        WriteLog(QStringLiteral("MakeResources"));
        clsscene ball;
        StageOne(res, ctx, ball);
        StageTwo(res, ctx, ball);
        StageThree(res, ctx);

        ctx.engine.SpecularEnable(false);
        LightModelSet().LoadLightModels();
        res.RefreshPanel = true;
        // Each link is tested before use, so a browser without a document or body is passed over.
        if (ctx.compose && ctx.compose->Document() && ctx.compose->Document()->Body())
            ctx.compose->Document()->Body()->setStyle(QStringLiteral("backgroundColor"), kComposeBackground);
        // Logged only after the steps above have succeeded; a first entry without this one points
        // to a fault.
        WriteLog(QStringLiteral("Made Resources"));
        ProfileStop(ProfileId::MakeResources);
    } catch (...) {
        const ProgramError e = AsProgramError(std::current_exception());
        ReportError(e.Description() + QStringLiteral(" at 0 in makeresources"), true);
    }
}
