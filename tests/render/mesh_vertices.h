#pragma once
// The vertices of a mesh, copied out of its vertex buffer.
#include <cstring>
#include <vector>

#include "platform/gfx/d3dx_mesh.h"
#include "scene/mesh_vertex.h"

namespace render_test {

inline std::vector<MeshVertex> MeshVertices(platform::D3DXMesh& mesh) {
    std::vector<MeshVertex> out(static_cast<size_t>(mesh.GetNumVertices()));
    std::memcpy(out.data(), mesh.LockVertexBuffer(), out.size() * sizeof(MeshVertex));
    mesh.UnlockVertexBuffer();
    return out;
}

}  // namespace render_test
