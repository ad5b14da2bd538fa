#include <gtest/gtest.h>

#include "foundation/vector_math.h"
#include "scene/cls_scene.h"
#include "scene/reflection_surface.h"
#include "support/near_vectors.h"

namespace {

TEST(ReflectPointTest, TurnsHalfwayTowardsStraightDownKeepingLength) {
    struct Case {
        Vec3 v;
        Vec3 expected;
    };
    for (const Case& c : {Case{{1, 0, 0}, {0.70710678f, 0, -0.70710678f}},
                          Case{{0, 2, 0}, {0, 1.41421356f, -1.41421356f}},
                          Case{{0, 0.6f, -0.8f}, {0, 0.31622777f, -0.9486833f}},  // 36.87 -> 18.43 degrees
                          Case{{-0.3f, 0, 0.4f}, {-0.47434165f, 0, -0.15811388f}}}) {  // 143.13 -> 71.57
        SCOPED_TRACE(c.expected.x);
        ExpectNear(ReflectPoint(c.v), c.expected, 1e-6f);
    }
    // Straight down comes back exactly.
    EXPECT_TRUE(Vec3Equal(ReflectPoint(MakeVec3(0, 0, -0.5f)), MakeVec3(0, 0, -0.5f)));
}

class ReflectionMeshTest : public ::testing::Test {
protected:
    void SetUp() override {
        MakeReflectionMesh(scene);
        r = scene.GetSceneData();
    }
    clsscene scene;
    SceneRecord r;
};

TEST_F(ReflectionMeshTest, FiveGridsOfElevenByEleven) {
    ASSERT_EQ(r.VertexCount, 605);
    ASSERT_EQ(r.SkinCount, 50);
    for (int si = 1; si <= 50; ++si) {
        EXPECT_EQ(r.Skins[si].VertexCount, 22) << si;
        EXPECT_EQ(r.Skins[si].MaterialIndex, 1);
        EXPECT_FALSE(r.Skins[si].isfan);
        EXPECT_EQ(r.Skins[si].ObjectIndex, 0);
    }
    for (int vi = 1; vi <= 605; ++vi) EXPECT_NEAR(Vec3Length(r.Vertices[vi].Position), 0.5f, 1e-6f) << vi;
    // Vertex 1 + 121 f + 11 column + row: the bottom's centre stays put, the
    // middle of the x = +0.5 side ends halfway down.
    ExpectNear(r.Vertices[1 + 5 * 11 + 5].Position, MakeVec3(0, 0, -0.5f), 1e-6f);
    ExpectNear(r.Vertices[1 + 2 * 121 + 5 * 11 + 5].Position, MakeVec3(0.35355339f, 0, -0.35355339f), 1e-6f);
    // Every strip pairs a vertex with the one 11 before it, the same row of
    // the previous column.
    const Skin& s = r.Skins[1];
    EXPECT_EQ(s.Indices[1], 12);
    EXPECT_EQ(s.Indices[2], 1);
    EXPECT_EQ(s.Indices[22], 11);
    ExpectNear(s.Normals[21], Vec3Scale(r.Vertices[22].Position, 2), 1e-6f);
}

TEST_F(ReflectionMeshTest, TilesOfTheAtlas) {
    // Bottom, second column (s = -0.4), first row (t = -0.5): the new vertex
    // first, then the previous column's with u one tenth of a tile on.
    const Skin& bottom = r.Skins[1];
    EXPECT_NEAR(bottom.TexCoords[1].x, (1 - (0.96f * -0.4f + 0.5f)) / 3, 1e-6f);
    EXPECT_NEAR(bottom.TexCoords[1].y, 0.49f, 1e-6f);
    EXPECT_NEAR(bottom.TexCoords[2].x, (1 - (0.96f * -0.4f + 0.5f)) / 3 + 0.1f / 3, 1e-6f);
    EXPECT_NEAR(bottom.TexCoords[2].y, 0.49f, 1e-6f);
    // The x = +0.5 side is the first row's third tile.
    EXPECT_NEAR(r.Skins[21].TexCoords[1].x, (1 - (0.96f * -0.4f + 0.5f)) / 3 + 2.0f / 3, 1e-6f);
    // The x = -0.5 side opens the second row, the previous column's vertex first.
    const Skin& left = r.Skins[31];
    EXPECT_EQ(left.Indices[1], 1 + 3 * 121);
    EXPECT_EQ(left.Indices[2], 1 + 3 * 121 + 11);
    EXPECT_NEAR(left.TexCoords[1].x, (0.96f * -0.4f + 0.4f) / 3, 1e-6f);
    EXPECT_NEAR(left.TexCoords[2].x, (0.96f * -0.4f + 0.5f) / 3, 1e-6f);
    EXPECT_NEAR(left.TexCoords[2].y, 0.99f, 1e-6f);
    // The y = -0.5 side: its second tile.
    EXPECT_NEAR(r.Skins[41].TexCoords[2].x, (0.96f * -0.4f + 0.5f) / 3 + 1.0f / 3, 1e-6f);
}

}  // namespace
