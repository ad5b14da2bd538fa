#pragma once
// A scene's skins as a drawing mesh: one vertex buffer (format 274), 16-bit
// indices and one attribute per triangle, so that each material is drawn
// with one call. Corners of a scene vertex share a mesh vertex only where
// their triangles face within about 45 degrees of one already on it and
// their texture coordinates agree, so creases and texture seams keep
// vertices of their own.
//
// The arrays live in the scene (clsscene::MeshArrays) and are overwritten by
// every build; a re-texturing build reuses the last build's geometry.
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/d3dx_types.h"
#include "scene/scene_mesh_arrays.h"

class ClsD3dEngine;
class clsscene;

namespace platform {
class D3DXMesh;
}

// One mesh vertex made from a scene vertex and the face normals of the
// corners that joined it.
struct ShareEntry {
    std::vector<Vec3> normals;
    int16_t meshVertex = 0;
};
// Per scene vertex, the mesh vertices made from it, in the order made.
using VertexShares = std::vector<std::vector<ShareEntry>>;

// The subset of a skin: its material, or object x 50 + material for a skin
// of an imposter object. 0: the skin is not drawn. Past 32767: Overflow (6).
int16_t SkinAttribute(const clsscene& scene, int16_t skin);

// The mesh vertex the corner of scene vertex v with face normal n and
// texture coordinates uv joins, making a new one when no earlier corner of v
// faces within the limit (dot above 0.7) with the same uv (distance squared
// below 0.0001). A new vertex past entry 30000 is "Subscript out of range".
int16_t MeshAdjacency(SceneMeshArrays& arrays, VertexShares& shares, const clsscene& scene, int16_t v,
                      const Vec3& n, const Vec2& uv);

// Fills the scene's mesh arrays from its skins. A skin of a hidden object
// is left out with a beep; a strip of fewer than 1 or more than 150
// triangles is reported (shown) and ends the build with the counts at 0.
// SubsetUsed gets True for every attribute that receives a triangle,
// growing as needed; nothing is cleared.
void BuildMeshArrays(clsscene& scene, bool Smooth, bool RadialNormals, std::vector<bool>& SubsetUsed);

// Builds (or, with Retexture, re-textures the last build of) the scene's
// mesh: with Retexture every uv becomes uv x UVScale + UVOffset on a copy of
// the last build's vertices. A CacheFile other than "" receives the arrays
// (written, never read). With Optimise the mesh is compacted, sorted by
// attribute and ordered for the vertex cache. Nothing when the build made
// no vertex. Array overflows are not trapped: they reach the caller.
std::shared_ptr<platform::D3DXMesh> ConvertToMesh3(clsscene& scene, ClsD3dEngine& engine, int32_t FVF,
                                                   bool Retexture, const Vec2& UVOffset, float UVScale,
                                                   bool RadialNormals, std::vector<bool>& SubsetUsed,
                                                   bool Smooth, const QString& CacheFile, bool Optimise);
