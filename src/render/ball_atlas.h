#pragma once
// The per-view ball atlas: a square render-target texture ("!balls" and the
// view's number) with one cell per ball, holding a small picture of that
// ball as the view's eye sees it, with an anti-aliased transparent rim. The
// table rendering draws every ball as one camera-facing quad cut from its
// cell. A rebuild lays out the cells, renders every ball, writes the rim
// alpha, the cells and UVs into the balls' drawing records and the six
// digit labels (UV sets 2 to 7 of the view) below the last cell; a refresh
// re-renders, in colour only, the balls whose picture has gone stale.
//
// The drawing records hold a cell, UVs and a staleness key for views 0 to
// 10, every view a layout can number.
#include <QString>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "physics/ball_record.h"
#include "render/ball_drawing.h"

class ClsD3dEngine;
class ClsView;
class EngineFontSet;
class PooledTextures;
class clsscene;

namespace platform {
class D3DXMesh;
}

// What the atlas reads of the engine and the main window.
struct BallAtlasContext {
    ClsD3dEngine& engine;
    PooledTextures& pool;
    EngineFontSet& fonts;
    float BallRadius = 0;
    bool WithReflections = false;
    // Switches the device lights between those of the balls (true) and those
    // of the rest of the scene (false): the table rendering's BallLighting.
    // Nothing: the lights stay as they are.
    void (*BallLighting)(ClsD3dEngine& engine, const clsscene& scene, bool ballsonly) = nullptr;
};

// The pool name of view v's atlas: "!balls" and v's digits.
QString BallAtlasName(int16_t v);

// The cell radius in texels for a game type and atlas size, before the
// view's bpr caps it.
float AtlasCellRadius(int32_t GameType, int16_t size);

// Fills (rebuild) or refreshes the atlas of view v (seen through view) from
// balls 1 to count, drawing subset 1 of meshes(0) for snooker balls and of
// meshes(i) for pool ball i; drawn holds the balls' cells, UVs and keys. size is the atlas size (BallTextureSize): a
// 512 texture that cannot be made is reported and size becomes 256. Any
// other fault is reported, shown, and ends the call.
void Imposterballs(BallAtlasContext& ctx, bool rebuild,
                   const std::vector<std::shared_ptr<platform::D3DXMesh>>& meshes, std::span<const BallRecord> balls,
                   std::span<BallDrawing> drawn, int16_t count, int16_t v, ClsView& view, const clsscene& scene, int32_t GameType,
                   int16_t& size);

// Gives the drawing records of balls 1 to count the face UVs of the 4 x 4 grid of a pool-ball
// picture textureSize texels square, in ball order.
void makeStripesAndSpots(ClsD3dEngine& engine, std::span<BallDrawing> balls, int16_t count, float textureSize);

// The UVs of the w x h cell at (x, y), inset one texel left and top and two
// right and bottom; moves (x, y) to the next cell, row by row.
CornerUVs BallNumberUV(ClsD3dEngine& engine, float& x, float& y, float w, float h, float textureWidth,
                       float textureHeight);
