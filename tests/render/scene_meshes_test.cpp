// Turning a scene's skins into a drawing mesh: corner welding by normal and
// texture coordinates, the normals, the attributes, skins left out, the
// strip limits, re-texturing and the array limits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <set>

#include "scene/mesh_vertex.h"
#include "engine/vertex_records.h"
#include "platform/gfx/d3dx_mesh.h"
#include "platform/system/desktop.h"
#include "platform/system/program_error.h"
#include "render/render_fixture.h"
#include "render/scene_meshes.h"
#include "render/mesh_vertices.h"

namespace render_test {
namespace {

// Builds small scenes from strips and fans, turns them into meshes with ConvertToMesh3 and checks
// the result in two places: the arrays left in the scene and the vertices and indices read back
// from the mesh. UpdateSkins has to run after the skins are added and before the conversion, which
// the fixture's Build does in one step. Tests that need re-texturing, optimising or a cache file
// call ConvertToMesh3 themselves. The flags of the subsets in use are kept in the fixture and
// handed to every conversion.
float Length(const MeshVertex& v) { return std::sqrt(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz); }

std::vector<uint16_t> MeshIndices(platform::D3DXMesh& mesh) {
    // Three indices to a triangle. They are copied out while the buffer is locked, as the pointer
    // is not to be used after the unlock.
    std::vector<uint16_t> out(static_cast<size_t>(mesh.GetNumFaces()) * 3);
    std::memcpy(out.data(), mesh.LockIndexBuffer(), out.size() * sizeof(uint16_t));
    mesh.UnlockIndexBuffer();
    return out;
}

class SceneMeshTest : public RenderTest {
protected:
    // Builds without optimising, so the mesh keeps the arrays' order.
    std::shared_ptr<platform::D3DXMesh> Build(clsscene& scene, bool smooth = false, bool radial = false) {
        scene.UpdateSkins(true);
        // After the vertex format come the re-texture switch with its shift and scale, then radial
        // normals, the subset flags, smoothing, the cache file's name and the optimising switch.
        return ConvertToMesh3(scene, *engine, kMeshVertexFvf, false, {}, 0, radial, used, smooth, QString(), false);
    }
    // Indexed by attribute number. Conversions add to it and keep flags already set, so a test
    // that needs a known start assigns it first.
    std::vector<bool> used;
};

// A unit cube as six two-triangle strips, each face with its own texture.
clsscene Cube() {
    clsscene scene;
    // Finds the scene vertex of a corner by its coordinates, so that the six faces share eight
    // vertices and any splitting is the conversion's work.
    std::map<std::tuple<int, int, int>, int16_t> at;
    for (int x : {0, 1})
        for (int y : {0, 1})
            for (int z : {0, 1})
                at[{x, y, z}] = static_cast<int16_t>(scene.addvert(Vec3{float(x), float(y), float(z)}));
    struct Face {
        std::array<int, 3> o, a, b;
    };
    // Origin and two edges of each face, ordered so that a x b points out of the cube: the first
    // has y x x = -z at z = 0, the second x x y = +z at z = 1.
    const Face faces[] = {{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
                          {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
                          {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    for (const Face& f : faces) {
        std::vector<std::pair<int16_t, Vec2>> corners;
        // Zigzag order, as a strip needs: the second face gives (0,0,1), (1,0,1), (0,1,1),
        // (1,1,1), which makes two triangles.
        for (const auto& [i, j] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
            const int x = f.o[0] + i * f.a[0] + j * f.b[0], y = f.o[1] + i * f.a[1] + j * f.b[1],
                      z = f.o[2] + i * f.a[2] + j * f.b[2];
            corners.push_back({at[{x, y, z}], Vec2{float(i), float(j)}});
        }
        AddSkinOver(scene, 1, false, 0, corners);
    }
    return scene;
}

TEST_F(SceneMeshTest, CubeCornersKeepAVertexPerFaceWithTheFaceNormal) {
    clsscene cube = Cube();
    const auto mesh = Build(cube);
    ASSERT_TRUE(mesh);
    // Six faces of four corners each: the eight shared positions are not welded across faces whose
    // normals differ.
    EXPECT_EQ(cube.MeshArrays().MeshVertCount, 24);
    EXPECT_EQ(mesh->GetNumFaces(), 12);

    const std::vector<MeshVertex> vertices = MeshVertices(*mesh);
    std::map<std::tuple<float, float, float>, std::vector<MeshVertex>> byCorner;
    for (const MeshVertex& v : vertices) {
        // A face normal: one axis, unit length.
        EXPECT_FLOAT_EQ(Length(v), 1.0f);
        EXPECT_FLOAT_EQ(std::abs(v.nx) + std::abs(v.ny) + std::abs(v.nz), 1.0f);
        byCorner[{v.x, v.y, v.z}].push_back(v);
    }
    ASSERT_EQ(byCorner.size(), 8u);
    for (const auto& [corner, copies] : byCorner) {
        ASSERT_EQ(copies.size(), 3u);
        // The three faces at a corner are perpendicular to each other.
        for (size_t i = 0; i < 3; ++i) {
            const MeshVertex& p = copies[i];
            // Pairs the copies 0-1, 1-2 and 2-0. A zero product also rules out two copies with the
            // same or opposite normals, which would give 1 or -1.
            const MeshVertex& q = copies[(i + 1) % 3];
            EXPECT_FLOAT_EQ(p.nx * q.nx + p.ny * q.ny + p.nz * q.nz, 0.0f);
        }
    }
}

// A strip over a gentle bend with continuous texture coordinates.
clsscene BentStrip() {
    clsscene scene;
    std::vector<Corner> corners;
    for (int i = 0; i < 5; ++i) {
        const float x = 0.1f * i;
        // The heights 0, 0.02, 0.08, 0.18 and 0.32 make the slope grow from 0.2 to 1.4, so
        // neighbouring triangles differ but only gently. Five columns of two corners give ten
        // vertices and eight triangles.
        const float z = 0.02f * static_cast<float>(i * i);
        for (float y : {0.0f, 0.1f}) corners.push_back({Vec3{x, y, z}, Vec2{x, y}});
    }
    AddSkin(scene, 1, false, 0, corners);
    return scene;
}

TEST_F(SceneMeshTest, SmoothSurfaceSharesVerticesAndAveragesNormals) {
    for (bool smooth : {false, true}) {
        SCOPED_TRACE(smooth ? "smooth" : "plain mean");
        clsscene strip = BentStrip();
        const auto mesh = Build(strip, smooth);
        ASSERT_TRUE(mesh);
        // Every scene vertex became exactly one mesh vertex.
        EXPECT_EQ(strip.MeshArrays().MeshVertCount, 10);
        EXPECT_EQ(mesh->GetNumFaces(), 8);
        const std::vector<MeshVertex> vertices = MeshVertices(*mesh);
        // The middle vertices join triangles of differing slope.
        for (int i : {4, 5}) {
            const float length = Length(vertices[static_cast<size_t>(i)]);
            if (smooth) EXPECT_NEAR(length, 1.0f, 1e-6f);
            else EXPECT_LT(length, 0.9999f);
        }
    }
}

TEST_F(SceneMeshTest, CornersJoinOnlyWithinTheTextureTolerance) {
    struct Case {
        float uvGap;
        int vertices;
    };
    // Two coplanar triangles meeting along one edge of shared scene vertices.
    for (const Case& c : {Case{0.0f, 4}, Case{0.005f, 4}, Case{0.02f, 6}}) {
        // The limit lies between 0.005 and 0.02. Joined, the triangles need a, b, p and q; apart,
        // they need three vertices each.
        SCOPED_TRACE(c.uvGap);
        clsscene scene;
        const int16_t a = static_cast<int16_t>(scene.addvert(Vec3{0, 0, 0}));
        const int16_t b = static_cast<int16_t>(scene.addvert(Vec3{1, 0, 0}));
        const int16_t p = static_cast<int16_t>(scene.addvert(Vec3{0, 1, 0}));
        const int16_t q = static_cast<int16_t>(scene.addvert(Vec3{0, -1, 0}));
        AddSkinOver(scene, 1, false, 0, {{a, {0, 0}}, {b, {1, 0}}, {p, {0, 1}}});
        // The shared edge runs from b to a here, so both triangles face +z and only the texture
        // gap can part them. The different material does not keep the corners from joining.
        AddSkinOver(scene, 2, false, 0, {{b, {1 + c.uvGap, 0}}, {a, {c.uvGap, 0}}, {q, {0, -1}}});
        Build(scene);
        EXPECT_EQ(scene.MeshArrays().MeshVertCount, c.vertices);
    }
}

TEST_F(SceneMeshTest, AttributesSkipAndSubsetFlags) {
    clsscene scene;
    const int16_t hidden = scene.AddObject(QStringLiteral("hidden"), 0, 0, 0, 0);
    scene.SetObjectInfo(hidden, QStringLiteral("hidden"), false, false, false);
    // Objects 2 and 3 only take up numbers, so that the lamp is object 4.
    for (int16_t o = 2; o <= 4; ++o) scene.AddObject(QStringLiteral("o"), 0, 0, 0, 0);
    scene.SetObjectInfo(4, QStringLiteral("lamp"), true, true, false);
    const std::vector<Corner> tri = {{{0, 0, 0}, {0, 0}}, {{1, 0, 0}, {1, 0}}, {{0, 1, 0}, {0, 1}}};
    AddSkin(scene, 3, false, 4, tri);       // imposter object 4, material 3
    AddSkin(scene, 0, false, 0, tri);       // no material
    AddSkin(scene, 7, false, hidden, tri);  // hidden
    AddSkin(scene, 9, false, hidden, tri);  // hidden
    AddSkin(scene, 5, true, 0, tri);        // a fan

    // Starts shorter than needed and with one flag set, to show that the list grows and that old
    // flags last.
    used.assign(3, false);
    used[1] = true;
    // Only the difference counts, so beeps from before this build do no harm.
    const int beeps = platform::BeepCount();
    const auto mesh = Build(scene);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(platform::BeepCount() - beeps, 2);

    const SceneMeshArrays& arrays = scene.MeshArrays();
    ASSERT_EQ(arrays.MeshFaceCount, 2);
    // An imposter object has subsets of its own, numbered object * 50 + material = 4 * 50 + 3. The
    // fan belongs to object 0 and keeps its bare material number, 5.
    EXPECT_EQ(arrays.MeshAttributes[0], 203);
    EXPECT_EQ(arrays.MeshAttributes[1], 5);
    // Grown to the highest attribute plus one. Materials 7 and 9 stay unflagged because their
    // skins were left out.
    ASSERT_EQ(used.size(), 204u);
    for (size_t i = 0; i < used.size(); ++i)
        EXPECT_EQ(used[i], i == 1 || i == 5 || i == 203) << i;
}

TEST_F(SceneMeshTest, StripOutsideTheTriangleLimitsMakesNoMesh) {
    struct Case {
        int corners;
        bool made;
        QString error;
    };
    const QString message = QStringLiteral("Invalid number of triangles in a skin in converttomesh3 ");
    // A strip of n corners has n - 2 triangles, so these cases try 0, 1, 150 and 151; from 1 to
    // 150 is allowed.
    for (const Case& c : {Case{2, false, message + "0"}, Case{3, true, {}}, Case{152, true, {}},
                          Case{153, false, message + "151"}}) {
        SCOPED_TRACE(c.corners);
        clsscene scene;
        std::vector<Corner> corners;
        for (int i = 0; i < c.corners; ++i)
            corners.push_back({Vec3{0.01f * static_cast<float>(i / 2), static_cast<float>(i % 2), 0},
                               Vec2{static_cast<float>(i), 0}});
        AddSkin(scene, 1, false, 0, corners);
        // A good skin after it: a bad one stops the whole build.
        AddSkin(scene, 1, false, 0, {{{0, 0, 1}, {0, 0}}, {{1, 0, 1}, {1, 0}}, {{0, 1, 1}, {0, 1}}});
        // Errors gather in one list, so only those added by this build are compared.
        const QStringList before = ReportedErrors();
        const auto mesh = Build(scene);
        EXPECT_EQ(static_cast<bool>(mesh), c.made);
        const QStringList errors = ReportedErrors().mid(before.size());
        if (c.made) EXPECT_TRUE(errors.isEmpty());
        else EXPECT_EQ(errors, QStringList{c.error});
    }
}

TEST_F(SceneMeshTest, RetextureMovesTheLastBuildsTextureCoordinates) {
    clsscene strip = BentStrip();
    const auto plain = Build(strip);
    ASSERT_TRUE(plain);
    // No UpdateSkins before this call: it works from the arrays of the build above. Texture
    // coordinates are halved and then shifted, so u = 0.2 becomes 0.1 + 0.25 = 0.35.
    const auto moved = ConvertToMesh3(strip, *engine, kMeshVertexFvf, true, Vec2{0.25f, 0}, 0.5f, false, used,
                                      false, QString(), false);
    ASSERT_TRUE(moved);
    const std::vector<MeshVertex> before = MeshVertices(*plain), after = MeshVertices(*moved);
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_FLOAT_EQ(after[i].u, before[i].u / 2 + 0.25f);
        EXPECT_FLOAT_EQ(after[i].v, before[i].v / 2);
        EXPECT_EQ(after[i].x, before[i].x);
        EXPECT_EQ(after[i].nz, before[i].nz);
    }
    EXPECT_EQ(MeshIndices(*moved), MeshIndices(*plain));
    // The arrays themselves keep the first build's coordinates.
    EXPECT_EQ(strip.MeshArrays().MeshVerts[3].u, before[3].u);
}

TEST_F(SceneMeshTest, NormalsFromThePositionWithRadialNormals) {
    clsscene strip = BentStrip();
    const auto mesh = Build(strip, false, true);
    for (const MeshVertex& v : MeshVertices(*mesh)) {
        const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        // The strip's first vertex lies at the origin, where a position gives no direction.
        if (length == 0) continue;
        EXPECT_NEAR(v.nx, v.x / length, 1e-6f);
        EXPECT_NEAR(v.nz, v.z / length, 1e-6f);
    }
}

TEST_F(SceneMeshTest, TooManyTrianglesReachTheCaller) {
    // 90 strips of 150 triangles: past the 40001 index entries.
    clsscene scene;
    for (int s = 0; s < 90; ++s) {
        std::vector<Corner> corners;
        // 152 corners make 150 triangles, the most a strip may have, so no single skin is refused
        // and it is the total that fails: 90 * 150 * 3 = 40500 indices.
        for (int i = 0; i < 152; ++i)
            corners.push_back({Vec3{0.01f * static_cast<float>(i / 2), static_cast<float>(i % 2), float(s)},
                               Vec2{static_cast<float>(i), float(s)}});
        AddSkin(scene, 1, false, 0, corners);
    }
    scene.UpdateSkins(true);
    try {
        ConvertToMesh3(scene, *engine, kMeshVertexFvf, false, {}, 0, false, used, false, QString(), false);
        FAIL() << "no error";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.Number(), 9);
    }
}

TEST_F(SceneMeshTest, OptimisedMeshKeepsEachMaterialTogether) {
    clsscene scene;
    const std::vector<Corner> tri = {{{0, 0, 0}, {0, 0}}, {{1, 0, 0}, {1, 0}}, {{0, 1, 0}, {0, 1}}};
    // The materials alternate, so without sorting there would be four runs of one triangle each.
    for (int16_t m : {2, 1, 2, 1}) AddSkin(scene, m, false, 0, tri);
    scene.UpdateSkins(true);
    const auto mesh =
        ConvertToMesh3(scene, *engine, kMeshVertexFvf, false, {}, 0, false, used, false, QString(), true);
    ASSERT_TRUE(mesh);
    const auto& table = mesh->GetAttributeTable();
    // An entry stands for one run of triangles of the same attribute; two entries with two faces
    // in the first mean that the runs were gathered and put in rising order.
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].AttribId, 1u);
    EXPECT_EQ(table[0].FaceCount, 2u);
    EXPECT_EQ(table[1].AttribId, 2u);
}

TEST_F(SceneMeshTest, CacheFileWrittenWhenNamed) {
    clsscene strip = BentStrip();
    strip.UpdateSkins(true);
    const QString file = folders.dataFolder + QStringLiteral("strip.scn");
    ConvertToMesh3(strip, *engine, kMeshVertexFvf, false, {}, 0, false, used, false, file, false);
    EXPECT_TRUE(QFile::exists(file));
}

}  // namespace
}  // namespace render_test
