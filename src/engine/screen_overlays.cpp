/*
 * Draws textured quads in screen pixels and prepares the two power-text textures they can show.
 * The drawing functions work out a pixel rectangle and four texture corners, and hand both to
 * DrawQuad. ShowPerc2 binds its own texture, while ShowWord and ShowDigit use whatever is bound to
 * stage 0, so their callers must bind it first. DrawQuad leaves alpha blending on and the vertex
 * format changed.
 */
#include "engine/screen_overlays.h"

#include <QWidget>
#include <cmath>
#include <limits>

#include "engine/cls_d3d_engine.h"
#include "engine/cls_view.h"
#include "engine/engine_fonts.h"
#include "engine/texture_pool.h"
#include "engine/vertex_records.h"
#include "platform/gfx/render_states.h"
#include "platform/system/program_error.h"

namespace {

constexpr int32_t kOpaqueWhite = static_cast<int32_t>(0xFFFFFFFF);
constexpr int32_t kClearWhite = 0x00FFFFFF;
constexpr int32_t kShadow = static_cast<int32_t>(0xB4000000);

int32_t Nearest(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

// a + b as a Long; "Overflow" (6) when it does not fit.
int32_t LongSum(int64_t a, int64_t b) {
    // Added in 64 bits, so the sum itself cannot wrap: 2147483647 + 1 reaches the range check as
    // 2147483648 and is refused.
    const int64_t s = a + b;
    if (s > std::numeric_limits<int32_t>::max() || s < std::numeric_limits<int32_t>::min()) {
        RaiseError(QStringLiteral("Overflow"), 6);
    }
    return static_cast<int32_t>(s);
}

// The quad of rect with uv's corners, blended, as a strip of two triangles.
void DrawQuad(ClsD3dEngine& engine, const RECT& rect, int32_t colour, const std::array<Vec2, 4>& uv) {
    engine.AlphaBlend(true);
    engine.SetFVF(kTLTexVertexFvf, false);
    engine.DrawTexturedRect2D(rect, colour, uv);
}

// Clears (0, 0)-(128, 128) of the named target and draws t into it twice.
void PercInto(ClsD3dEngine& engine, PooledTextures& pool, EngineFontSet& fonts, const QString& name,
              int32_t font, const RECT& shadow, const QString& t) {
    // The target must be bound before Clear, which acts on the current one. Clearing to colour 0
    // leaves the background transparent, and the shadow is drawn first so that the white text
    // covers it.
    pool.RenderToPooledTexture(name, nullptr);
    const RECT clear{0, 0, 128, 128};
    engine.d3ddevice->Clear(1, &clear, D3DCLEAR_TARGET, 0, 1.0f, 0);
    fonts.Drawtext(shadow, 0, font, t, kShadow, 0, false);
    fonts.Drawtext(RECT{0, 0, 128, 128}, 0, font, t, kOpaqueWhite, 0, false);
}

}  // namespace

void MakePercTex(ClsD3dEngine& engine, PooledTextures& pool, EngineFontSet& fonts, const QString& t) {
    // PercInto changes the render target twice, so the caller's is saved once before both and
    // restored after them.
    engine.SaveRenderTarget();
    PercInto(engine, pool, fonts, QStringLiteral("!perc"), 4, RECT{2, 2, 138, 138}, t);
    PercInto(engine, pool, fonts, QStringLiteral("!percs"), 2, RECT{1, 1, 128, 128}, t);
    engine.RestoreRenderTarget();
}

void ShowPerc2(ClsD3dEngine& engine, PooledTextures& pool, const Vec2& p, const QString& pt, int16_t s) {
    pool.SetTexture(pt, true);
    // Each edge is rounded by itself, so the drawn width can differ from s by a pixel: p.x = 0.5
    // with s = 33 gives edges 0 and 34.
    const RECT rect{Nearest(p.x), Nearest(p.y), Nearest(static_cast<float>(s) + p.x),
                    Nearest(static_cast<float>(s) + p.y)};
    DrawQuad(engine, rect, kOpaqueWhite, {Vec2{0, 0}, Vec2{1, 0}, Vec2{0, 1}, Vec2{1, 1}});
}

void ShowWord(ClsD3dEngine& engine, const ClsView& view, float xf, float yf, int32_t sx, int32_t sy,
              int32_t sw, int32_t sh) {
    const RECT box = view.PixelRect();
    const int16_t W = static_cast<int16_t>(box.Right - box.Left);
    const int16_t H = static_cast<int16_t>(box.Bottom - box.Top);
    // In a view 800 wide, a word 100 wide is centred at 400 - 50 = 350; xf = 0.25 puts its left
    // edge at 200.
    const int32_t x = xf == -1 ? Nearest(W / 2.0 - sw / 2.0) : Nearest(static_cast<float>(W) * xf);
    const int32_t y = Nearest(static_cast<float>(H) * yf - sh / 2.0);
    // Texels become fractions of the 256-texel picture: sx = 64 with sw = 32 spans 0.25 to 0.375.
    const float left = sx / 256.0f;
    const float top = sy / 256.0f;
    const float right = static_cast<float>(LongSum(sx, sw)) / 256.0f;
    const float bottom = static_cast<float>(LongSum(sy, sh)) / 256.0f;
    const RECT rect{x, y, LongSum(x, sw), LongSum(y, sh)};
    DrawQuad(engine, rect, kOpaqueWhite, {Vec2{left, top}, Vec2{right, top}, Vec2{left, bottom},
                                          Vec2{right, bottom}});
}

void ShowDigit(ClsD3dEngine& engine, int32_t x, int32_t y, int32_t w, int32_t h,
               const std::array<Vec2, 4>& tc) {
    const RECT rect{x, y, LongSum(x, w), LongSum(y, h)};
    DrawQuad(engine, rect, kClearWhite, tc);
}
