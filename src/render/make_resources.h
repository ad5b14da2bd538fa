#pragma once
// Everything the views draw with, rebuilt after the device was made again:
// the stock materials, the scene's lights, the pooled textures, the ball,
// reflection, cue and unit-rectangle meshes, the table mesh when there is
// none, and per view the ball's pixel radius, the ball atlas and the object
// imposters. The balls' drawing records live here too.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/device_records.h"
#include "render/ball_drawing.h"

class ClsD3dEngine;
class ClsViewSet;
class EngineFontSet;
class PooledTextures;

namespace platform {
class D3DXMesh;
class WebBrowser;
}  // namespace platform

using MeshPtr = std::shared_ptr<platform::D3DXMesh>;

struct DrawingResources {
    std::array<D3DMaterial, 6> StockMaterials{};  // 1 to 5
    // 0 the plain sphere of diameter 1; 1 to 16 the same sphere textured
    // from ball i's cell of "pics\poolballs.png".
    std::vector<MeshPtr> BallMeshes = std::vector<MeshPtr>(17);
    MeshPtr ReflectionMesh;  // only with reflections on
    MeshPtr CueMesh;
    MeshPtr rectmesh;  // the unit square about the origin
    // Kept across rebuilds: made again only after the table loader drops it.
    MeshPtr TableMesh;
    std::vector<bool> MaterialInUse;  // the table mesh's subsets
    // The score panel must be drawn again.
    bool RefreshPanel = false;
    // Each ball's atlas cells, UVs and reflection slot, by ball number.
    BallDrawings DrawnBalls;
};

// What the drawing reads of scene object o's imposter; the entries per
// view exist for views 0 to 5.
struct ObjectImposter {
    bool imposter = false;
    int16_t iplane1 = 0;  // 0: a solid imposter; else a flat one
    Vec3 ImposterCentre;
    std::array<Vec3, 6> ImposterAcross{}, ImposterUp{};
    std::array<std::array<Vec2, 4>, 6> ImposterUV{};
    std::array<std::array<Vec3, 4>, 6> ImposterCorners{};
};

// The object imposters of a view, rendered whole (rebuild) or refreshed,
// and what they hold. The base renders none and has no objects.
class SceneImposters {
public:
    virtual ~SceneImposters() = default;
    virtual void MakeImposters(const MeshPtr& /*TableMesh*/, const std::vector<bool>& /*MaterialInUse*/,
                               int16_t /*viewindex*/, bool /*rebuild*/) {}
    virtual int16_t objects() const { return 0; }
    virtual ObjectImposter GetObject(int16_t /*o*/) const { return {}; }
};

// What the resource building draws with beside the globals of the table in
// play (scene, venue, balls, cue, material library, referee).
struct ResourceContext {
    ClsD3dEngine& engine;
    PooledTextures& pool;
    EngineFontSet& fonts;
    ClsViewSet& views;
    bool WithReflections = false;  // "/WR"
    int16_t BallTextureSize = 256;  // the atlas size; a 512 atlas that fails becomes 256
    platform::WebBrowser* compose = nullptr;  // the chat compose browser, when there is one
    SceneImposters* imposters = nullptr;      // nothing: no object imposters
};

// Builds everything in res for the current device. Any fault ends it,
// reported (shown) as its description and " at 0 in makeresources"; what was
// built before stays.
void MakeResources(DrawingResources& res, ResourceContext& ctx);
