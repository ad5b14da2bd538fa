/*
 * Gives balls mirrored surroundings in two stages. MakeReflectionTexture renders the scene from a
 * ball's centre in five directions into the cells of one texture per slot, and MirrorBalls later
 * draws a shell over each ball that has a slot, using that slot's texture. The two meet in
 * TableTargets and in the ReflectionSlot of the ball's drawing record, so a slot's picture must be
 * made before its shell is drawn.
 */
#include "render/ball_reflections.h"

#include <QString>
#include <array>

#include "engine/cls_camera.h"
#include "engine/cls_d3d_engine.h"
#include "engine/dx_colours.h"
#include "engine/engine_meshes.h"
#include "engine/render_state_cache.h"
#include "engine/vertex_records.h"
#include "foundation/vector_math.h"
#include "physics/physics_params.h"
#include "physics/table_state.h"
#include "platform/gfx/d3dx_math.h"
#include "platform/gfx/gfx_device.h"
#include "platform/gfx/render_states.h"
#include "platform/system/program_error.h"
#include "render/frame_parts.h"
#include "render/make_resources.h"
#include "render/table_targets.h"
#include "render/view_renderer.h"

namespace {

constexpr int16_t kPictureSize = 256;
constexpr int16_t kLastSlot = 15;
// Each pass sees 90 degrees, so neighbouring directions meet at their edges.
constexpr float kPassFov = 1.5707964f;  // pi / 2 as a Single
constexpr float kFar = 77;               // metres
constexpr float kDownFar = 0.8f;         // metres: the cloth round the ball
constexpr int32_t kOpaqueRed = static_cast<int32_t>(0xFFFF0000u);
constexpr float kShellScale = 2.1f;  // ball radii
const Vec3 kWorldUp{0, 0, 1};

// The five cells of a picture of side s: the top row three cells of width
// s / 3 and height s / 2 (to the nearest integer), the bottom row two, each
// a pixel smaller where it would reach the right or bottom edge.
std::array<Viewport, 5> Cells(int16_t s) {
    const auto nearest = [](float v) { return static_cast<int32_t>(std::nearbyint(v)); };
    // For s = 256 this gives t = 85, h = 128 and third = 171, the last rounded from 170.67 on its
    // own rather than taken as 2 x 85.
    const int32_t t = nearest(s / 3.0f), h = nearest(s / 2.0f), third = nearest(2.0f * s / 3.0f);
    const std::array<std::pair<int32_t, int32_t>, 5> origins{{{0, 0}, {t, 0}, {third, 0}, {0, h}, {t, h}}};
    std::array<Viewport, 5> cells{};
    for (size_t p = 0; p < cells.size(); ++p) {
        const auto [x, y] = origins[p];
        // With s = 256 the third cell starts at 171, and 171 + 85 reaches 256, so its width
        // becomes 84. The bottom cells likewise shrink from 128 to 127 high.
        const int32_t w = x + t >= s ? t - 1 : t;
        const int32_t ht = y + h >= s ? h - 1 : h;
        cells[p] = Viewport{x, y, w, ht, 0, 1};
    }
    return cells;
}

}  // namespace

// Fills slot rb, creating its texture on first use and keeping it in targets for later calls. One
// depth surface serves every slot, as all pictures have the same size.
int16_t MakeReflectionTexture(TableRenderer& renderer, TableTargets& targets, int16_t rb,
                              const Vec3& ballPosition, const Vec3& CameraPosition, ClsView& view,
                              int16_t viewindex, int16_t ballindex) {
    if (rb < 0 || rb > kLastSlot) RaiseError(QStringLiteral("Subscript out of range"), 9);
    ClsD3dEngine& engine = renderer.Parts().engine;
    platform::Direct3DDevice& device = engine.Device();
    const int16_t s = kPictureSize;
    // Takes hold of the current render target before it is replaced; Restore at the end gives it
    // back.
    KeptRenderTarget kept(engine);

    std::shared_ptr<platform::Texture>& picture = targets.ReflectionTextures[static_cast<size_t>(rb)];
    if (!picture) picture = device.CreateTexture(s, s, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT);
    if (!targets.ReflectionDepthSurface)
        targets.ReflectionDepthSurface = device.CreateDepthStencilSurface(s, s, D3DFMT_D24X8, D3DMULTISAMPLE_NONE);
    device.SetRenderTarget(picture->GetSurfaceLevel(0), targets.ReflectionDepthSurface);

    // Clear is limited to the viewport, so the viewport must span the whole picture first. One
    // clear serves all five passes because their cells do not overlap.
    device.SetViewport(Viewport{0, 0, s, s, 0, 1});
    const RECT whole{0, 0, s, s};
    device.Clear(1, &whole, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);

    ClsCamera camera;
    const Vec3 B = ballPosition;
    // D, S and U are the viewer's ahead, right and up. A viewer at y = -2 looking at a ball at the
    // origin has D = +y, S = +x and U = +z.
    const Vec3 D = Vec3Normalize(Vec3Sub(B, CameraPosition));
    Vec3 S = Vec3Normalize(Vec3Cross(D, kWorldUp));
    // Looking straight up or down the viewer has no right: take x, and
    // the pass towards the viewer, which would look along its own up,
    // takes the viewer's up.
    const bool vertical = Vec3LengthSq(S) == 0;
    // Looking straight down, D is -z, and S = +x then gives U = +y.
    if (vertical) S = Vec3{1, 0, 0};
    const Vec3 U = Vec3Normalize(Vec3Cross(S, D));

    struct Pass {
        Vec3 focus, up;
        float near, far;
    };
    const float R = Physics().BallRadius;
    // The order must match Cells: towards the viewer, up, left, right, down. The up and down
    // passes look along U and so need D as their up vector. Near planes below R keep the surface
    // of a touching ball straight ahead in the picture.
    const std::array<Pass, 5> passes{{
        {CameraPosition, vertical ? U : kWorldUp, 0.8f * R, kFar},
        {Vec3Add(B, U), D, 0.8f * R, kFar},
        {Vec3Sub(B, S), U, 0.8f * R, kFar},
        {Vec3Add(B, S), U, 0.8f * R, kFar},
        {Vec3Sub(B, U), D, 0.5f * R, kDownFar},
    }};
    const std::array<Viewport, 5> cells = Cells(s);
    const QString name = QStringLiteral("R") + QString::number(rb);
    for (size_t p = 0; p < passes.size(); ++p) {
        // Viewport and camera have to be set before flip draws, or a pass would land in the
        // previous cell.
        device.SetViewport(cells[p]);
        camera.Setup(B, passes[p].focus, passes[p].up, passes[p].near, passes[p].far, kPassFov, 1, 1, 0, 0);
        engine.ApplyCamera(camera, false);
        renderer.flip(name, viewindex, view, camera, false, false, kOpaqueRed, camera.GetPosition(), ballindex,
                      false);
    }
    kept.Restore();
    return 0;
}

// Draws with lighting and alpha blending on, over balls that already stand in the picture.
void MirrorBalls(FrameParts& parts, const TableTargets& targets, ClsCamera& cam, int16_t ExcludeBall) {
    ClsD3dEngine& engine = parts.engine;
    TableState& table = Table();
    const float R = Physics().BallRadius;
    engine.SetFVF(kMeshVertexFvf, false);
    engine.Lighting(true);
    const Vec3 P = cam.GetPosition();
    engine.SetAlphaArg(D3DTA_TEXTURE, false);
    engine.AlphaBlend(true);
    Matrix scale;
    D3DXMatrixScaling(scale, kShellScale * R, kShellScale * R, kShellScale * R);
    for (int16_t b = 1; b <= table.NumBalls; ++b) {
        engine.SpecularEnable(true);
        engine.SetMaterial(MakeMaterial(0.2f, 0.5f, 0.5f, 0.5f, 75, 0.1f));
        const BallRecord& ball = table.Ball(b);
        const int16_t slot = parts.res.DrawnBalls.Ball(b).ReflectionSlot;
        // Slot 0 means the ball has no reflection this frame.
        if (b == ExcludeBall || slot == 0) continue;
        // Bound on the device itself: the pool's record of the bound
        // texture no longer holds.
        engine.Device().SetTexture(0, targets.ReflectionTextures.at(static_cast<size_t>(slot)));
        engine.Cache().Texture.reset();
        Matrix look, facing, world;
        // The view matrix from the ball to the camera takes world to ball space; its inverse turns
        // the shell to the viewer and also moves it to the ball, so no separate translation is
        // needed. Scaling comes first and leaves that position unscaled.
        D3DXMatrixLookAtRH(look, ball.Position, P, kWorldUp);
        D3DXMatrixInverse(facing, nullptr, look);
        D3DXMatrixMultiply(world, scale, facing);
        engine.SetWorld(0, world);
        DrawMeshSubset(engine, parts.res.ReflectionMesh, 1);
    }
    engine.SetStageState(D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
}

int16_t MakeShadows(bool /*remake*/) { return 0; }
