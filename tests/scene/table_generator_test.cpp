#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "foundation/log.h"
#include "foundation/vector_math.h"
#include "scene/cls_scene.h"
#include "scene/material_library.h"
#include "scene/table_generator.h"
#include "scene_fixture.h"
#include "support/near_vectors.h"

namespace {

// The dialog's defaults in metres, in the order X, Y, A .. Q.
using TableParameters = std::array<float, 19>;
const TableParameters kDefaults = {3.66f, 1.87f, 0,     0.1f,  0.01f, 0.01f, 0.08f, 0.045f, 0.01f, 0.03f,
                                   0.02f, 0.105f, 0.07f, 0.02f, 0.01f, 0.01f, 0.07f, 5,      4};

void Make(clsscene& scene, const TableParameters& v) {
    MakeTable(scene, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12],
              v[13], v[14], v[15], v[16], v[17], v[18]);
}

// The default table's key measures.
const float kXh = 1.83f, kYh = 0.935f, kR = 0.0525f;
const float kT = static_cast<float>(0.105 / std::sqrt(2.0));

struct ObjectSkins {
    int strips = 0;
    std::vector<int> entries;  // entries of each strip, in skin order
    std::vector<int16_t> materials;
};

ObjectSkins SkinsOf(const SceneRecord& r, int16_t object) {
    ObjectSkins o;
    for (int si = 1; si <= r.SkinCount; ++si) {
        const Skin& s = r.Skins[si];
        if (s.ObjectIndex != object) continue;
        ++o.strips;
        o.entries.push_back(s.VertexCount);
        o.materials.push_back(s.MaterialIndex);
    }
    return o;
}

class TableGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"", "mahogany", "leather", "Cushion"}) {
            Material m;
            m.name = QString::fromLatin1(name);
            library.entries.push_back(m);
        }
        library.count = 3;
        InstallMaterialLibrary(&library);
        ResetLogForTests();
    }
    void TearDown() override {
        InstallMaterialLibrary(nullptr);
        ResetLogForTests();
    }
    MaterialLibrary library;
};

TEST(MakeRecessTest, PocketFanLipAndTopRing) {
    clsscene scene;
    MakeRecess(scene, MakeSegment(MakeVec3(1, 2, 0), MakeVec3(1.1f, 2, 0)));
    const SceneRecord r = scene.GetSceneData();

    // Pocket 1, rim 2..13, lip 14..25, top ring 26..37.
    ASSERT_EQ(r.VertexCount, 37);
    ExpectNear(r.Vertices[1].Position, MakeVec3(1, 2, -0.2f), 1e-6f);
    EXPECT_EQ(r.Vertices[1].AimVertex, 2);
    EXPECT_TRUE(Vec3Equal(r.Vertices[2].Position, MakeVec3(1.1f, 2, 0)));
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE(k);
        const double angle = k * 3.14159265358979 / 6;  // counter-clockwise from the aim point
        const Vec3 top = MakeVec3(static_cast<float>(1 + 0.1 * std::cos(angle)),
                                  static_cast<float>(2 + 0.1 * std::sin(angle)), 0);
        ExpectNear(r.Vertices[26 + k].Position, top, 1e-6f);
        ExpectNear(r.Vertices[14 + k].Position, MakeVec3(top.x, top.y, -0.005f), 1e-6f);
        EXPECT_TRUE(Vec3Equal(r.Vertices[2 + k].Position, r.Vertices[26 + k].Position));
    }
    for (int vi = 2; vi <= 37; ++vi) EXPECT_EQ(r.Vertices[vi].AimVertex, 0) << vi;

    ASSERT_EQ(r.SkinCount, 3);
    struct Expected {
        int entries;
        int16_t material;
        bool fan;
        std::vector<int16_t> head;  // the first entries
        std::vector<int16_t> tail;  // the last entries
    };
    const Expected expected[] = {{14, 3, true, {1, 2, 3}, {12, 13, 2}},
                                 {26, 3, false, {2, 14, 3, 15}, {13, 25, 2, 14}},
                                 {26, 1, false, {14, 26, 15, 27}, {25, 37, 14, 26}}};
    for (int si = 1; si <= 3; ++si) {
        SCOPED_TRACE(si);
        const Skin& s = r.Skins[si];
        const Expected& e = expected[si - 1];
        ASSERT_EQ(s.VertexCount, e.entries);
        EXPECT_EQ(s.MaterialIndex, e.material);
        EXPECT_EQ(s.isfan, e.fan);
        EXPECT_EQ(s.ObjectIndex, 0);
        for (size_t j = 0; j < e.head.size(); ++j) EXPECT_EQ(s.Indices[1 + j], e.head[j]);
        for (size_t j = 0; j < e.tail.size(); ++j)
            EXPECT_EQ(s.Indices[s.VertexCount - e.tail.size() + 1 + j], e.tail[j]);
    }

    // Texture coordinates and normals: the fan maps the rim onto a circle of
    // radius 0.4 about the picture's centre; the lip is that less 0.1; the
    // outer lip runs round u in twelfths. Normals point out from the centre.
    const Skin& fan = r.Skins[1];
    EXPECT_TRUE(fan.TexCoords[1].x == 0.5f && fan.TexCoords[1].y == 0.5f);
    EXPECT_NEAR(fan.TexCoords[2].x, 0.9f, 1e-6f);
    EXPECT_NEAR(fan.TexCoords[5].y, 0.9f, 1e-6f);  // a quarter turn on
    const Skin& lip = r.Skins[2];
    EXPECT_NEAR(lip.TexCoords[2].x, 0.8f, 1e-6f);
    EXPECT_NEAR(lip.TexCoords[2].y, 0.4f, 1e-6f);
    const Skin& outer = r.Skins[3];
    EXPECT_FLOAT_EQ(outer.TexCoords[7].x, 0.25f);  // k = 3
    EXPECT_EQ(outer.TexCoords[7].y, 0.0f);
    EXPECT_EQ(outer.TexCoords[8].y, 1.0f);
    ExpectNear(outer.Normals[7], MakeVec3(0, 1, 0), 1e-6f);
}

TEST(CushionLineTest, EndLineCountRoundsHalvesToEven) {
    const Vec3 pocketEnd = MakeVec3(-kXh - kT, -kYh, 0);
    struct Case {
        float q;
        int vertices;  // [q - 1] + 5
    };
    for (const Case c : {Case{4, 8}, Case{1, 5}, Case{2.5f, 7}, Case{3.5f, 7}, Case{1.5f, 5}}) {
        SCOPED_TRACE(c.q);
        clsscene scene;
        const int16_t line = MakeEndLine(scene, kXh, kYh, kT, c.q, pocketEnd);
        const ScenePath path = scene.GetSceneData().Paths[line];
        ASSERT_EQ(path.VertexCount, c.vertices);
        auto at = [&](int j) { return scene.GetVertexPosition(path.Indices[j]); };
        // From the centre line ...
        EXPECT_TRUE(Vec3Equal(at(1), MakeVec3(-kXh - kT, 0, 0)));
        // ... to the pocket in 0.02 m steps.
        ExpectNear(at(c.vertices - 3), MakeVec3(-kXh - kT, -kYh + 0.06f, 0), 1e-6f);
        ExpectNear(at(c.vertices - 1), MakeVec3(-kXh - kT, -kYh + 0.02f, 0), 1e-6f);
        EXPECT_TRUE(Vec3Equal(at(c.vertices), pocketEnd));
    }
    // Q = 4: even quarters of the way to 0.06 short of the pocket.
    clsscene scene;
    const int16_t quarters = MakeEndLine(scene, kXh, kYh, kT, 4, pocketEnd);
    const ScenePath path = scene.GetSceneData().Paths[quarters];
    EXPECT_NEAR(scene.GetVertexPosition(path.Indices[3]).y, -0.4375f, 1e-6f);
    EXPECT_NEAR(scene.GetVertexPosition(path.Indices[4]).y, -0.65625f, 1e-6f);
}

TEST(CushionLineTest, SideLineStepsAPthOfTheWayPTimesRounded) {
    const float y = -kYh - kT;
    const Vec3 pocketSide = MakeVec3(-kXh, y, 0);
    const Vec3 s1 = MakeVec3(-kXh + 0.06f, y, 0);
    const Vec3 s2 = MakeVec3(-kR - 0.06f, y, 0);
    struct Case {
        float p;
        int vertices;              // [p] + 7
        float lastInterpolated;    // how far from S1 to S2 the last stepped point lies
    };
    for (const Case c : {Case{5, 12, 1}, Case{2.5f, 9, 0.8f}, Case{3.5f, 11, 8.0f / 7}, Case{0.5f, 7, 0}}) {
        SCOPED_TRACE(c.p);
        clsscene scene;
        const int16_t line = MakeSideLine(scene, kYh, kT, kR, c.p, pocketSide);
        const ScenePath path = scene.GetSceneData().Paths[line];
        ASSERT_EQ(path.VertexCount, c.vertices);
        auto at = [&](int j) { return scene.GetVertexPosition(path.Indices[j]); };
        EXPECT_TRUE(Vec3Equal(at(1), pocketSide));
        ExpectNear(at(4), s1, 1e-6f);
        ExpectNear(at(c.vertices - 3), Vec3Lerp(s1, s2, c.lastInterpolated), 2e-6f);
        ExpectNear(at(c.vertices - 2), MakeVec3(s2.x + 0.02f, y, 0), 1e-6f);
        // The line always ends on the middle pocket's near point.
        ExpectNear(at(c.vertices), MakeVec3(-kR, y, 0), 1e-6f);
    }
}

TEST_F(TableGeneratorTest, QuarterTableHasSevenSweepsTwoRecessesAndNoPaths) {
    clsscene scene;
    Make(scene, kDefaults);
    const SceneRecord r = scene.GetSceneData();

    EXPECT_EQ(r.PathCount, 0);
    ASSERT_EQ(r.ObjectCount, 7);
    for (int o = 1; o <= 7; ++o) {
        EXPECT_EQ(r.Objects[o].name, QStringLiteral("Extrustion")) << o;
        EXPECT_TRUE(r.Objects[o].visible) << o;
    }
    // Strips per object: a sweep along a line of n vertices with a profile of
    // m makes n - 1 strips of 2m entries. End line [4 - 1] + 5 = 8 vertices,
    // side line [5] + 7 = 12.
    struct Expected {
        int strips;
        int entries;
        int16_t material;
    };
    const Expected expected[] = {
        {4, 10, 2},  // pocket leather round the corner pocket (arc of 5)
        {7, 8, 1},   // end rail
        {7, 8, 3},   // end cushion
        {11, 8, 1},  // side rail
        {11, 8, 3},  // side cushion
        {3, 4, 2},   // middle pocket wall (arc of 4, profile of 2)
        {3, 6, 2},   // rail tail (line of 4, profile of 3)
    };
    for (int16_t o = 1; o <= 7; ++o) {
        SCOPED_TRACE(o);
        const ObjectSkins s = SkinsOf(r, o);
        const Expected& e = expected[o - 1];
        EXPECT_EQ(s.strips, e.strips);
        EXPECT_EQ(s.entries, std::vector<int>(static_cast<size_t>(e.strips), e.entries));
        EXPECT_EQ(s.materials, std::vector<int16_t>(static_cast<size_t>(e.strips), e.material));
    }
    // The two recesses' skins stay outside any object.
    const ObjectSkins recesses = SkinsOf(r, 0);
    EXPECT_EQ(recesses.entries, (std::vector<int>{14, 26, 26, 14, 26, 26}));
    EXPECT_EQ(recesses.materials, (std::vector<int16_t>{3, 3, 1, 3, 3, 1}));
    EXPECT_EQ(r.SkinCount, 6 + 4 + 7 + 7 + 11 + 11 + 3 + 3);
}

TEST_F(TableGeneratorTest, PocketsSitBelowTheirCentresAndAimAtTheBedEdge) {
    clsscene scene;
    Make(scene, kDefaults);
    const SceneRecord r = scene.GetSceneData();
    std::vector<int> pockets;
    for (int vi = 1; vi <= r.VertexCount; ++vi)
        if (r.Vertices[vi].AimVertex != 0) pockets.push_back(vi);
    ASSERT_EQ(pockets.size(), 2u);

    const float corner = static_cast<float>(kR / std::sqrt(2.0));
    const Vec3 corner0 = r.Vertices[pockets[0]].Position;
    ExpectNear(corner0, MakeVec3(-kXh - corner, -kYh - corner, -0.2f), 1e-6f);
    const Vec3 cornerAim = r.Vertices[r.Vertices[pockets[0]].AimVertex].Position;
    EXPECT_NEAR(cornerAim.x, -kXh, 1e-6f);
    EXPECT_NEAR(cornerAim.y, -kYh, 1e-6f);

    // The middle pocket lies on the side line; its aim point about 0.0217
    // outside the bed edge y = -yh.
    ExpectNear(r.Vertices[pockets[1]].Position, MakeVec3(0, -kYh - kT, -0.2f), 1e-6f);
    const Vec3 middleAim = r.Vertices[r.Vertices[pockets[1]].AimVertex].Position;
    EXPECT_NEAR(middleAim.x, 0, 1e-6f);
    EXPECT_NEAR(middleAim.y, -kYh - kT + kR, 1e-6f);
    EXPECT_NEAR(-kYh - middleAim.y, 0.0217f, 0.0001f);
}

TEST_F(TableGeneratorTest, RailsReachOutwardAndCushionsInward) {
    clsscene scene;
    Make(scene, kDefaults);
    Matrix identity;
    D3DXMatrixIdentity(identity);
    Vec3 centre;
    const float line = -kXh - kT;  // the end line
    const float weld = 0.001f;     // welding may move a vertex this far

    // End rail: from the line E + D = 0.09 outward; top H + G = 0.04, skirt
    // foot H + G - (C + B) = -0.07; from the centre line to the corner pocket.
    const ClsExtents rail = scene.ObjectExtents(2, identity, centre);
    EXPECT_NEAR(rail.XMin, line - 0.09f, weld);
    EXPECT_NEAR(rail.XMax, line, weld);
    EXPECT_NEAR(rail.ZMin, -0.07f, weld);
    EXPECT_NEAR(rail.ZMax, 0.04f, weld);
    EXPECT_NEAR(rail.YMax, 0, weld);
    EXPECT_NEAR(rail.YMin, -kYh, weld);

    // End cushion: nose F = 0.045 in front of the line, from the bed to 0.04.
    const ClsExtents cushion = scene.ObjectExtents(3, identity, centre);
    EXPECT_NEAR(cushion.XMin, line, weld);
    EXPECT_NEAR(cushion.XMax, line + 0.045f, weld);
    EXPECT_NEAR(cushion.ZMin, 0, weld);
    EXPECT_NEAR(cushion.ZMax, 0.04f, weld);

    // Side rail: outward is -y.
    const ClsExtents side = scene.ObjectExtents(4, identity, centre);
    EXPECT_NEAR(side.YMax, -kYh - kT, weld);
    EXPECT_NEAR(side.YMin, -kYh - kT - 0.09f, weld);
    EXPECT_NEAR(side.XMin, -kXh, weld);
    EXPECT_NEAR(side.XMax, -kR, weld);
}

TEST_F(TableGeneratorTest, OnlyThePocketSweepsGetCylindricalTextures) {
    clsscene scene;
    Make(scene, kDefaults);
    const SceneRecord r = scene.GetSceneData();
    for (int si = 1; si <= r.SkinCount; ++si) {
        const Skin& s = r.Skins[si];
        SCOPED_TRACE(si);
        EXPECT_FALSE(s.Selected);
        if (s.ObjectIndex == 0) continue;
        const bool wrapped = s.ObjectIndex == 1 || s.ObjectIndex == 6;
        for (int j = 1; j <= s.VertexCount; ++j) {
            const Vec2 tc = s.TexCoords[j];
            if (wrapped) {
                EXPECT_GT(tc.x, 0);
                EXPECT_LE(tc.x, 2);
                // v = -z / 0.1, z within the weld tolerance.
                EXPECT_NEAR(tc.y, -scene.GetVertexPosition(s.Indices[j]).z / 0.1f, 0.0101f);
            } else {
                EXPECT_TRUE(tc.x == 0 && tc.y == 0);
            }
        }
    }
}

TEST_F(TableGeneratorTest, PocketSlopeAndNoseMeasuresChangeNothing) {
    clsscene first, second;
    Make(first, kDefaults);
    TableParameters other = kDefaults;
    for (int v = 12; v <= 16; ++v) other[v] *= 1.7f;  // K to O
    Make(second, other);
    EXPECT_EQ(RecordBytes(first), RecordBytes(second));
}

TEST_F(TableGeneratorTest, MissingMaterialIsReportedAndMaterialZeroUsed) {
    library.entries[2].name = QStringLiteral("suede");
    clsscene scene;
    Make(scene, kDefaults);
    EXPECT_TRUE(ErrorFormText().contains(QStringLiteral("Couldnt locate material leather")));
    const SceneRecord r = scene.GetSceneData();
    EXPECT_EQ(SkinsOf(r, 1).materials, std::vector<int16_t>(4, 0));
    EXPECT_EQ(SkinsOf(r, 2).materials, std::vector<int16_t>(7, 1));
}

}  // namespace
