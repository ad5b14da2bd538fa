/*
 * Flattens the strips and fans of a scene into one triangle-list mesh. The faces are first
 * gathered in a vector, because the mesh must be created with its final face and vertex counts,
 * and are then copied into the locked buffers. No vertex is shared between faces, so each corner
 * keeps its own texture coordinates.
 */
#include "engine/scene_mesh.h"

#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/engine_meshes.h"
#include "engine/vertex_builders.h"
#include "foundation/vector_math.h"
#include "platform/system/program_error.h"
#include "scene/cls_scene.h"

namespace {

struct Face {
    std::array<MeshVertex, 3> corners;
    uint32_t attribute = 0;
};

// k counts from 1 within the skin and picks both the index and the texture coordinate. With scale
// 0.25 and offset 0.5, a u of 0.5 becomes 0.625.
MeshVertex CornerOf(const SceneRecord& data, const Skin& skin, int k, bool retexture, const Vec2& offset,
                    const Vec2& scale) {
    const Vec3 p = data.Vertices.at(static_cast<size_t>(skin.Indices.at(static_cast<size_t>(k)))).Position;
    Vec2 uv = skin.TexCoords.at(static_cast<size_t>(k));
    if (retexture) uv = Vec2{uv.x * scale.x + offset.x, uv.y * scale.y + offset.y};
    const float length = Vec3Length(p);
    // A vertex at the origin has no direction; it gets straight up instead of a division by zero.
    const Vec3 normal = length > 0 ? Vec3Scale(p, 1 / length) : Vec3{0, 0, 1};
    return MakeMeshVertex(p, uv.x, uv.y, normal);
}

}  // namespace

std::shared_ptr<platform::D3DXMesh> SceneToMesh(ClsD3dEngine& engine, const clsscene& scene, bool retexture,
                                                const Vec2& UVOffset, const Vec2& UVScale) {
    const SceneRecord& data = scene.Data();
    std::vector<Face> faces;
    for (int s = 1; s <= data.SkinCount; ++s) {
        const Skin& skin = data.Skins.at(static_cast<size_t>(s));
        for (int i = 1; i + 2 <= skin.VertexCount; ++i) {
            // Strip triangles alternate their turn; fans all share vertex 1.
            int a = i, b = i + 1, c = i + 2;
            // Five strip vertices give (1,2,3), (2,4,3), (3,4,5), so that all face the same way;
            // as a fan they give (1,2,3), (1,3,4), (1,4,5).
            if (skin.isfan) a = 1;
            else if (i % 2 == 0) std::swap(b, c);
            const auto at = [&](int k) { return CornerOf(data, skin, k, retexture, UVOffset, UVScale); };
            faces.push_back({{at(a), at(b), at(c)}, static_cast<uint32_t>(skin.MaterialIndex)});
        }
    }
    // Keeps the counts within int16_t: 10922 faces need 32766 vertices and pass, 10923 need 32769
    // and fail.
    if (faces.size() * 3 > 32767) RaiseError(QStringLiteral("Overflow"), 6);
    const auto n = static_cast<int16_t>(faces.size());
    std::shared_ptr<platform::D3DXMesh> mesh = CreateMesh(engine, n, static_cast<int16_t>(n * 3), kMeshVertexFvf);
    if (!mesh) return mesh;
    auto* vertices = reinterpret_cast<MeshVertex*>(mesh->LockVertexBuffer());
    uint16_t* indices = mesh->LockIndexBuffer();
    uint32_t* attributes = mesh->LockAttributeBuffer();
    for (size_t f = 0; f < faces.size(); ++f) {
        for (size_t k = 0; k < 3; ++k) {
            std::memcpy(&vertices[f * 3 + k], &faces[f].corners[k], sizeof(MeshVertex));
            indices[f * 3 + k] = static_cast<uint16_t>(f * 3 + k);
        }
        attributes[f] = faces[f].attribute;
    }
    mesh->UnlockAttributeBuffer();
    mesh->UnlockIndexBuffer();
    mesh->UnlockVertexBuffer();
    return mesh;
}
