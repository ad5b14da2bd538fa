/*
 * Turns a scene's skins into vertex, index and attribute arrays and copies these into a D3DX mesh.
 * BuildMeshArrays splits each skin into triangles, and MeshAdjacency finds or makes the mesh
 * vertex for each corner while collecting the face normals that meet there. SetNormals runs last,
 * once those lists are complete. ConvertToMesh3 drives the build, or skips it and changes only
 * texture coordinates, which needs the arrays of an earlier build still in the scene.
 */
#include "render/scene_meshes.h"

#include <cstring>

#include "engine/cls_d3d_engine.h"
#include "engine/engine_meshes.h"
#include "scene/mesh_vertex.h"
#include "foundation/log.h"
#include "foundation/profiler.h"
#include "foundation/vector_math.h"
#include "platform/gfx/d3dx_mesh.h"
#include "platform/system/desktop.h"
#include "scene/cls_scene.h"
#include "scene/scene_arrays.h"

namespace {

constexpr long kLastMeshVertex = 30000;
constexpr long kLastMeshIndex = 40000;
constexpr long kLastMeshAttribute = 20000;
constexpr int kMostStripTriangles = 150;
constexpr float kJoinDot = 0.7f;
constexpr float kJoinUVDistanceSq = 0.0001f;
constexpr float kAdjacencyEpsilon = 0.01f;

// The mean is not brought back to length 1: two unit normals 40 degrees apart give a length of
// about 0.94. The list must not be empty, which FirstEntry ensures by storing the first normal.
Vec3 Mean(const std::vector<Vec3>& normals) {
    Vec3 sum{0, 0, 0};
    for (const Vec3& n : normals) sum = Vec3Add(sum, n);
    return Vec3Scale(sum, 1.0f / static_cast<float>(normals.size()));
}

Vec3 Normalised(const Vec3& v) {
    Vec3 out;
    D3DXVec3Normalize(out, v);
    return out;
}

// A new mesh vertex at scene vertex v's position with no normal yet.
int16_t NewMeshVertex(SceneMeshArrays& arrays, const clsscene& scene, int16_t v, const Vec2& uv) {
    MeshVertex& mv = At(arrays.MeshVerts, arrays.MeshUsedVerts);
    const Vec3 p = At(scene.Data().Vertices, v).Position;
    mv = MeshVertex{p.x, p.y, p.z, 0, 0, 0, uv.x, uv.y};
    // Returns the number before the increment, so mesh vertices count from 0 while scene vertices
    // count from 1.
    return ToInteger(arrays.MeshUsedVerts++);
}

ShareEntry FirstEntry(int16_t meshVertex, const Vec3& n) {
    ShareEntry entry;
    entry.normals.reserve(5);
    entry.normals.push_back(n);
    entry.meshVertex = meshVertex;
    return entry;
}

// The normals of the mesh vertices made from each scene vertex.
void SetNormals(SceneMeshArrays& arrays, const clsscene& scene, const VertexShares& shares, bool Smooth,
                bool RadialNormals) {
    for (size_t v = 1; v < shares.size(); ++v) {
        const std::vector<ShareEntry>& entries = shares[v];
        if (entries.empty()) continue;
        Vec3 smooth{0, 0, 0};
        // Smooth pools the normals of all mesh vertices made from this scene vertex, so those
        // split by a crease or a texture seam still get one common normal and the edge does not
        // show in the shading.
        if (Smooth) {
            Vec3 sum{0, 0, 0};
            size_t count = 0;
            for (const ShareEntry& e : entries) {
                for (const Vec3& n : e.normals) sum = Vec3Add(sum, n);
                count += e.normals.size();
            }
            smooth = Normalised(Vec3Scale(sum, 1.0f / static_cast<float>(count)));
        }
        // The direction from the scene's origin to the vertex. It replaces both other normals when
        // RadialNormals is set, even together with Smooth.
        const Vec3 radial = Normalised(scene.Data().Vertices[v].Position);
        for (const ShareEntry& e : entries) {
            Vec3 n = Smooth ? smooth : Mean(e.normals);
            if (RadialNormals) n = radial;
            MeshVertex& mv = At(arrays.MeshVerts, e.meshVertex);
            mv.nx = n.x;
            mv.ny = n.y;
            mv.nz = n.z;
        }
    }
}

}  // namespace

int16_t SkinAttribute(const clsscene& scene, int16_t skin) {
    const SceneRecord& data = scene.Data();
    const Skin& s = At(data.Skins, skin);
    // Object 0 means the skin belongs to none, so it is ruled out before the lookup. For imposter
    // object 3 with material 7 the result is 157, which Picture looks up when it draws that object
    // alone.
    if (s.ObjectIndex != 0 && At(data.Objects, s.ObjectIndex).imposter)
        return ToInteger(static_cast<long>(s.ObjectIndex) * 50 + s.MaterialIndex);
    return s.MaterialIndex;
}

int16_t MeshAdjacency(SceneMeshArrays& arrays, VertexShares& shares, const clsscene& scene, int16_t v,
                      const Vec3& n, const Vec2& uv) {
    std::vector<ShareEntry>& entries = At(shares, v);
    for (ShareEntry& entry : entries) {
        const MeshVertex& mv = At(arrays.MeshVerts, entry.meshVertex);
        const float du = mv.u - uv.x, dv = mv.v - uv.y;
        // The limit is a squared distance, so coordinates less than 0.01 apart count as equal. A
        // corner that joins takes over the coordinates already on the vertex.
        if (du * du + dv * dv >= kJoinUVDistanceSq) continue;
        // Compared with each normal on the vertex rather than their mean, so joins can chain:
        // faces at 0, 40 and 80 degrees share one vertex, because each neighbouring pair has a dot
        // product of about 0.77.
        for (const Vec3& m : entry.normals) {
            if (Vec3Dot(m, n) > kJoinDot) {
                // Adding may move the list's storage, which ends the use of this loop's iterators,
                // so the function returns at once.
                entry.normals.push_back(n);
                return entry.meshVertex;
            }
        }
    }
    const int16_t made = NewMeshVertex(arrays, scene, v, uv);
    entries.push_back(FirstEntry(made, n));
    return made;
}

void BuildMeshArrays(clsscene& scene, bool Smooth, bool RadialNormals, std::vector<bool>& SubsetUsed) {
    SceneMeshArrays& arrays = scene.MeshArrays();
    const SceneRecord& data = scene.Data();
    // Entry 0 stays unused because scene vertices count from 1. A negative count is taken as 0.
    VertexShares shares(static_cast<size_t>(std::max<int16_t>(data.VertexCount, 0)) + 1);
    RedimFresh(arrays.MeshIndices, kLastMeshIndex);
    RedimFresh(arrays.MeshAttributes, kLastMeshAttribute);
    RedimFresh(arrays.MeshVerts, kLastMeshVertex);
    long position = 0;
    long triangle = 0;
    arrays.MeshUsedVerts = 0;

    for (int16_t s = 1; s <= data.SkinCount; ++s) {
        const Skin& skin = At(data.Skins, s);
        if (skin.ObjectIndex != 0 && !At(data.Objects, skin.ObjectIndex).visible) {
            platform::Beep();
            continue;
        }
        const int16_t attribute = SkinAttribute(scene, s);
        if (attribute == 0) continue;
        if (static_cast<size_t>(attribute) >= SubsetUsed.size())
            SubsetUsed.resize(static_cast<size_t>(attribute) + 1, false);
        SubsetUsed[static_cast<size_t>(attribute)] = true;

        // A strip or fan of N vertices holds N - 2 triangles. Fans are exempt from the limit
        // below, and one with too few vertices simply adds no triangles.
        const int n = skin.VertexCount - 2;
        if (!skin.isfan && (n < 1 || n > kMostStripTriangles)) {
            ReportError(QStringLiteral("Invalid number of triangles in a skin in converttomesh3 ") +
                            QString::number(n),
                        true);
            return;
        }
        for (int t = 1; t <= n; ++t) {
            // Every second triangle of a strip runs the other way round, so two corners are
            // swapped to keep all faces turned to the same side. A strip gives 1,2,3 then 2,4,3. A
            // fan keeps corner 1 throughout: 1,2,3 then 1,3,4.
            int corners[3] = {t, t + 1, t + 2};
            if (skin.isfan) corners[0] = 1;
            else if (t % 2 == 0) std::swap(corners[1], corners[2]);
            const Vec3 normal = At(skin.Normals, t);
            for (int c : corners) {
                At(arrays.MeshIndices, position) = MeshAdjacency(arrays, shares, scene, At(skin.Indices, c),
                                                                 normal, At(skin.TexCoords, c));
                ++position;
            }
            At(arrays.MeshAttributes, triangle) = attribute;
            ++triangle;
        }
    }
    arrays.MeshVertCount = arrays.MeshUsedVerts;
    arrays.MeshFaceCount = static_cast<int32_t>(position / 3);
    SetNormals(arrays, scene, shares, Smooth, RadialNormals);
}

std::shared_ptr<platform::D3DXMesh> ConvertToMesh3(clsscene& scene, ClsD3dEngine& engine, int32_t FVF,
                                                   bool Retexture, const Vec2& UVOffset, float UVScale,
                                                   bool RadialNormals, std::vector<bool>& SubsetUsed,
                                                   bool Smooth, const QString& CacheFile, bool Optimise) {
    // An overflow leaves the section open, as every error does.
    ProfileStart(ProfileId::ConvertToMesh3);
    WriteLog(QStringLiteral("ConvertToMesh3"));
    SceneMeshArrays& arrays = scene.MeshArrays();
    std::vector<MeshVertex> retextured;
    if (!Retexture) {
        // Reset here because BuildMeshArrays returns without setting the counts when it meets a
        // bad strip. The zero test below then yields no mesh instead of one with the last build's
        // counts.
        arrays.MeshVertCount = 0;
        arrays.MeshFaceCount = 0;
        arrays.MeshUsedVerts = 0;
        BuildMeshArrays(scene, Smooth, RadialNormals, SubsetUsed);
        if (!CacheFile.isEmpty())
            scene.WriteMeshCache(CacheFile, arrays.MeshVertCount, arrays.MeshFaceCount, arrays.MeshUsedVerts,
                                 arrays.MeshAttributes, arrays.MeshIndices, arrays.MeshVerts, SubsetUsed);
    } else {
        // Works on a copy so that repeated re-texturing starts from the built coordinates each
        // time and does not add up. With scale 2 and offset 0.25, u = 0.5 becomes 1.25 on every
        // call.
        retextured = arrays.MeshVerts;
        for (int32_t i = 0; i < arrays.MeshVertCount; ++i) {
            MeshVertex& v = At(retextured, i);
            v.u = v.u * UVScale + UVOffset.x;
            v.v = v.v * UVScale + UVOffset.y;
        }
    }
    if (arrays.MeshVertCount == 0) {
        ProfileStop(ProfileId::ConvertToMesh3);
        return nullptr;
    }
    std::shared_ptr<platform::D3DXMesh> mesh = CreateMesh(engine, ToInteger(arrays.MeshFaceCount),
                                                          ToInteger(arrays.MeshVertCount), FVF);
    const std::vector<MeshVertex>& vertices = Retexture ? retextured : arrays.MeshVerts;
    // Raw bytes are copied, so FVF must describe exactly the layout of MeshVertex: position,
    // normal, then one pair of texture coordinates.
    std::memcpy(mesh->LockVertexBuffer(), vertices.data(),
                static_cast<size_t>(arrays.MeshUsedVerts) * sizeof(MeshVertex));
    mesh->UnlockVertexBuffer();
    std::memcpy(mesh->LockIndexBuffer(), arrays.MeshIndices.data(),
                static_cast<size_t>(arrays.MeshFaceCount) * 3 * sizeof(int16_t));
    mesh->UnlockIndexBuffer();
    std::memcpy(mesh->LockAttributeBuffer(), arrays.MeshAttributes.data(),
                static_cast<size_t>(arrays.MeshFaceCount) * sizeof(int32_t));
    mesh->UnlockAttributeBuffer();
    if (Optimise) {
        // Needs the filled buffers, as neighbours are found by position. The tolerance lets
        // triangles count as neighbours even where a seam or crease gave them separate vertices.
        const std::vector<uint32_t> adjacency = mesh->GenerateAdjacency(kAdjacencyEpsilon);
        // Reorders only the mesh's own buffers. The scene's arrays keep the order of the build, so
        // a later re-texturing can still start from them.
        mesh->OptimizeInplace(platform::D3DXMESHOPT_COMPACT | platform::D3DXMESHOPT_ATTRSORT |
                                  platform::D3DXMESHOPT_VERTEXCACHE,
                              &adjacency);
    }
    ProfileStop(ProfileId::ConvertToMesh3);
    return mesh;
}
