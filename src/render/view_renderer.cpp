/*
 * Draws one 3D view by setting device state and calling the drawing routines in a fixed order.
 * RenderView prepares reflections and the camera, and flip then takes either the game's path or
 * the table editor's. Blending, lighting, depth writing, vertex format and texture carry over from
 * one step to the next, so a step that is moved or added must leave behind what its successors
 * rely on. The ball slots are written to the shared drawing resources, which makes them valid for
 * the view being drawn and not for the next one.
 */
#include "render/view_renderer.h"
#include "foundation/interaction_modes.h"

#include <QWidget>

#include "engine/camera_type.h"
#include "engine/cls_camera.h"
#include "engine/cls_d3d_engine.h"
#include "engine/cls_view.h"
#include "engine/collision_debug.h"
#include "engine/engine_meshes.h"
#include "engine/engine_parts.h"
#include "engine/vertex_arrays.h"
#include "engine/vertex_builders.h"
#include "engine/vertex_records.h"
#include "foundation/profiler.h"
#include "foundation/vector_math.h"
#include "physics/cue_pose.h"
#include "physics/shot_record.h"
#include "physics/physics_params.h"
#include "physics/simulation_state.h"
#include "physics/table_in_play.h"
#include "physics/table_state.h"
#include "platform/gfx/d3dx_math.h"
#include "platform/gfx/render_states.h"
#include "render/ball_imposters.h"
#include "render/collision_probe.h"
#include "render/cue_drawing.h"
#include "render/make_resources.h"
#include "render/table_markings.h"
#include "render/view_passes.h"
#include "scene/cls_scene.h"
#include "scene/material_library.h"

namespace {

constexpr int32_t kOpaqueRed = static_cast<int32_t>(0xFFFF0000u);
constexpr int32_t kHalfWhite = static_cast<int32_t>(0x80FFFFFFu);
constexpr float kNearestReflection = 10000;  // squared metres
constexpr float kGuideButtHeight = 0.4f;     // metres
const QString kNetTexture = QStringLiteral("pics\\net.png");

bool IsOverlayMode(int32_t mode) { return mode == kSwingCue || mode == kComputerThinking || mode == kSetSpin; }

}  // namespace

// Fills the slots one at a time, each time scanning for the nearest ball that has none yet. With
// balls 1, 2 and 3 at 2, 1 and 3 metres ahead and two slots, ball 2 gets slot 1, ball 1 gets slot
// 2, ball 3 keeps 0 and the result is {2, 1}.
std::vector<int16_t> AssignReflectionSlots(BallDrawings& drawn, const Vec3& eye, const Vec3& ahead, int16_t count,
                                           int16_t slotCount) {
    const TableState& table = Table();
    // Must come first: a slot left from another view would make the scan below take that ball for
    // one already served.
    for (int16_t i = 1; i <= count; ++i) drawn.Ball(i).ReflectionSlot = 0;
    std::vector<int16_t> given;
    for (int16_t r = 1; r <= slotCount; ++r) {
        int16_t nearest = 0;
        float best = kNearestReflection;
        for (int16_t i = 1; i <= count; ++i) {
            const BallRecord& ball = table.Ball(i);
            if (drawn.Ball(i).ReflectionSlot != 0) continue;
            const Vec3 to = Vec3Sub(ball.Position, eye);
            if (Vec3Dot(ahead, to) <= 0) continue;
            const float d = Vec3LengthSq(to);
            // The strict comparison keeps the lower-numbered ball when two are equally far, and
            // refuses a ball at exactly 100 metres.
            if (d < best) {
                best = d;
                nearest = i;
            }
        }
        // If no ball qualifies for this slot, none will for a later one. Stopping here keeps the
        // list free of gaps, so its index plus one is the slot.
        if (nearest == 0) break;
        drawn.Ball(nearest).ReflectionSlot = r;
        given.push_back(nearest);
    }
    return given;
}

void TableRenderer::RenderView(int16_t viewindex, ClsView& v, bool /*DrawReflections*/, bool DrawMonitors) {
    ProfileStart(ProfileId::RenderView);
    ClsCamera& cam = v.camera;
    const Vec3 eye = cam.GetPosition();
    const Vec3 ahead = Vec3Normalize(Vec3Sub(cam.GetFocus(), eye));
    // Has to precede the slot assignment, which takes the number of slots from this field. The
    // value stays in the view afterwards.
    if (parts_.WithReflections && cam.CameraType == CameraTypeCue) v.numReflections = 6;
    const std::vector<int16_t> slotBalls = AssignReflectionSlots(parts_.res.DrawnBalls, eye, ahead, Table().NumBalls, v.numReflections);
    // The list counts from 0 and the slots from 1, hence r + 1.
    for (size_t r = 0; r < slotBalls.size(); ++r)
        parts_.passes.MakeReflectionTexture(static_cast<int16_t>(r + 1), Table().Ball(slotBalls[r]).Position, eye, v,
                                            viewindex, slotBalls[r]);
    // May move the camera, so it comes before ApplyCamera. The reflection pictures above were made
    // from the eye position read earlier, while flip is given the position read afresh.
    if (cam.CameraType == CameraTypeCue) parts_.passes.DirectCamera(v);
    parts_.engine.ApplyCamera(cam, false);
    if (cam.CameraType != CameraTypeScorePanel)
        flip(v.name, viewindex, v, cam, v.numReflections > 0, DrawMonitors, kOpaqueRed, cam.GetPosition());
    ProfileStop(ProfileId::RenderView);
}

// Raising both planes by d lowers the depth Direct3D computes for a visible point, so the layer
// wins over a surface in the same place. For a point at 2 with planes 0.1 and 10 the depth is
// about 0.960; shifted by 0.1 it becomes about 0.918. ApplyCamera is needed because changing the
// camera object alone does not reach the device. Each shift needs its opposite afterwards.
void TableRenderer::Shift(ClsCamera& cam, float d) {
    cam.ShiftPlanes(d);
    parts_.engine.ApplyCamera(cam, false);
}

void TableRenderer::flip(const QString& /*name*/, int16_t viewindex, ClsView& v, ClsCamera& cam,
                         bool /*DrawReflections*/, bool /*DrawMonitors*/, int32_t /*BGColour*/,
                         const Vec3& /*CameraPosition*/, int16_t ExcludeBall, bool /*EMMISIVE*/) {
    ProfileStart(ProfileId::Flip);
    if (parts_.window.EditingTable())
        EditorDrawing(cam);
    else
        GameDrawing(viewindex, v, cam, ExcludeBall);
    ClsD3dEngine& engine = parts_.engine;
    // The drawing before may have left a world matrix of its own, and what follows is given in
    // table coordinates.
    engine.SetWorld(0, IdentityMatrix());
    if (parts_.window.mode() == kProbingZones) {
        parts_.pool.SetTexture(QStringLiteral("pics\\blank.png"), true);
        DrawCollisionTriangles(engine, PickedDebugTriangles(Simulation(), Table()));
    }
    ProfileStop(ProfileId::Flip);
}

void TableRenderer::Guides(int16_t viewindex) {
    ClsD3dEngine& engine = parts_.engine;
    // The guides are tested against depth but do not write it, so these see-through strips cannot
    // hide each other or anything drawn later.
    engine.zwrite(false);
    engine.Lighting(false);
    engine.AlphaBlend(true);
    engine.SetWorld(0, IdentityMatrix());
    engine.SetFVF(kTexVertexFvf, false);
    engine.SetAlphaArg(D3DTA_TEXTURE, false);
    parts_.pool.SetTexture(QStringLiteral("pics\\tj.png"), true);
    // The aiming guides and the ball trails are drawn here.
    parts_.passes.drawTrajectories(viewindex);
    // Set again in case drawing the trajectories changed it. Lighting stays off and blending on
    // when this returns.
    engine.SetAlphaArg(D3DTA_TEXTURE, false);
    engine.zwrite(true);
}

void TableRenderer::GameDrawing(int16_t viewindex, ClsView& v, ClsCamera& cam, int16_t ExcludeBall) {
    ClsD3dEngine& engine = parts_.engine;
    DrawingResources& res = parts_.res;
    const MaterialLibrary& library = Materials();
    const int32_t type = cam.CameraType;
    const bool overhead = type == CameraTypeOverhead;
    // A material number beyond the end of the list counts as not in use.
    const auto inUse = [&](int m) {
        return static_cast<size_t>(m) < res.MaterialInUse.size() && res.MaterialInUse[static_cast<size_t>(m)];
    };

    engine.SetFVF(kMeshVertexFvf, false);
    engine.SetWorld(0, IdentityMatrix());
    engine.AlphaBlend(true);
    // Opaque materials go first so that their colour and depth are in place when the translucent
    // ones are blended over them. Material numbers start at 1.
    for (int16_t m = 1; m <= library.count; ++m) {
        const Material& material = library.entries.at(static_cast<size_t>(m));
        if (!inUse(m) || material.alpha != 1) continue;
        if (overhead && material.invisible2d) continue;
        engine.SetMyMaterial(m);
        DrawMeshSubset(engine, res.TableMesh, m);
    }

    Shift(cam, 0.0001f);
    engine.AlphaBlend(true);
    engine.SetAlphaArg(D3DTA_TEXTURE, false);
    for (int16_t m = 1; m <= library.count; ++m) {
        const Material& material = library.entries.at(static_cast<size_t>(m));
        if (!inUse(m) || material.alpha == 1) continue;
        engine.SetMyMaterial(m);
        // The net is seen from both sides, so its back faces must be drawn too. Culling is put
        // back after every material.
        if (material.texture.compare(kNetTexture, Qt::CaseInsensitive) == 0) engine.CullMode(D3DCULL_NONE);
        DrawMeshSubset(engine, res.TableMesh, m);
        engine.CullMode(D3DCULL_CCW);
    }
    Shift(cam, -0.0001f);
    engine.SetFVF(kTexVertexFvf, false);

    if (type == CameraTypeFree || type == CameraTypeCue || overhead) {
        parts_.pool.SetTexture(QStringLiteral("pics\\words.png"), true);
        engine.Lighting(false);
        DrawTableMarks(engine, parts_.marks, cam);
    }

    engine.zwrite(true);
    engine.Lighting(false);
    engine.SetAlphaArg(D3DTA_TEXTURE, false);

    if (!overhead) {
        // Seven times the shift of the translucent materials, which places the shadows in front of
        // those on the same surface. Depth writing is off so that overlapping shadows do not cut
        // each other out.
        cam.ShiftPlanes(0.0007f);
        engine.zwrite(false);
        engine.ApplyCamera(cam, false);
        DrawBallShadows(parts_);
        engine.zwrite(true);
        Shift(cam, -0.0007f);
    }

    engine.AlphaBlend(true);
    DrawFlatImposters(parts_, viewindex);
    // The solid imposters take vertices already in screen coordinates; the format is set back
    // right after them for the broken glass.
    engine.SetFVF(kTLTexVertexFvf, false);
    DrawSolidImposters(parts_, v, viewindex);
    engine.SetFVF(kTexVertexFvf, false);
    DrawBrokenGlass(parts_);

    // Read once, so that the two tests on it agree and the guides are drawn in just one of the two
    // places. A butt at 0.3 puts them under the balls, one at 0.55 over them.
    const float butt = Cue().Butt.z;
    // At exactly the height the guides go under the balls.
    if (butt <= kGuideButtHeight) Guides(viewindex);

    DrawBallimposters(parts_, cam, viewindex, ExcludeBall);

    if (parts_.WithReflections) {
        parts_.passes.MirrorBalls(cam, ExcludeBall);
        // The mirror images may leave another vertex format behind.
        engine.SetFVF(kTexVertexFvf, false);
    }

    if (overhead || type == CameraTypeCue) parts_.passes.DrawWordsAndNumbers(cam, viewindex);
    if (IsOverlayMode(parts_.window.mode())) parts_.passes.DrawPercentage(cam, viewindex);

    if (type == CameraTypeCue) {
        if (Physics().SelectedCueBall != 0 && Shot().CueMeetsBall) DrawChalkSpot(parts_);
        if (parts_.window.mode() == kComputerThinking) parts_.passes.DrawCommentary(viewindex);
    }

    if (butt > kGuideButtHeight) Guides(viewindex);

    // Undoes the unlit, blended state of the passes above, since the cue is a solid, lit object.
    engine.Lighting(true);
    engine.AlphaBlend(false);
    DrawCue(parts_);
}

void TableRenderer::EditorDrawing(ClsCamera& cam) {
    ClsD3dEngine& engine = parts_.engine;
    ViewPasses& passes = parts_.passes;
    engine.Lighting(true);
    engine.SetWorld(0, IdentityMatrix());
    if (parts_.window.SkinsShown())
        for (int16_t m = 1; m <= Materials().count; ++m) passes.DrawSkinsOfMaterial(m);
    passes.DrawLights();
    passes.DrawBuds();
    Shift(cam, 0.0001f);
    passes.DrawHighlightSkin();
    Shift(cam, -0.0001f);
    engine.SetFVF(kTexVertexFvf, false);
    passes.DrawEditorLabels(parts_.window.mode());

    const clsscene* scene = InPlay().Scene.get();
    // Without a scene, or with one of no width, there is no table picture to lay down.
    if (scene && scene->width() != 0) {
        const float w = scene->width() / 2, h = scene->height() / 2;
        // Four corners in strip order make two triangles, centred on the origin and just below
        // height 0. A scene 3.6 by 1.8 gives corners at plus or minus 1.8 and 0.9.
        TexVerts[0] = MakeTexVertex(w, h, -0.001f, 1, 1, kHalfWhite);
        TexVerts[1] = MakeTexVertex(-w, h, -0.001f, 0, 1, kHalfWhite);
        TexVerts[2] = MakeTexVertex(w, -h, -0.001f, 1, 0, kHalfWhite);
        TexVerts[3] = MakeTexVertex(-w, -h, -0.001f, 0, 0, kHalfWhite);
        engine.SetFVF(kTexVertexFvf, false);
        engine.AlphaBlend(true);
        // Takes the alpha from the vertex colour, whose 0x80 of 0xFF makes the picture about half
        // transparent.
        engine.SetAlphaArg(D3DTA_DIFFUSE, false);
        parts_.pool.SetTexture(QStringLiteral("table"), false);
        engine.DrawTexVertices(D3DPT_TRIANGLESTRIP, 2);
    }

    Shift(cam, 0.0001f);
    engine.SetFVF(kLineVertexFvf, false);
    parts_.pool.SetTexture(QStringLiteral("pics\\blank.png"), false);
    engine.AlphaBlend(true);
    engine.Lighting(false);
    passes.DrawGrid();
    Shift(cam, -0.0001f);

    engine.SetWorld(0, IdentityMatrix());
    engine.AlphaBlend(false);
    // Twice the grid's shift, so the cursor and the editor's lines win where they meet the grid.
    Shift(cam, 0.0002f);
    passes.DrawEditcursor();
    // Makes sure depth testing is on for the lines, whatever drawing the cursor left.
    engine.zbuffer(true);
    passes.DrawEditorLines();
    Shift(cam, -0.0002f);
}
