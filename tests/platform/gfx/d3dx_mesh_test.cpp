// Meshes on the OpenGL device: buffers, adjacency, reordering and drawing a subset.
#include <gtest/gtest.h>

#include <cstring>

#include "gl_test_device.h"
#include "platform/gfx/d3dx_math.h"
#include "platform/gfx/d3dx_mesh.h"
#include "platform/gfx/vertex_formats.h"
#include "platform/system/program_error.h"

namespace gfx_test {
namespace {

constexpr int32_t kFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE;  // 66
// Copied to the vertex buffer as raw bytes, so the fields must keep the order and the 16-byte size
// that kFvf describes: three floats, then a packed ARGB colour.
struct V {
    float x, y, z;
    uint32_t colour;
};

// Two squares side by side in pixels-as-metres (an orthographic 64 x 64
// view): the left one (two faces, subset 1) red, the right one (subset 0)
// green; vertex 8 unused. Faces given out of subset order.
std::shared_ptr<platform::D3DXMesh> TwoSquares(platform::Direct3DDevice& device) {
    auto mesh = platform::D3DXCreateMeshFVF(4, 9, platform::D3DXMESH_MANAGED, kFvf, device);
    const V v[9] = {{-24, 8, 1, 0xFFFF0000}, {-8, 8, 1, 0xFFFF0000}, {-24, -8, 1, 0xFFFF0000},
                    {-8, -8, 1, 0xFFFF0000}, {8, 8, 1, 0xFF00FF00},  {24, 8, 1, 0xFF00FF00},
                    {8, -8, 1, 0xFF00FF00},  {24, -8, 1, 0xFF00FF00}, {0, 0, 1, 0xFFFFFFFF}};
    std::memcpy(mesh->LockVertexBuffer(), v, sizeof v);
    mesh->UnlockVertexBuffer();
    // Three indices a face: faces 0 and 2 make the right square, faces 1 and 3 the left. The
    // diagonals are edges 5-6 and 1-2.
    const uint16_t i[12] = {4, 5, 6, 0, 1, 2, 5, 7, 6, 1, 3, 2};
    std::memcpy(mesh->LockIndexBuffer(), i, sizeof i);
    mesh->UnlockIndexBuffer();
    // One subset number a face, in the same order as the index triples.
    const uint32_t a[4] = {0, 1, 0, 1};
    std::memcpy(mesh->LockAttributeBuffer(), a, sizeof a);
    mesh->UnlockAttributeBuffer();
    return mesh;
}

class D3DXMeshTest : public GlDeviceTest {
protected:
    // World x = 0 lands in the middle column, so the left square (x from -24 to -8) covers columns
    // 8 to 23 and the right one columns 40 to 55. Lighting is off because the vertices carry no
    // normals.
    void LookStraight() {
        Matrix view, projection;
        D3DXMatrixIdentity(view);
        D3DXMatrixOrthoLH(projection, kSize, kSize, 0, 10);
        device->SetTransform(D3DTS_VIEW, view);
        device->SetTransform(D3DTS_PROJECTION, projection);
        device->SetRenderState(D3DRS_LIGHTING, 0);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    }
};

TEST_F(D3DXMeshTest, AdjacencyJoinsFacesSharingAnEdge) {
    auto mesh = TwoSquares(*device);
    const std::vector<uint32_t> adjacency = mesh->GenerateAdjacency(0.01f);
    const uint32_t none = platform::kNoAdjacentFace;
    // Three entries a face, one for each edge in the order 0-1, 1-2, 2-0. Face 0 (4, 5, 6) shares
    // its second edge with face 2 (5, 7, 6), where it is the third edge, so entry 1 holds 2 and
    // entry 8 holds 0.
    EXPECT_EQ(adjacency, (std::vector<uint32_t>{none, 2, none, none, 3, none, none, none, 0, none, none, 1}));
}

TEST_F(D3DXMeshTest, OptimisingSortsBySubsetDropsUnusedVerticesAndDrawsTheSame) {
    auto mesh = TwoSquares(*device);
    const std::vector<uint32_t> adjacency = mesh->GenerateAdjacency(0.01f);
    std::vector<uint32_t> adjacencyOut, faceRemap, vertexRemap;
    mesh->OptimizeInplace(platform::D3DXMESHOPT_COMPACT | platform::D3DXMESHOPT_ATTRSORT |
                              platform::D3DXMESHOPT_VERTEXCACHE,
                          &adjacency, &adjacencyOut, &faceRemap, &vertexRemap);
    EXPECT_EQ(mesh->GetNumVertices(), 8);
    // Faces 0 and 2 belong to subset 0 and move to the front. Vertices follow the new face order,
    // so old vertex 4 becomes vertex 0, and unused vertex 8 has no entry.
    EXPECT_EQ(faceRemap, (std::vector<uint32_t>{0, 2, 1, 3}));
    EXPECT_EQ(vertexRemap, (std::vector<uint32_t>{4, 5, 6, 7, 0, 1, 2, 3}));
    const uint32_t none = platform::kNoAdjacentFace;
    // The same neighbours under the new face numbers: old face 2 is now face 1, and old face 1 is
    // now face 2.
    EXPECT_EQ(adjacencyOut, (std::vector<uint32_t>{none, 1, none, none, none, 0, none, 3, none, none, none, 2}));
    ASSERT_EQ(mesh->GetAttributeTable().size(), 2u);
    EXPECT_EQ(mesh->GetAttributeTable()[1].AttribId, 1u);
    EXPECT_EQ(mesh->GetAttributeTable()[1].FaceStart, 2u);
    EXPECT_EQ(mesh->GetAttributeTable()[1].VertexStart, 4u);
    EXPECT_EQ(mesh->GetAttributeTable()[1].VertexCount, 4u);

    LookStraight();
    mesh->DrawSubset(1);
    QImage image = ReadBack();
    EXPECT_TRUE(ColourNear(image.pixel(16, 32), 0xFFFF0000));  // left square
    EXPECT_TRUE(ColourNear(image.pixel(48, 32), 0xFF000000));  // right one not drawn
    mesh->DrawSubset(0);
    mesh->DrawSubset(7);  // no such subset: nothing
    image = ReadBack();
    EXPECT_TRUE(ColourNear(image.pixel(48, 32), 0xFF00FF00));
    EXPECT_TRUE(ColourNear(image.pixel(32, 32), 0xFF000000));  // the gap between them
    EXPECT_EQ(device->GetVertexShader(), kFvf);
}

TEST_F(D3DXMeshTest, MeshesNeedFacesAndSixteenBitIndices) {
    EXPECT_THROW(platform::D3DXCreateMeshFVF(0, 3, platform::D3DXMESH_MANAGED, kFvf, *device), ProgramError);
    // 70000 vertices are more than a 16-bit index can address.
    EXPECT_THROW(platform::D3DXCreateMeshFVF(1, 70000, platform::D3DXMESH_MANAGED, kFvf, *device), ProgramError);
    // The 32-bit flag is refused even for a mesh small enough for 16-bit indices.
    EXPECT_THROW(platform::D3DXCreateMeshFVF(1, 3, platform::D3DXMESH_32BIT, kFvf, *device), ProgramError);
}

}  // namespace
}  // namespace gfx_test
