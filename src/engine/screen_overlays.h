#pragma once
// Small pictures laid over a view in screen pixels while it is drawn: the
// stroke power next to the cue ball, words cut from a 256-texel picture, and
// digits from a view's ball atlas. Each screen operation draws one quad as
// a two-triangle strip of pre-transformed vertices (TLTexVerts 0 to 3:
// bottom-right, bottom-left, top-right, top-left). Pixel positions are
// rounded to the nearest whole number, halves to the even neighbour.
#include <QString>
#include <array>
#include <cstdint>

#include "platform/gfx/d3dx_types.h"

class ClsD3dEngine;
class ClsView;
class EngineFontSet;
class PooledTextures;

// Renders t into the pooled render targets "!perc" (font 4) and "!percs"
// (font 2), each cleared in (0, 0)-(128, 128) first, with a shadow of black
// at alpha 180 below and right of the white text. The render target in use
// is put back.
void MakePercTex(ClsD3dEngine& engine, PooledTextures& pool, EngineFontSet& fonts, const QString& t);
// The pooled texture pt as an s x s square with its top-left corner at p.
void ShowPerc2(ClsD3dEngine& engine, PooledTextures& pool, const Vec2& p, const QString& pt, int16_t s);
// The source rectangle (sx, sy, sw, sh) of the bound 256 x 256 picture at
// its own size in view: left edge at xf of the view's width (xf = -1
// centres it across the view), vertical centre at yf of its height.
void ShowWord(ClsD3dEngine& engine, const ClsView& view, float xf, float yf, int32_t sx, int32_t sy,
              int32_t sw, int32_t sh);
// The screen rectangle (x, y, w, h) with the bound texture's corners tc
// (top-left, top-right, bottom-left, bottom-right); the vertices carry
// alpha 0.
void ShowDigit(ClsD3dEngine& engine, int32_t x, int32_t y, int32_t w, int32_t h,
               const std::array<Vec2, 4>& tc);
