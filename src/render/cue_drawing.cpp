/*
 * Places small models in the world and draws them through the engine: a cue from its pose, a chalk
 * marker from the shot record, and a halo quad turned to the camera. The cue and the marker get
 * their world matrix from an inverted look-at matrix, scaled for the marker. The procedures leave
 * some render states changed, such as the material, so the next drawing has to set its own.
 */
#include "render/cue_drawing.h"

#include <cmath>

#include "engine/camera_type.h"
#include "engine/cls_camera.h"
#include "engine/cls_d3d_engine.h"
#include "engine/engine_meshes.h"
#include "engine/engine_parts.h"
#include "engine/sprites.h"
#include "engine/vertex_records.h"
#include "foundation/vector_math.h"
#include "physics/cue_pose.h"
#include "physics/shot_record.h"
#include "physics/physics_params.h"
#include "physics/table_state.h"
#include "platform/gfx/d3dx_math.h"
#include "platform/gfx/render_states.h"
#include "render/frame_parts.h"
#include "render/make_resources.h"
#include "rules/referee_state.h"

namespace {

constexpr Vec3 kCueWorldUp{0, 0, 1};
constexpr QuadUVs kCueHaloUV{Vec2{13.0f / 255, 111.0f / 255}, Vec2{80.0f / 255, 111.0f / 255},
                          Vec2{13.0f / 255, 178.0f / 255}, Vec2{80.0f / 255, 178.0f / 255}};

// A look-at matrix takes world space to the eye's space; its inverse puts a model's origin at eye.
// The model's +z then points towards at in the left-handed form and away from it in the
// right-handed one.
Matrix InverseLookAt(bool rightHanded, const Vec3& eye, const Vec3& at, const Vec3& up) {
    Matrix look, inverse;
    if (rightHanded)
        D3DXMatrixLookAtRH(look, eye, at, up);
    else
        D3DXMatrixLookAtLH(look, eye, at, up);
    D3DXMatrixInverse(inverse, nullptr, look);
    return inverse;
}

}  // namespace

void DrawCue(FrameParts& parts) {
    const CuePose& cue = Cue();
    if (!cue.CueVisible) return;
    ClsD3dEngine& engine = parts.engine;
    const float fade = cue.CueFade;
    D3DMaterial m;
    m.Diffuse = {0.6f, 0.6f, 0.6f, fade};
    m.Ambient = {0.18f, 0.18f, 0.18f, fade};
    m.Specular = {0.9f, 0.9f, 0.9f, 1.0f};
    m.Emissive = {0, 0, 0, fade};
    m.Power = 200;
    engine.SetMaterial(m);
    parts.pool.SetTexture(QStringLiteral("pics\\cue.png"), false);
    if (fade >= 1) {
        engine.AlphaBlend(false);
    } else {
        // The fade is held in the material's alpha, so alpha has to come from the diffuse colour;
        // the texture's alone would ignore CueFade.
        engine.SetAlphaArg(D3DTA_DIFFUSE, false);
        engine.AlphaBlend(true);
    }
    engine.SetWorld(0, InverseLookAt(false, cue.Tip, cue.Butt, kCueWorldUp));
    DrawMeshSubset(engine, parts.res.CueMesh, 1);
    engine.SetWorld(0, IdentityMatrix());
    engine.SetAlphaArg(D3DTA_TEXTURE, false);
}

// Gives 0.015 at no power, 0.0125 at 50 percent and 0.01 at full power.
float ChalkSpotSize(int16_t PowerPercent) { return 0.015f - 0.005f * static_cast<float>(PowerPercent) / 100; }

void DrawChalkSpot(FrameParts& parts) {
    const ShotRecord& shot = Shot();
    // A vertical normal has a zero cross product with the world's up, so side below could not be
    // made unit.
    if (std::fabs(shot.ChalkNormal.z) == 1 || shot.PowerPercent == 0) return;
    ClsD3dEngine& engine = parts.engine;
    const Vec3 side = Vec3Normalize(Vec3Cross(shot.ChalkNormal, kCueWorldUp));
    const Matrix placement =
        InverseLookAt(true, shot.ChalkSpot, Vec3Add(shot.ChalkSpot, shot.ChalkNormal), side);
    const float s = ChalkSpotSize(shot.PowerPercent);
    Matrix world;
    D3DXMatrixScaling(world, s, s, s);
    // Scaling comes first, in the model's own space; after the placement it would scale the
    // position as well.
    D3DXMatrixMultiply(world, world, placement);
    parts.pool.SetTexture(QStringLiteral("pics\\chalk.png"), false);
    D3DMaterial m;
    m.Diffuse = shot.Cueable ? ColourValue{1, 1, 1, 1} : ColourValue{1, 0.2f, 0.2f, 1};
    m.Ambient = {0.4f * m.Diffuse.r, 0.4f * m.Diffuse.g, 0.4f * m.Diffuse.b, 0.4f * m.Diffuse.a};
    m.Specular = {0.9f, 0.9f, 0.9f, 1.0f};
    m.Emissive = {0, 0, 0, 1};
    m.Power = 0.01f;
    engine.SetMaterial(m);
    engine.Lighting(true);
    engine.SpecularEnable(false);
    engine.SetWorld(0, world);
    DrawMeshSubset(engine, parts.res.rectmesh, 1);
}

void DrawNominationHalo(FrameParts& parts, const ClsCamera& cam) {
    const int16_t nominated = Referee().NominatedBall;
    if (nominated != 0 && (parts.window.HaloChecked() || cam.CameraType == CameraTypeScorePanel)) {
        ClsD3dEngine& engine = parts.engine;
        engine.SetFVF(kTexVertexFvf, false);
        const Vec3 ball = Table().Ball(nominated).Position;
        const Vec3 towardsBall = Vec3Normalize(Vec3Sub(ball, cam.GetPosition()));
        const float size = 1.3f * Physics().BallRadius;
        QueCameraFacingQuad(engine, Vec3Sub(ball, Vec3Scale(towardsBall, 0.01f)), cam, kCueHaloUV, size, size);
        DrawBufferedTriangles(engine);
    }
    // Stands outside the condition above, so a change is noticed even while no halo is drawn,
    // including a change to 0.
    if (nominated != parts.LastHaloBall) parts.res.RefreshPanel = true;
    parts.LastHaloBall = nominated;
}

int32_t BrightenColour(int32_t colour) {
    int32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        // Bytes 200, 3 and 0 become 255 (from 300), 4 (from 4.5) and 0. The loop stops before the
        // top byte, so the result has alpha 0.
        const double brighter = std::nearbyint(((colour >> shift) & 0xFF) * 1.5);
        out |= static_cast<int32_t>(std::fmin(brighter, 255.0)) << shift;
    }
    return out;
}
