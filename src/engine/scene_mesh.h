#pragma once
// A scratch scene's skins as a mesh of vertex format 274: every strip and
// fan becomes a triangle list, each face in the subset of its skin's
// material, with radial normals (the position from the origin, normalised)
// as the ball and cue models need. Texture coordinates are taken as the
// skin holds them, or, with retexture, moved into a cell of a picture: uv x
// scale + offset. Made for the cue and ball models until the scene has a
// mesh builder of its own.
#include <memory>

#include "platform/gfx/d3dx_types.h"

class ClsD3dEngine;
class clsscene;

namespace platform {
class D3DXMesh;
}

std::shared_ptr<platform::D3DXMesh> SceneToMesh(ClsD3dEngine& engine, const clsscene& scene,
                                                bool retexture = false, const Vec2& UVOffset = {},
                                                const Vec2& UVScale = {1, 1});
