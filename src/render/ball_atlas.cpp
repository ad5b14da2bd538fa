/*
 * Renders each ball through a camera of its own into a cell of a texture kept per view, and stores
 * the cell and its texture coordinates in the ball's BallDrawing. A rebuild makes the texture,
 * lays out the cells, writes the rims' alpha and adds the digit labels. Other calls redraw only
 * stale pictures, in the cells the rebuild stored, so a view needs a rebuild first. The rims pass
 * through the shared TLVerts array, which QueueRim fills and DrawRim draws. makeStripesAndSpots
 * stands apart: it hands out coordinates on a sheet of four by four faces.
 */
#include "render/ball_atlas.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

#include "engine/cls_camera.h"
#include "engine/cls_d3d_engine.h"
#include "engine/cls_view.h"
#include "engine/dx_colours.h"
#include "engine/dx_geometry.h"
#include "engine/engine_fonts.h"
#include "engine/engine_meshes.h"
#include "engine/texture_pool.h"
#include "engine/vertex_arrays.h"
#include "engine/vertex_builders.h"
#include "foundation/log.h"
#include "foundation/profiler.h"
#include "foundation/vector_math.h"
#include "physics/ball_colours.h"
#include "platform/gfx/d3dx_math.h"
#include "platform/gfx/render_states.h"
#include "platform/system/program_error.h"

namespace {

const QString kPoolBalls = QStringLiteral("pics\\poolballs.png");
const QString kBlank = QStringLiteral("pics\\blank.png");
constexpr int32_t kOpaqueBlack = static_cast<int32_t>(0xFF000000);
constexpr int32_t kOpaqueWhite = static_cast<int32_t>(0xFFFFFFFF);
// Drawing with this mask leaves the alpha in the target untouched.
constexpr int32_t kRgbOnly = D3DCOLORWRITEENABLE_RED | D3DCOLORWRITEENABLE_GREEN | D3DCOLORWRITEENABLE_BLUE;
constexpr int32_t kAllChannels = kRgbOnly | D3DCOLORWRITEENABLE_ALPHA;

// The nearest whole number, halves to the even neighbour.
int32_t Nearest(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

bool PoolGame(int32_t GameType) { return GameType == 4 || GameType == 5; }

// The atlas texture of one view, made anew in its pool entry at size x size.
void MakeAtlasTexture(PooledTextures& pool, platform::Direct3DDevice& device, int16_t v, int16_t& size) {
    const int16_t index = pool.TextureIndex(BallAtlasName(v));
    // The pool must already hold an entry under the view's name; this function fills the entry but
    // does not add one.
    if (index <= 0) RaiseError(QStringLiteral("Object variable or With block variable not set"), 91);
    PooledTexture& entry = pool.TexturePool[static_cast<size_t>(index)];
    // The old texture is let go before the new one is made, so the entry does not hold both at
    // once.
    entry.texture.reset();
    const auto create = [&](int16_t side) {
        entry.texture = device.CreateTexture(side, side, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                             D3DPOOL_DEFAULT);
        if (!entry.texture) RaiseError(QStringLiteral("Object variable or With block variable not set"), 91);
        entry.width = entry.height = side;
    };
    // A failure at the first size is reported and tried again at 256. size is the caller's
    // variable, so the smaller size stays in force for later calls. A second failure passes on to
    // the caller.
    try {
        create(size);
    } catch (const ProgramError&) {
        ReportError(QStringLiteral("512 ball texture failed downsizing to 256"), false);
        size = 256;
        create(size);
    }
}

// Writes the coverage of a ball's edge into the alpha of the two-texel band
// around it: appends a point per texel of the band to TLVerts from `points`.
void QueueRim(const AtlasCellRecord& cell, float r, float cx, float cy, int& points) {
    // Goes over the texels of the cell, shifted by one in both directions, and keeps those less
    // than one texel from the circle of radius r.
    for (float x = static_cast<float>(cell.X + 1); x <= static_cast<float>(cell.X + cell.Width + 1); x += 1.0f) {
        for (float y = static_cast<float>(cell.Y + 1); y <= static_cast<float>(cell.Y + cell.Height + 1);
             y += 1.0f) {
            const float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
            if (!(r - 1 < d && d < r + 1)) continue;
            // Coverage falls from 1 to 0 across the inner texel of the band. With r = 25, a
            // distance of 24.4 gives 0.6 and alpha 153; a distance of 25.5 lies outside and gets
            // 0.035, alpha 9.
            float a = r - d;
            if (a < 0) a = 0.035f;
            if (a > 1) a = 1;
            // TLVerts has a fixed limit here: a rim too long for it raises an error instead of
            // writing past the end.
            if (points < 0 || static_cast<size_t>(points) >= TLVerts.size()) {
                RaiseError(QStringLiteral("Subscript out of range"), 9);
            }
            const auto alpha = static_cast<uint8_t>(std::nearbyint(a * 255.0f));
            // The colour part has no effect, since DrawRim lets only alpha through.
            TLVerts[static_cast<size_t>(points)] = MakeTLVertex(Vec2{x, y}, 0.0001f, MakeColour(alpha, 255, 0, 255));
            ++points;
        }
    }
}

// Writes the queued rim points into the atlas's alpha, empties the queue and sets the blend
// factors, colour mask, vertex format and lighting for the next ball's mesh.
void DrawRim(ClsD3dEngine& engine, PooledTextures& pool, int16_t size, int& points) {
    platform::Direct3DDevice& device = engine.Device();
    engine.SetFVF(kTLVertexFvf);
    pool.SetTexture(kBlank, false);
    // The points carry atlas coordinates, so the viewport must be the whole atlas and not the
    // ball's cell. The caller sets the cell's viewport again for each ball.
    device.SetViewport(Viewport{0, 0, size, size, 0, 1});
    engine.zbuffer(false);
    engine.SetAlphaArg(D3DTA_DIFFUSE, true);
    engine.AlphaBlend(false);
    engine.Lighting(false);
    device.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    device.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
    // Only alpha is written, so the ball's picture drawn just before keeps its colours.
    device.SetRenderState(D3DRS_COLORWRITEENABLE, D3DCOLORWRITEENABLE_ALPHA);
    if (points > 0) {
        device.DrawPrimitiveUP(D3DPT_POINTLIST, points, TLVerts.data(), static_cast<int32_t>(sizeof(TLVertex)));
    }
    points = 0;
    device.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device.SetRenderState(D3DRS_COLORWRITEENABLE, kAllChannels);
    engine.SetFVF(kMeshVertexFvf, true);
    engine.Lighting(true);
}

D3DMaterial BallMaterial(const BallRecord& ball, bool WithReflections) {
    // A ball with a group gets a white material, so that its texture alone decides the colour.
    if (ball.Group != 0) return MakeMaterial(1, 1, 1, 1, 400, 0.4f);
    // The colour is unpacked from 0xRRGGBB into fractions: 0xFF8000 gives 1, about 0.5 and 0. A
    // Colour outside the table makes at() throw.
    const auto c = static_cast<uint32_t>(BallColours().at(static_cast<size_t>(ball.Colour)));
    const float red = static_cast<float>((c >> 16) & 0xFF) / 255;
    const float green = static_cast<float>((c >> 8) & 0xFF) / 255;
    const float blue = static_cast<float>(c & 0xFF) / 255;
    return MakeMaterial(1, red, green, blue, 300, WithReflections ? 0.5f : 0.3f);
}

// Turns and scales the ball about its own centre first and moves it last; with the move earlier,
// the scale would shift the position too.
Matrix BallWorld(const BallRecord& ball, float s) {
    Matrix scaling, translation, scaled, world;
    D3DXMatrixScaling(scaling, s, s, s);
    D3DXMatrixTranslation(translation, ball.Position.x, ball.Position.y, ball.Position.z);
    D3DXMatrixMultiply(scaled, ball.Orientation, scaling);
    D3DXMatrixMultiply(world, scaled, translation);
    return world;
}

// The six digit labels after the last cell, cursor at (cx, cy).
void DrawDigitLabels(BallAtlasContext& ctx, ClsView& view, float cx, float cy, float r, int16_t size) {
    // Continues from the cursor left by the last cell, so the labels share the atlas with the
    // balls.
    ctx.engine.AlphaBlend(false);
    for (int16_t k = 2; k <= 7; ++k) {
        const RECT rect{Nearest(cx), Nearest(cy), Nearest(cx + 20), Nearest(cy + 20)};
        const QString digit = QString::number(k);
        // The black copy goes down first, one pixel right and down, and shows as a shadow behind
        // the white digit.
        ctx.fonts.Drawtext(RECT{rect.Left + 1, rect.Top + 1, rect.Right + 1, rect.Bottom}, 0, 1, digit,
                           kOpaqueBlack, 1, false);
        ctx.fonts.Drawtext(rect, 0, 1, digit, kOpaqueWhite, 1, false);
        cx = cx + 20;
        // A label needs 20 pixels: in an atlas of 256 the row ends once the cursor passes 236.
        if (cx > size - 20) {
            cx = 0;
            cy = cy + 2 * r;
        }
        const std::array<Vec2, 4> uvs = RectUVs(static_cast<float>(rect.Left), static_cast<float>(rect.Top), 20, 20, true);
        view.SetAtlasUVs(k, std::vector<Vec2>(uvs.begin(), uvs.end()));
    }
}

}  // namespace

QString BallAtlasName(int16_t v) { return QStringLiteral("!balls") + QString::number(v); }

// Picks a radius that lets the cells fit. In an atlas of 512 the pool games get 62, a step of 125
// and so four cells to a row; the last case gets 50, a step of 101 and five to a row.
float AtlasCellRadius(int32_t GameType, int16_t size) {
    if (PoolGame(GameType)) return static_cast<float>(size) / 8 - 2;
    if (GameType == 3) return 20;
    return size == 512 ? 50 : 25;
}

// Works in two passes: the first finds the stale pictures and may return before touching the
// device, the second draws them. Balls count from 1, so element 0 of the spans is not used.
void Imposterballs(BallAtlasContext& ctx, bool rebuild,
                   const std::vector<std::shared_ptr<platform::D3DXMesh>>& meshes, std::span<const BallRecord> balls,
                   std::span<BallDrawing> drawn, int16_t count, int16_t v, ClsView& view, const clsscene& scene, int32_t GameType,
                   int16_t& size) {
    ClsD3dEngine& engine = ctx.engine;
    ProfileScope profile(ProfileId::ImposterBalls);
    int points = 0;
    try {
        if (rebuild) WriteLog(QStringLiteral("Imposterballs ") + view.name, false);
        if (v < 0 || v >= AtlasViews) RaiseError(QStringLiteral("Subscript out of range"), 9);
        const auto slot = static_cast<size_t>(v);
        // Indexing a span is not checked by itself, so both accessors test the range and raise an
        // error that the handler below reports.
        const auto ball = [&](int i) -> const BallRecord& {
            if (i < 0 || static_cast<size_t>(i) >= balls.size()) RaiseError(QStringLiteral("Subscript out of range"), 9);
            return balls[static_cast<size_t>(i)];
        };
        const auto drawing = [&](int i) -> BallDrawing& {
            if (i < 0 || static_cast<size_t>(i) >= drawn.size()) RaiseError(QStringLiteral("Subscript out of range"), 9);
            return drawn[static_cast<size_t>(i)];
        };

        // Which pictures have gone stale.
        std::vector<bool> changed(static_cast<size_t>(std::max<int>(count, 0)) + 1, false);
        const Vec3 eye = view.camera.GetPosition();
        bool any = false;
        for (int i = 1; i <= count; ++i) {
            const BallRecord& b = ball(i);
            bool stale = true;
            // On a rebuild every picture is stale, and so is that of a moving ball with a group,
            // whose markings turn with it. The rest depend on the viewing direction.
            if (!rebuild && !(b.Group != 0 && !b.AtRest)) {
                // The key is the y part of the unit vector from the eye to the ball.
                const float key = Vec3Normalize(Vec3Sub(b.Position, eye)).y;
                float& kept = drawing(i).ImposterKey[slot];
                // The kept key changes only with a redraw, so slow drift adds up: from 0.500, a
                // key of 0.505 keeps the picture and 0.511 redraws it. Storing the key every frame
                // would let a slow camera move on without a redraw.
                if (std::fabs(key - kept) <= 0.01f) {
                    stale = false;
                } else {
                    kept = key;
                }
            }
            changed[static_cast<size_t>(i)] = stale;
            any = any || stale;
        }
        // Nothing on the device has been changed yet, so there is nothing to restore.
        if (!any && !rebuild) return;

        float r = AtlasCellRadius(GameType, size);
        // A positive bpr below the usual radius shrinks the cells; zero leaves them alone.
        if (view.bpr > 0 && view.bpr < r) r = view.bpr;

        platform::Direct3DDevice& device = engine.Device();
        // Read before the target changes, because Direct3D resets the viewport when a render
        // target is set.
        const Viewport saved = device.GetViewport();
        if (rebuild) WriteLog(QStringLiteral("imposterballs.saveRenderTarget"), false);
        engine.SaveRenderTarget();
        if (!engine.AtlasDepthSurface || rebuild) {
            engine.AtlasDepthSurface = device.CreateDepthStencilSurface(size, size, D3DFMT_D16, 0);
        }
        // The texture must exist before the next line makes it the render target.
        if (rebuild) MakeAtlasTexture(ctx.pool, device, v, size);
        ctx.pool.RenderToPooledTexture(BallAtlasName(v), engine.AtlasDepthSurface);

        engine.Lighting(true, true);
        engine.NormaliseNormals(true);
        engine.SpecularEnable(true, true);
        engine.BeginScene();
        // Only a rebuild clears the atlas; at other times the pictures that are not redrawn must
        // survive.
        if (rebuild) {
            if (PoolGame(GameType)) {
                const RECT keep{0, 0, size - 1, size - 1};
                device.Clear(1, &keep, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
            } else {
                device.Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
            }
        }
        engine.AlphaBlend(false);
        engine.zbuffer(false);
        engine.SetFVF(kMeshVertexFvf, true);
        if (ctx.BallLighting) ctx.BallLighting(engine, scene, true);
        engine.SpecularEnable(!ctx.WithReflections);

        // The first centre leaves a margin of one texel at the left and top edges.
        float cx = r + 1;
        float cy = r + 1;
        for (int i = 1; i <= count; ++i) {
            const BallRecord& b = ball(i);
            // Keeps the rim's alpha from the last rebuild while the colours are drawn over; the
            // mesh would otherwise overwrite it.
            if (!rebuild) device.SetRenderState(D3DRS_COLORWRITEENABLE, kRgbOnly);
            // Ball 1 decides the texture for the whole set.
            ctx.pool.SetTexture(ball(1).Group != 0 ? kPoolBalls : kBlank, false);
            // Skipping also misses the cursor step at the end of the loop. That does no harm,
            // since skipping happens only outside a rebuild, where the cells are already stored.
            if (!changed[static_cast<size_t>(i)] && !rebuild) continue;

            BallDrawing& d = drawing(i);
            AtlasCellRecord& cell = d.AtlasCell[slot];
            if (rebuild) {
                // With r = 25 the first centre is 26, so the cell starts at 1 and is 50 wide; the
                // next centre is 77 and its cell starts at 52.
                cell.X = Nearest(cx - r);
                cell.Y = Nearest(cy - r);
                cell.Width = cell.Height = Nearest(2 * r);
            }
            // Takes the centre back from the stored whole-number cell, so a redraw lands exactly
            // where the rebuild drew.
            cx = static_cast<float>(cell.X) + static_cast<float>(cell.Width) / 2;
            cy = static_cast<float>(cell.Y) + static_cast<float>(cell.Height) / 2;
            cell.MinZ = 0;
            cell.MaxZ = 1;
            device.SetViewport(Viewport{cell.X, cell.Y, cell.Width, cell.Height, cell.MinZ, cell.MaxZ});

            ClsCamera camera;
            const Vec3 up = view.camera.CameraType == 7 ? Vec3{0, 1, 0} : Vec3{0, 0, 1};
            // The camera stands at the view's eye but aims at this ball, so the picture shows the
            // side that the view sees.
            camera.Setup(view.camera.GetPosition(), b.Position, up, 0.2f, 4, 1, 1, 7, ctx.BallRadius, ctx.BallRadius);
            engine.ApplyCamera(camera, false);
            engine.SetMaterial(BallMaterial(b, ctx.WithReflections));

            const int32_t type = view.camera.CameraType;
            // The ball is drawn slightly smaller than its cell: for r = 25 the first case takes a
            // quarter texel off, a factor of 0.99.
            const float s = (type == 7 || type == 5) ? ctx.BallRadius * (1 - 0.25f / r) : ctx.BallRadius * 0.995f;
            engine.SetWorld(0, BallWorld(b, s));
            // Mesh 0 serves balls without a group; the others use the mesh of their own number. A
            // missing mesh makes at() throw into the handler below.
            DrawMeshSubset(engine, meshes.at(b.Group == 0 ? 0 : static_cast<size_t>(i)), 1);

            if (rebuild) {
                // The radius follows the rounded width, so that rim and spacing fit the real cell:
                // 20.3 gives a width of 41 and a radius of 20.5.
                r = static_cast<float>(cell.Width) / 2;
                QueueRim(cell, r, cx, cy, points);
                // The half texel points at the centre of a texel: a cell starting at 1 in an atlas
                // of 512 gets 1.5 / 512.
                const float left = (static_cast<float>(cell.X) + 0.5f) / size;
                const float right = (static_cast<float>(cell.X + cell.Width) + 0.5f) / size;
                const float top = (static_cast<float>(cell.Y) + 0.5f) / size;
                const float bottom = (static_cast<float>(cell.Y + cell.Height) + 0.5f) / size;
                d.AtlasUVs[slot] = {Vec2{left, top}, Vec2{right, top}, Vec2{left, bottom}, Vec2{right, bottom}};
                // Drawn ball by ball, so points is back at 0 each time and TLVerts needs room for
                // one rim only.
                DrawRim(engine, ctx.pool, size, points);
            }

            cx = cx + 2 * r + 1;
            // Starts a new row when the next circle would cross the right edge. For r = 50 and
            // size 512 the limit is 462: a centre at 455 still fits, 556 does not.
            if (static_cast<float>(size) - r < cx) {
                cx = r + 1;
                cy = cy + 2 * r + 1;
            }
        }
        // Lifts the mask set for redraws, which would otherwise keep later drawing from writing
        // alpha.
        device.SetRenderState(D3DRS_COLORWRITEENABLE, kAllChannels);
        if (rebuild) DrawDigitLabels(ctx, view, cx, cy, r, size);

        engine.EndScene();
        engine.Lighting(true);
        engine.zbuffer(true);
        if (rebuild) WriteLog(QStringLiteral("imposterballs.restoreRenderTarget"), false);
        engine.RestoreRenderTarget();
        if (rebuild) {
            WriteLog(QStringLiteral("restoring viewport"), false);
            WriteLog(QStringLiteral("h:") + QString::number(saved.Height), false);
            WriteLog(QStringLiteral("device") + (engine.d3ddevice ? QStringLiteral("False") : QStringLiteral("True")),
                     false);
        }
        // Must come after the render target is restored, since that resets the viewport.
        device.SetViewport(saved);
        if (rebuild) WriteLog(QStringLiteral("restored viewport"), false);
        if (ctx.BallLighting) ctx.BallLighting(engine, scene, false);
    } catch (...) {
        // Errors end here: they are reported and logged but not thrown on, so the caller gets no
        // sign of a failed drawing.
        const ProgramError e = AsProgramError(std::current_exception());
        const QString at = e.Description() + QStringLiteral(" at ") + QString::number(e.Line());
        ReportError(at + QStringLiteral("vp:") + QString::number(points) + QStringLiteral(" in Imposterballs "), true);
        WriteLog(at + QStringLiteral(" in Imposterballs"), false);
    }
}

// Gives each ball a square of the sheet, row by row from ball 1. On a sheet of 512 the side is
// 128, and ball 5 starts the second row.
void makeStripesAndSpots(ClsD3dEngine& engine, std::span<BallDrawing> balls, int16_t count, float textureSize) {
    WriteLog(QStringLiteral("makeStripesAndSpots"), false);
    engine.AlphaBlend(false);
    float x = 0, y = 0;
    const float side = textureSize / 4;
    for (int i = 1; i <= count; ++i) {
        if (static_cast<size_t>(i) >= balls.size()) RaiseError(QStringLiteral("Subscript out of range"), 9);
        balls[static_cast<size_t>(i)].FaceUVs = BallNumberUV(engine, x, y, side, side, textureSize, textureSize);
    }
}

// Returns the corners of one cell and moves x and y, the caller's variables, to the next, so
// repeated calls walk the sheet. It also leaves the depth buffer switched off.
CornerUVs BallNumberUV(ClsD3dEngine& engine, float& x, float& y, float w, float h, float textureWidth,
                       float textureHeight) {
    engine.zbuffer(false);
    // The corners are drawn in from the cell's border, which keeps texture filtering off the
    // neighbouring face: a cell at x = 128 of width 128 on a sheet of 512 runs from 129 / 512 to
    // 254 / 512.
    const float left = (x + 1) / textureWidth;
    const float right = (x + w - 2) / textureWidth;
    const float top = (y + 1) / textureHeight;
    const float bottom = (y + h - 2) / textureHeight;
    x = x + w;
    if (x >= textureWidth) {
        y = y + h;
        x = 0;
    }
    // The corner order, top left, top right, bottom left, bottom right, is the same as in
    // AtlasUVs.
    return {Vec2{left, top}, Vec2{right, top}, Vec2{left, bottom}, Vec2{right, bottom}};
}
