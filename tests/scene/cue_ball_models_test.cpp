#include <gtest/gtest.h>

#include <cmath>

#include "scene/cls_scene.h"
#include "scene/cue_ball_models.h"
#include "support/test_folders.h"
#include "support/near_vectors.h"

namespace {

const std::array<float, 5> kCueRadii{0.006f, 0.006f, 0.0062f, 0.017f, 0.018f};

float Length(const Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

TEST(MakeCueTest, NineRingsOfSixteenJoinedByEightStripsOfThirtyTwo) {
    clsscene scene;
    MakeCue(scene, kCueRadii, 1);
    ASSERT_EQ(scene.verts(), 144);
    ASSERT_EQ(scene.skins(), 8);
    const SceneRecord& s = scene.Data();
    for (int si = 1; si <= 8; ++si) {
        const Skin& skin = s.Skins[si];
        EXPECT_EQ(skin.VertexCount, 32);
        EXPECT_EQ(skin.MaterialIndex, 1);
        EXPECT_FALSE(skin.isfan);
        for (int j = 1; j <= 32; ++j) ExpectNear(skin.Normals[j], {0, 0, 0}, 0);
    }
    // Ring 0 closes the tip, ring 8 the butt.
    for (int v = 1; v <= 16; ++v) ExpectNear(scene.GetVertexPosition(v), {0, 0, 0});
    for (int v = 129; v <= 144; ++v) ExpectNear(scene.GetVertexPosition(v), {0, 0, 1.601f});
    // Each ring starts at j = 15 and ends at j = 0: the same place (the seam).
    ExpectNear(scene.GetVertexPosition(17), scene.GetVertexPosition(32));
    ExpectNear(scene.GetVertexPosition(32), {0, 0.006f, 0.001f});
    // Ring 6 at j = 15 - 3 = 12: a = 12/15 of a turn.
    const double a = 12.0 / 15.0 * 6.2831853568;
    ExpectNear(scene.GetVertexPosition(6 * 16 + 4),
               {static_cast<float>(std::sin(a) * 0.017), static_cast<float>(std::cos(a) * 0.017), 1.0f});
}

TEST(MakeCueTest, FirstStripPairsRingOneWithTheTipNewRingFirst) {
    clsscene scene;
    MakeCue(scene, kCueRadii, 1);
    const Skin& strip = scene.Data().Skins[1];
    for (int e = 1; e <= 32; e += 2) {
        const int j = 15 - (e - 1) / 2;
        const double a = j / 15.0 * 6.2831853568;
        ExpectNear(scene.GetVertexPosition(strip.Indices[e]),
                   {static_cast<float>(0.006 * std::sin(a)), static_cast<float>(0.006 * std::cos(a)), 0.001f});
        ExpectNear(scene.GetVertexPosition(strip.Indices[e + 1]), {0, 0, 0});
        EXPECT_EQ(strip.Indices[e], strip.Indices[e + 1] + 16);
        // u runs from 2 down to 0; v is ring 1's row, then the tip's.
        EXPECT_NEAR(strip.TexCoords[e].x, j / 7.5f, 1e-6f);
        EXPECT_NEAR(strip.TexCoords[e].y, 5 / 256.0f, 1e-7f);
        EXPECT_NEAR(strip.TexCoords[e + 1].x, j / 7.5f, 1e-6f);
        EXPECT_EQ(strip.TexCoords[e + 1].y, 0.0f);
    }
    // The last strip reaches the butt at v = 1.
    EXPECT_EQ(scene.Data().Skins[8].TexCoords[1].y, 1.0f);
    EXPECT_NEAR(scene.Data().Skins[8].TexCoords[2].y, 255 / 256.0f, 1e-7f);
}

TEST(MakeCueTest, WeldingMergesTheSeamAndTheFlatSteps) {
    clsscene scene;
    MakeCue(scene, {0.006f, 0.006f, 0.006f, 0.017f, 0.018f}, 1);
    scene.optimize(0.001f, false);
    // Tip and butt: one vertex each. Rings 1 and 2 are 3 mm apart; rings 2
    // and 3 (equal radii) become one, so do 4 and 5: 15 distinct points per
    // ring for rings 1, 2/3, 4/5, 6 and 7.
    EXPECT_EQ(scene.verts(), 2 + 5 * 15);
    // Every strip entry keeps its own texture coordinate.
    EXPECT_NEAR(scene.Data().Skins[1].TexCoords[1].x, 2.0f, 1e-6f);
    EXPECT_NEAR(scene.Data().Skins[1].TexCoords[31].x, 0.0f, 1e-6f);
}

// The two bands the drawing makes for the ball, with detail d = 32.
class MakeBallTest : public ::testing::Test {
protected:
    static constexpr int16_t d = 32;
    static constexpr int16_t half = 16;  // d / 2, halves to the even neighbour
    TestFolders folders;  // makeball writes to the log
};

TEST_F(MakeBallTest, LowerBandIs512VerticesIn32StripsOf32) {
    clsscene scene;
    makeball(scene, d, d, 0.5f, half, 0, 1, true);
    EXPECT_EQ(scene.verts(), 512);
    ASSERT_EQ(scene.skins(), 32);
    for (int si = 1; si <= 32; ++si) EXPECT_EQ(scene.Data().Skins[si].VertexCount, 32) << si;
    // Row 15 down to row 0, the bottom pole.
    const Skin& strip = scene.Data().Skins[1];
    ExpectNear(scene.GetVertexPosition(strip.Indices[31]), {0, 0, -0.5f});
    ExpectNear(scene.GetVertexPosition(strip.Indices[32]), {0, 0, -0.5f});
    EXPECT_NEAR(scene.GetVertexPosition(strip.Indices[1]).z,
                static_cast<float>(std::cos(15.0 / 32 * 3.1415926784 + 3.1415926784) * 0.5), 1e-6f);
    // Row step -1: the current meridian's entry comes first in each pair.
    EXPECT_EQ(strip.Indices[1], 17);  // meridian 1, row 15
    EXPECT_EQ(strip.Indices[2], 1);   // meridian 0, row 15
}

TEST_F(MakeBallTest, UpperBandIs576VerticesIn32StripsOf36AndClosesTheSeam) {
    clsscene scene;
    makeball(scene, d, d, 0.5f, half, d, 1, false);
    EXPECT_EQ(scene.verts(), 576);
    ASSERT_EQ(scene.skins(), 32);
    for (int si = 1; si <= 32; ++si) EXPECT_EQ(scene.Data().Skins[si].VertexCount, 36) << si;
    const Skin& first = scene.Data().Skins[1];
    // Row step +1: the older meridian first.
    EXPECT_EQ(first.Indices[1], 1);
    EXPECT_EQ(first.Indices[2], 19);
    ExpectNear(scene.GetVertexPosition(first.Indices[36]), {0, 0, 0.5f});
    // The last strip joins meridian 31 to meridian 0's own vertices.
    const Skin& last = scene.Data().Skins[32];
    for (int e = 1; e <= 36; e += 2) {
        EXPECT_EQ(last.Indices[e + 1], first.Indices[e]);
        EXPECT_EQ(last.TexCoords[e + 1].x, first.TexCoords[e].x);
    }
    // Normals are the positions: length R.
    for (int e = 1; e <= 36; ++e) {
        EXPECT_NEAR(Length(first.Normals[e]), 0.5f, 1e-6f);
        ExpectNear(first.Normals[e], scene.GetVertexPosition(first.Indices[e]));
    }
}

TEST_F(MakeBallTest, TextureProjectsAlongZAndMirrorsTheLowerBand) {
    clsscene lower, upper;
    makeball(lower, d, d, 0.5f, half, 0, 1, true);
    makeball(upper, d, d, 0.5f, half, d, 1, false);
    // Both bands hold row 15 with vertices of their own; the lower band's u is mirrored.
    const Skin& l = lower.Data().Skins[5];
    const Skin& u = upper.Data().Skins[5];
    ExpectNear(lower.GetVertexPosition(l.Indices[1]), upper.GetVertexPosition(u.Indices[2]));
    const Vec3 p = upper.GetVertexPosition(u.Indices[2]);
    EXPECT_NEAR(u.TexCoords[2].x, 0.5f + 0.96f * p.x, 1e-6f);
    EXPECT_NEAR(u.TexCoords[2].y, 0.5f + 0.96f * p.y, 1e-6f);
    EXPECT_NEAR(l.TexCoords[1].x, 1 - (0.5f + 0.96f * p.x), 1e-6f);
    EXPECT_NEAR(l.TexCoords[1].y, u.TexCoords[2].y, 1e-6f);
}

}  // namespace
