#pragma once
// The arrays the mesh builder fills from a scene's skins, kept by the scene
// from one build to the next so that a re-texturing build can reuse them.
// They are not part of the scene file.
#include <cstdint>
#include <vector>

#include "scene/mesh_vertex.h"

struct SceneMeshArrays {
    std::vector<MeshVertex> MeshVerts;     // 0 to 30000 once built
    std::vector<int16_t> MeshIndices;      // 0 to 40000, three per triangle
    std::vector<int32_t> MeshAttributes;   // 0 to 20000, the subset of each triangle
    int32_t MeshVertCount = 0;             // vertices of the last build
    int32_t MeshFaceCount = 0;             // triangles of the last build
    int32_t MeshUsedVerts = 0;             // vertices made so far in a build
};
