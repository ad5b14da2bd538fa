/*
 * Draws a view's balls, objects, shadows and glass marks by binding a texture, queuing quads and
 * flushing the queue; only DrawBallMesh works without quads. A queued quad takes the texture and
 * states in force at the flush, so these must not change between the two. Balls and solid objects
 * are sorted by writing distances into an array indexed by number, 0 meaning not drawn, which
 * TakeLargest then empties. The flat and solid passes split one object list by iplane1, and the
 * flat one has to run first for the same view because it binds the picture both use.
 */
#include "render/ball_imposters.h"
#include "foundation/interaction_modes.h"

#include <QWidget>

#include "render/ball_atlas.h"
#include "engine/camera_type.h"
#include "engine/cls_camera.h"
#include "engine/cls_d3d_engine.h"
#include "engine/cls_view.h"
#include "engine/engine_meshes.h"
#include "engine/engine_parts.h"
#include "engine/sprites.h"
#include "engine/vertex_records.h"
#include "foundation/log.h"
#include "foundation/profiler.h"
#include "foundation/vector_math.h"
#include "physics/glass_smash.h"
#include "physics/physics_params.h"
#include "physics/table_state.h"
#include "platform/gfx/d3dx_math.h"
#include "platform/gfx/render_states.h"
#include "render/frame_parts.h"
#include "render/make_resources.h"
#include "rules/referee_state.h"

namespace {

constexpr QuadUVs kFullTextureUV{Vec2{0, 0}, Vec2{1, 0}, Vec2{0, 1}, Vec2{1, 1}};
// The halo's cell of "pics\words.png", in 255ths: x 13, y 111, 67 square.
constexpr QuadUVs kHaloUV{Vec2{13.0f / 255, 111.0f / 255}, Vec2{80.0f / 255, 111.0f / 255},
                          Vec2{13.0f / 255, 178.0f / 255}, Vec2{80.0f / 255, 178.0f / 255}};
// Object imposter data exists for views 0 to 5.
constexpr int16_t kLastImposterView = 5;

QString ObjectAtlasName(int16_t viewindex) { return QStringLiteral("!imposters") + QString::number(viewindex); }

// Takes the largest entry (strictly greater replaces, so the first of equals
// wins); -1 when none is above 0. The entry is set to 0.
template <class T>
int TakeLargest(std::vector<T>& values) {
    // Starting from 0 means that zero, negative and NaN entries are never chosen. Repeated calls
    // on {0, 4, 9, 9} return 2, 3, 1 and then -1.
    int best = -1;
    T most = 0;
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i] > most) {
            most = values[i];
            best = static_cast<int>(i);
        }
    if (best >= 0) values[static_cast<size_t>(best)] = 0;
    return best;
}

// Interrupts the ball queue: flushes the balls so far, draws one quad from another picture, and
// binds the atlas again for the nearer balls still to come. Those are drawn later and so can cover
// the halo.
void DrawHalo(FrameParts& parts, const ClsCamera& cam, const Vec3& ball, int16_t viewindex) {
    ClsD3dEngine& engine = parts.engine;
    // The balls already queued need the atlas that is still bound; flushed after the next line
    // they would be cut from the wrong picture.
    DrawBufferedTriangles(engine);
    parts.pool.SetTexture(QStringLiteral("pics\\words.png"), false);
    engine.SetFVF(kTexVertexFvf, false);
    const Vec3 towardsBall = Vec3Normalize(Vec3Sub(ball, cam.GetPosition()));
    const float size = 1.3f * Physics().BallRadius;
    // The centre moves 0.01 towards the eye: with the eye at x = 0 and the ball at x = 2 it lies
    // at 1.99. The quad is 1.3 times the size of the ball's own.
    QueCameraFacingQuad(engine, Vec3Sub(ball, Vec3Scale(towardsBall, 0.01f)), cam, kHaloUV, size, size);
    // The depth buffer is off just for the flush of this one quad; the remaining balls need it on
    // again.
    engine.zbuffer(false);
    DrawBufferedTriangles(engine);
    engine.zbuffer(true);
    parts.pool.SetTexture(BallAtlasName(viewindex), true);
}

}  // namespace

// Entry 0 and balls off the table keep distance 0, which TakeLargest never returns. With ball 1 at
// 1.5, ball 2 off the table and ball 3 at 2.0, the order is 3, 1.
std::vector<int16_t> BallDrawingOrder(const Vec3& eye, int16_t count) {
    TableState& table = Table();
    std::vector<float> distance(static_cast<size_t>(count) + 1, 0.0f);
    for (int16_t i = 1; i <= count; ++i)
        if (table.Ball(i).OnTable) distance[static_cast<size_t>(i)] = Vec3Dist(eye, table.Ball(i).Position);
    std::vector<int16_t> order;
    for (int16_t n = 1; n <= count; ++n) {
        const int i = TakeLargest(distance);
        if (i < 0) break;
        order.push_back(static_cast<int16_t>(i));
    }
    return order;
}

// Cuts each quad from the UVs that the atlas rebuild stored for this view, so the atlas must have
// been built first. viewindex is used as an array index without a check and must be 0 to 10.
void DrawBallimposters(FrameParts& parts, const ClsCamera& cam, int16_t viewindex, int16_t ExcludeBall) {
    ProfileStart(ProfileId::DrawBallImposters);
    ClsD3dEngine& engine = parts.engine;
    TableState& table = Table();
    const int16_t nominated = Referee().NominatedBall;
    const bool haloShown = parts.window.mode() != kRunningShot &&
                           (parts.window.HaloChecked() || cam.CameraType == CameraTypeScorePanel);
    const float r = Physics().BallRadius;
    parts.pool.SetTexture(BallAtlasName(viewindex), true);
    for (int16_t i : BallDrawingOrder(cam.GetPosition(), table.NumBalls)) {
        // Skipping here also drops the halo when the excluded ball is the nominated one.
        if (i == ExcludeBall) continue;
        const BallRecord& ball = table.Ball(i);
        const CornerUVs& uvs = parts.res.DrawnBalls.Ball(i).AtlasUVs[static_cast<size_t>(viewindex)];
        QueCameraFacingQuad(engine, ball.Position, cam, uvs, r, r);
        if (i == nominated && haloShown) DrawHalo(parts, cam, ball.Position, viewindex);
    }
    DrawBufferedTriangles(engine);
    // The comparison must precede the assignment below, or no change would be noticed. It runs
    // whether or not a halo was drawn, and as parts is passed in, a later call with the same parts
    // and nomination does not raise the flag again.
    if (parts.LastHaloBall != nominated) parts.res.RefreshPanel = true;
    parts.LastHaloBall = nominated;
    ProfileStop(ProfileId::DrawBallImposters);
}

void DrawFlatImposters(FrameParts& parts, int16_t viewindex) {
    ProfileStart(ProfileId::DrawFlatImposters);
    parts.pool.SetTexture(ObjectAtlasName(viewindex), true);
    ProfileStart(ProfileId::DrawingNext);
    // Objects have pictures for fewer views than balls do: view 7 can have ball cells, but here it
    // queues nothing. The texture is bound even then.
    if (viewindex >= 0 && viewindex <= kLastImposterView) {
        const size_t v = static_cast<size_t>(viewindex);
        for (int16_t o = 1; o <= parts.imposters.objects(); ++o) {
            const ObjectImposter object = parts.imposters.GetObject(o);
            // A nonzero iplane1 marks a flat object; those with 0 are left to DrawSolidImposters.
            if (!object.imposter || object.iplane1 == 0) continue;
            billboard(parts.engine, object.ImposterCentre, object.ImposterAcross[v], object.ImposterUp[v],
                      object.ImposterUV[v]);
        }
    }
    DrawBufferedTriangles(parts.engine);
    ProfileStop(ProfileId::DrawingNext);
    ProfileStop(ProfileId::DrawFlatImposters);
}

// Works in two steps: the first loop gives each candidate object a distance, the second takes them
// farthest first and projects them to the screen.
void DrawSolidImposters(FrameParts& parts, ClsView& view, int16_t viewindex) {
    ProfileStart(ProfileId::DrawSolidImposters);
    const ClsCamera& cam = view.camera;
    const Vec3 eye = cam.GetPosition();
    const Vec3 ahead = Vec3Normalize(Vec3Sub(cam.GetFocus(), eye));
    const int16_t count = parts.imposters.objects();

    ProfileStart(ProfileId::FindingDistances);
    std::vector<float> distance(static_cast<size_t>(count) + 1, 0.0f);
    for (int16_t o = 1; o <= count; ++o) {
        const ObjectImposter object = parts.imposters.GetObject(o);
        if (!object.imposter || object.iplane1 != 0) continue;
        // The dot product of two unit vectors is the cosine of the angle between them, and 0.5 is
        // that of 60 degrees. Squared distances sort like plain ones: 3 and 4 become 9 and 16.
        if (Vec3Dot(ahead, Vec3Normalize(Vec3Sub(object.ImposterCentre, eye))) > 0.5f)
            distance[static_cast<size_t>(o)] = Vec3DistSq(eye, object.ImposterCentre);
    }
    ProfileStop(ProfileId::FindingDistances);

    ProfileStart(ProfileId::DrawingNext);
    const bool hasCells = viewindex >= 0 && viewindex <= kLastImposterView;
    for (int16_t n = 1; n <= count && hasCells; ++n) {
        const int o = TakeLargest(distance);
        if (o < 0) break;
        const ObjectImposter object = parts.imposters.GetObject(static_cast<int16_t>(o));
        if (object.iplane1 != 0) {
            ReportError(QStringLiteral(".iplane1<>0 in DrawSolidImposters"), false);
            continue;
        }
        const Vec3 centre = view.Toscreen(object.ImposterCentre);
        // Maps the centre's depth linearly to 0..1: near 0.1, far 10.1 and z 5.1 give 5 / 10 =
        // 0.5. The negated test below also rejects NaN, which a plain range test for exclusion
        // would let through.
        const float d = (centre.z - cam.near) / (cam.far - cam.near);
        if (!(d > 0 && d < 1)) continue;
        const size_t v = static_cast<size_t>(viewindex);
        std::array<Vec3, 4> corners;
        for (size_t k = 0; k < 4; ++k) {
            // Each corner is projected by itself but takes the centre's depth, so the whole
            // picture lies at one depth instead of slanting through its neighbours.
            corners[k] = view.Toscreen(object.ImposterCorners[v][k]);
            corners[k].z = d;
        }
        billboard2(parts.engine, corners, object.ImposterUV[v]);
    }
    DrawTransformedTexturedTriangles(parts.engine);
    ProfileStop(ProfileId::DrawingNext);
    ProfileStop(ProfileId::DrawSolidImposters);
}

void DrawBallShadows(FrameParts& parts) {
    ClsD3dEngine& engine = parts.engine;
    TableState& table = Table();
    const float r = Physics().BallRadius;
    engine.NormaliseNormals(true);
    parts.pool.SetTexture(QStringLiteral("pics\\shadow.png"), true);
    // Border addressing stops the shadow picture from repeating outside 0..1. It has to last until
    // the flush, and wrapping is put back only after that.
    engine.SetStageState(D3DTSS_ADDRESSU, D3DTADDRESS_BORDER);
    engine.SetStageState(D3DTSS_ADDRESSV, D3DTADDRESS_BORDER);
    for (int16_t i = 1; i <= table.NumBalls; ++i) {
        const BallRecord& ball = table.Ball(i);
        // A centre at height r passes with 0.005 to spare. With r = 0.026 the limit is 0.021, so a
        // ball sunk to 0.020 gets no shadow.
        if (!ball.OnTable || ball.Position.z < r - 0.005f) continue;
        QueShadowSprite(engine, ball.Position, kFullTextureUV, r);
    }
    DrawBufferedTriangles(engine);
    engine.SetStageState(D3DTSS_ADDRESSU, D3DTADDRESS_WRAP);
    engine.SetStageState(D3DTSS_ADDRESSV, D3DTADDRESS_WRAP);
}

void DrawBrokenGlass(FrameParts& parts) {
    const SmashState& smashes = Smashes();
    if (smashes.SmashCount == 0) return;
    ClsD3dEngine& engine = parts.engine;
    parts.pool.SetTexture(QStringLiteral("pics\\broken.png"), true);
    engine.AlphaBlend(true);
    engine.SetAlphaArg(D3DTA_TEXTURE, false);
    // Marks are numbered from 1, so SmashMarks needs SmashCount + 1 entries; at() throws if it is
    // shorter.
    for (int32_t i = 1; i <= smashes.SmashCount; ++i) {
        const SmashMark& mark = smashes.SmashMarks.at(static_cast<size_t>(i));
        billboard(engine, mark.Position, mark.InPane, mark.Up, kFullTextureUV);
    }
    DrawBufferedTriangles(engine);
}

// Builds the world matrix as scale, then turn, then move, the left factor acting first. Moving
// before turning would swing the ball round the world origin. The factor 2 x radius suits a mesh
// of diameter 1: radius 0.5 leaves it at its own size.
void DrawBallMesh(FrameParts& parts, int16_t ball, const std::shared_ptr<platform::D3DXMesh>& mesh,
                  int16_t subset, bool rotate, float radius) {
    const BallRecord& b = Table().Ball(ball);
    Matrix world, step;
    D3DXMatrixScaling(world, 2 * radius, 2 * radius, 2 * radius);
    if (rotate) D3DXMatrixMultiply(world, world, b.Orientation);
    D3DXMatrixTranslation(step, b.Position.x, b.Position.y, b.Position.z);
    D3DXMatrixMultiply(world, world, step);
    parts.engine.SetWorld(0, world);
    DrawMeshSubset(parts.engine, mesh, subset);
}
