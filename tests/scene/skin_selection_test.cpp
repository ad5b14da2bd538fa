#include <gtest/gtest.h>

#include "foundation/vector_math.h"
#include "scene/cls_scene.h"
#include "scene/skin_selection.h"

namespace {

// Three one-triangle skins; skin 2 runs over the vertices about centre.
const Vec3 kCentre = {1, 1, 0.5f};

clsscene ThreeSkins() {
    clsscene scene;
    const Vec3 offsets[] = {{0.78f, 1, -0.05f}, {-0.78f, -1, 0.2f}, {1, -0.78f, 0}};
    for (const Vec3& d : offsets) scene.addvert(Vec3Add(kCentre, d));
    for (int si = 1; si <= 3; ++si) {
        scene.Addskin(1, false, 0);
        for (int16_t vi = 1; vi <= 3; ++vi) scene.Continueskin(vi, Vec2{7, 7}, MakeVec3(0, 0, 1));
    }
    return scene;
}

TEST(SkinSelectionTest, SelectsAnInclusiveRunAndNothingWhenReversed) {
    clsscene scene = ThreeSkins();
    SelectSkins(scene, 2, 3, true);
    SelectSkins(scene, 3, 2, false);  // s > e: nothing
    const SceneRecord r = scene.GetSceneData();
    EXPECT_FALSE(r.Skins[1].Selected);
    EXPECT_TRUE(r.Skins[2].Selected);
    EXPECT_TRUE(r.Skins[3].Selected);
    SelectSkins(scene, 1, 3, false);
    for (int si = 1; si <= 3; ++si) EXPECT_FALSE(scene.GetSceneData().Skins[si].Selected);
}

TEST(SkinSelectionTest, ProjectCylWrapsSelectedSkinsByAngleFromTheFixedDirection) {
    clsscene scene = ThreeSkins();
    SelectSkins(scene, 2, 2, true);
    ProjectCyl(scene, kCentre, 0.1f, 4);
    const SceneRecord r = scene.GetSceneData();
    // Along (0.78, 1): angle 0; opposite: half a turn, u = wraps / 2; square
    // to it: a quarter turn. v is the depth below the centre over h.
    const float u[] = {0, 2, 1};
    const float v[] = {0.5f, -2, 0};
    const Skin& s = r.Skins[2];
    for (int j = 1; j <= 3; ++j) {
        SCOPED_TRACE(j);
        EXPECT_NEAR(s.TexCoords[j].x, u[j - 1], 1e-3f);
        EXPECT_NEAR(s.TexCoords[j].y, v[j - 1], 1e-5f);
        EXPECT_TRUE(Vec3Equal(s.Normals[j], MakeVec3(0, 0, 1)));
    }
    // Unselected skins keep theirs.
    EXPECT_EQ(r.Skins[1].TexCoords[2].x, 7.0f);
    EXPECT_EQ(r.Skins[3].TexCoords[3].y, 7.0f);
}

}  // namespace
