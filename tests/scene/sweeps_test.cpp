#include <gtest/gtest.h>

#include <vector>

#include "foundation/vector_math.h"
#include "scene/cls_scene.h"
#include "scene/sweeps.h"
#include "scene_fixture.h"
#include "support/near_vectors.h"

namespace {

// A path over new vertices at the given points.
int16_t Path(clsscene& scene, const std::vector<Vec3>& points) {
    const int16_t path = scene.AddPath();
    for (const Vec3& p : points) scene.extendpath(static_cast<int16_t>(scene.addvert(p)));
    return path;
}

std::vector<int16_t> Entries(const Skin& skin) {
    return std::vector<int16_t>(skin.Indices.begin() + 1, skin.Indices.begin() + 1 + skin.VertexCount);
}

ExtrusionSpec TableStyleSpec(int16_t profile, int16_t sweep) {
    ExtrusionSpec params;
    params.ProfilePath = profile;
    params.SweepPath = sweep;
    params.MaterialIndex = 5;
    params.up = MakeVec3(0, 1, 0);
    return params;
}

// The profile square (0, 0) (0.5, 0) (0.5, 0.25) (0, 0.25) swept along (0, 0)
// -> (0, 2) -> (2, 2): north, then a right turn to the east.
class RightTurnSweep : public ::testing::Test {
protected:
    void SetUp() override {
        profile = Path(scene, {{0, 0, 0}, {0.5f, 0, 0}, {0.5f, 0.25f, 0}, {0, 0.25f, 0}});
        sweep = Path(scene, {{0, 0, 0}, {0, 2, 0}, {2, 2, 0}});
        Extrusion(scene, TableStyleSpec(profile, sweep));
    }
    // The vertex that ring i (1-based) made for profile vertex k.
    Vec3 Ring(int i, int k) const { return scene.GetVertexPosition(static_cast<int16_t>(7 + (i - 1) * 4 + k)); }

    clsscene scene;
    int16_t profile = 0, sweep = 0;
};

TEST_F(RightTurnSweep, MakesOneRingPerPathVertexAndOneStripBetweenEachPair) {
    const SceneRecord r = scene.GetSceneData();
    EXPECT_EQ(r.VertexCount, 7 + 12);
    ASSERT_EQ(r.SkinCount, 2);
    EXPECT_EQ(Entries(r.Skins[1]), (std::vector<int16_t>{8, 12, 9, 13, 10, 14, 11, 15}));
    EXPECT_EQ(Entries(r.Skins[2]), (std::vector<int16_t>{12, 16, 13, 17, 14, 18, 15, 19}));
    for (int si = 1; si <= 2; ++si) {
        const Skin& s = r.Skins[si];
        EXPECT_EQ(s.MaterialIndex, 5);
        EXPECT_FALSE(s.isfan);
        EXPECT_EQ(s.ObjectIndex, 1);
        for (int j = 1; j <= s.VertexCount; ++j) {
            EXPECT_TRUE(s.TexCoords[j].x == 0 && s.TexCoords[j].y == 0);
            EXPECT_TRUE(Vec3Equal(s.Normals[j], MakeVec3(0, 0.1f, 1)));
        }
    }
    ASSERT_EQ(r.ObjectCount, 1);
    EXPECT_EQ(r.Objects[1].name, QStringLiteral("Extrustion"));
    EXPECT_TRUE(r.Objects[1].visible);
    EXPECT_FALSE(r.Objects[1].imposter || r.Objects[1].Collide);
    // The paths it was given are left as they were.
    EXPECT_EQ(r.PathCount, 2);
    EXPECT_EQ(r.Paths[2].VertexCount, 3);
}

TEST_F(RightTurnSweep, RingsSitSquareAtTheEndsAndInTheMitreAtTheTurn) {
    // A counter-clockwise profile ends to the right of the direction of travel
    // (u) and above the path (w).
    const float u[] = {0, 0.5f, 0.5f, 0};
    const float w[] = {0, 0, 0.25f, 0.25f};
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        ExpectNear(Ring(1, k), MakeVec3(u[k - 1], 0, w[k - 1]));
        // Offset lines x = u (going north) and y = 2 - u (going east) meet in
        // the mitre plane x + y = 2.
        ExpectNear(Ring(2, k), MakeVec3(u[k - 1], 2 - u[k - 1], w[k - 1]));
        ExpectNear(Ring(3, k), MakeVec3(2, 2 - u[k - 1], w[k - 1]));
    }
}

TEST(SweepTest, ProfileTurnDecidesTheSide) {
    // Travelling north, a counter-clockwise profile reaches east (u to the
    // right), a clockwise one west; a profile of two vertices counts as
    // counter-clockwise.
    struct Case {
        const char* name;
        std::vector<Vec3> profile;
        float side;
    };
    for (const Case& c : {Case{"counter-clockwise", {{0, 0, 0}, {0.5f, 0, 0}, {0.5f, 0.25f, 0}}, 1},
                          Case{"clockwise", {{0, 0, 0}, {0, 0.25f, 0}, {0.5f, 0.25f, 0}}, -1},
                          Case{"two vertices", {{0, 0, 0}, {0.5f, 0.25f, 0}}, 1}}) {
        SCOPED_TRACE(c.name);
        clsscene scene;
        const int16_t profile = Path(scene, c.profile);
        const int16_t sweep = Path(scene, {{0, 0, 0}, {0, 2, 0}});
        const int16_t base = scene.verts();
        Extrusion(scene, TableStyleSpec(profile, sweep));
        for (size_t k = 0; k < c.profile.size(); ++k) {
            const Vec3 p = c.profile[k];
            ExpectNear(scene.GetVertexPosition(static_cast<int16_t>(base + 1 + k)), MakeVec3(c.side * p.x, 0, p.y));
        }
    }
}

TEST(SweepTest, StraightPathGivesSquareRings) {
    clsscene scene;
    const int16_t profile = Path(scene, {{0, 0, 0}, {0.3f, 0, 0}, {0.3f, 0.1f, 0}});
    const int16_t sweep = Path(scene, {{0, 0, 0}, {1, 0, 0}, {3, 0, 0}});
    Extrusion(scene, TableStyleSpec(profile, sweep));
    const float along[] = {0, 1, 3};
    for (int i = 0; i < 3; ++i)
        for (int k = 1; k <= 3; ++k) {
            SCOPED_TRACE(i * 10 + k);
            EXPECT_NEAR(scene.GetVertexPosition(static_cast<int16_t>(6 + i * 3 + k)).x, along[i], 1e-6f);
        }
}

TEST(SweepTest, ClosedPathEndsOnItsFirstRingWithVerticesOfItsOwn) {
    clsscene scene;
    const int16_t profile = Path(scene, {{0, 0, 0}, {0.2f, 0, 0}, {0.2f, 0.1f, 0}});
    const int16_t sweep = scene.AddPath();
    for (const Vec3& p : std::vector<Vec3>{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}})
        scene.extendpath(static_cast<int16_t>(scene.addvert(p)));
    scene.extendpath(4);  // back to the first corner
    Extrusion(scene, TableStyleSpec(profile, sweep));

    EXPECT_EQ(scene.verts(), 7 + 5 * 3);
    EXPECT_EQ(scene.skins(), 4);
    for (int k = 1; k <= 3; ++k) {
        const int16_t first = static_cast<int16_t>(7 + k);
        const int16_t last = static_cast<int16_t>(7 + 4 * 3 + k);
        EXPECT_TRUE(Vec3Equal(scene.GetVertexPosition(first), scene.GetVertexPosition(last))) << k;
    }
    // The first corner is mitred too: going east first, profile point (0.2, 0)
    // lies to the right, outside the square, on its diagonal.
    ExpectNear(scene.GetVertexPosition(9), MakeVec3(-0.2f, -0.2f, 0));
}

// Profile (1, 0, 0), (1, 0, 1), (0, 0, 1.5) turned about the z axis.
class EightSidedRevolution : public ::testing::Test {
protected:
    void SetUp() override {
        const int16_t profile = Path(scene, {{1, 0, 0}, {1, 0, 1}, {0, 0, 1.5f}});
        const int16_t axis = Path(scene, {{0, 0, 0}, {0, 0, 1}});
        RevolutionSpec params;
        params.ProfilePath = profile;
        params.AxisPath = axis;
        params.sides = 8;
        params.FirstStep = 0;
        params.MaterialIndex = 6;
        Revolution(scene, params);
    }
    clsscene scene;
};

TEST_F(EightSidedRevolution, SharesTheFirstRingTheLastRingAndTheAxisPoint) {
    const SceneRecord r = scene.GetSceneData();
    // 5 given, 7 new rings of 2 (ring 0 and ring 8 fall on the profile, the
    // on-axis point is one vertex), 2 axis ends.
    EXPECT_EQ(r.VertexCount, 5 + 14 + 2);
    ASSERT_EQ(r.SkinCount, 8);
    ASSERT_EQ(r.ObjectCount, 1);
    EXPECT_EQ(r.Objects[1].name, QStringLiteral("Revolution (8)"));
    EXPECT_TRUE(r.Objects[1].visible);

    // Strip 1: ring 1, ring 0 for each profile vertex; the axis point appears
    // once, as appending a vertex twice in a row adds it once.
    EXPECT_EQ(Entries(r.Skins[1]), (std::vector<int16_t>{6, 1, 7, 2, 3}));
    EXPECT_EQ(Entries(r.Skins[8]), (std::vector<int16_t>{1, 18, 2, 19, 3}));
    for (int si = 1; si <= 8; ++si) {
        EXPECT_TRUE(r.Skins[si].Selected);
        EXPECT_EQ(r.Skins[si].MaterialIndex, 6);
        EXPECT_EQ(r.Skins[si].ObjectIndex, 1);
    }
    // Turning the profile's side (+x) towards -y, one eighth of a turn a step.
    ExpectNear(r.Vertices[6].Position, MakeVec3(0.70710678f, -0.70710678f, 0), 1e-6f);
    ExpectNear(r.Vertices[9].Position, MakeVec3(0, -1, 1), 1e-6f);
    // The two axis ends, level with the profile's first and last vertices.
    ExpectNear(r.Vertices[20].Position, MakeVec3(0, 0, 0));
    ExpectNear(r.Vertices[21].Position, MakeVec3(0, 0, 1.5f));
    for (int vi : {1, 2, 3, 6, 19, 20, 21}) EXPECT_TRUE(r.Vertices[vi].Selected) << vi;
    EXPECT_FALSE(r.Vertices[4].Selected);  // the axis path's own vertex
}

TEST_F(EightSidedRevolution, TexturesByStepAndAxialDistanceWithUnturnedNormals) {
    const Skin s = scene.GetSceneData().Skins[1];
    const float u[] = {0.125f, 0, 0.125f, 0, 0.125f};
    const float v[] = {0, 0, 1, 1, 1.5f};
    for (int j = 1; j <= 5; ++j) {
        SCOPED_TRACE(j);
        EXPECT_FLOAT_EQ(s.TexCoords[j].x, u[j - 1]);
        EXPECT_FLOAT_EQ(s.TexCoords[j].y, v[j - 1]);
    }
    // Normals: (sin, cos, 0) of the step's angle in the revolution's frame;
    // the on-axis point gets the zero vector. UpdateSkins has put the face
    // normals of the three triangles in 1..3.
    ExpectNear(s.Normals[4], MakeVec3(0.70710678f, 0.70710678f, 0));
    ExpectNear(s.Normals[5], MakeVec3(0, 0, 0));
}

TEST(MakeRectTest, ReplacesVerticesAndSkinsOnly) {
    clsscene scene = BuildFullScene();
    const SceneRecord before = scene.GetSceneData();
    MakeRect(scene, -0.5f, -0.5f, 1, 1, 1);
    const SceneRecord r = scene.GetSceneData();

    ASSERT_EQ(r.VertexCount, 4);
    const Vec3 corners[] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}};
    for (int vi = 1; vi <= 4; ++vi) {
        EXPECT_TRUE(Vec3Equal(r.Vertices[vi].Position, corners[vi - 1]));
        EXPECT_EQ(r.Vertices[vi].AimVertex, 0);  // the old vertex 1 was a pocket
        EXPECT_EQ(r.Vertices[vi].Flags, 0);
    }
    ASSERT_EQ(r.SkinCount, 1);
    const Skin& s = r.Skins[1];
    EXPECT_EQ(Entries(s), (std::vector<int16_t>{1, 2, 3, 4}));
    EXPECT_EQ(s.MaterialIndex, 1);
    EXPECT_EQ(s.ObjectIndex, 0);
    EXPECT_FALSE(s.isfan);
    const Vec2 uv[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int j = 1; j <= 4; ++j) {
        EXPECT_TRUE(s.TexCoords[j].x == uv[j - 1].x && s.TexCoords[j].y == uv[j - 1].y) << j;
        EXPECT_TRUE(Vec3Equal(s.Normals[j], MakeVec3(0, 0, 1))) << j;
    }
    // Objects, paths and lights are untouched.
    EXPECT_EQ(r.ObjectCount, before.ObjectCount);
    EXPECT_EQ(r.PathCount, before.PathCount);
    EXPECT_EQ(r.LightCount, before.LightCount);
}

}  // namespace
