// Turning a skin round and transforming the selection, chiefly the mirror
// copy the start table is built with.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gfx/d3dx_math.h"
#include "scene/cls_scene.h"
#include "scene/scene_arrays.h"
#include "scene/selection_transforms.h"

namespace {

// A skin over n new vertices along x, texture coordinate u = the vertex's place.
int16_t LineSkin(clsscene& scene, int n, bool isfan) {
    const int16_t si = scene.Addskin(1, isfan, 0);
    for (int k = 1; k <= n; ++k) {
        const int16_t v = static_cast<int16_t>(scene.addvert({static_cast<float>(k), k % 2 ? 0.0f : 1.0f, 0}));
        scene.Continueskin(v, {static_cast<float>(k), 0}, {0, 0, 1});
    }
    return si;
}

std::vector<int> Order(const clsscene& scene, int16_t si) {
    const Skin& skin = At(scene.Data().Skins, si);
    std::vector<int> order;
    for (int k = 1; k <= skin.VertexCount; ++k) {
        EXPECT_EQ(At(skin.TexCoords, k).x, At(skin.Indices, k)) << "texture coordinate left behind";
        order.push_back(At(skin.Indices, k));
    }
    return order;
}

TEST(RewindSkin, StripsSwapPairsFansReverseAfterTheFirstAndTwiceRestores) {
    struct Case {
        int n;
        bool isfan;
        std::vector<int> rewound;
    };
    const Case cases[] = {
        {5, false, {2, 1, 4, 3, 5}},
        {4, false, {2, 1, 4, 3}},
        {5, true, {1, 5, 4, 3, 2}},
        {3, true, {1, 3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << (c.isfan ? " fan" : " strip"));
        clsscene scene;
        const int16_t si = LineSkin(scene, c.n, c.isfan);
        const std::vector<int> before = Order(scene, si);
        RewindSkin(scene, si);
        EXPECT_EQ(Order(scene, si), c.rewound);
        RewindSkin(scene, si);
        EXPECT_EQ(Order(scene, si), before);
    }
}

Matrix MirrorInX() {
    Matrix m;
    D3DXMatrixScaling(m, -1, 1, 1);
    return m;
}

// A cushion-like wall in one object touching the plane x = 0, and a pocket
// aiming at one of its vertices.
struct MirrorScene {
    clsscene scene;
    int16_t skin = 0;
    int16_t pocket = 0;
    int16_t aim = 0;
    MirrorScene() {
        const int16_t o = scene.AddObject(QStringLiteral("Cushion"), 0, 0, 0, 0);
        scene.SetObjectInfo(o, QStringLiteral("Cushion"), false, true, true);
        skin = scene.Addskin(5, false, o);
        for (Vec3 p : {Vec3{0, -1, 0}, Vec3{-1, -1, 0}, Vec3{0, -1, 0.05f}, Vec3{-1, -1, 0.05f}})
            scene.Continueskin(static_cast<int16_t>(scene.addvert(p)), {p.x, p.z}, {0, 1, 0});
        pocket = static_cast<int16_t>(scene.addvert({-1.1f, -1.1f, -0.2f}));
        aim = static_cast<int16_t>(scene.addvert({-1.05f, -1.05f, 0}));
        scene.SetPocketAimPoint(pocket, aim);
        scene.Addskin(3, true, 0);
        for (int16_t v : {pocket, aim, At(scene.Data().Skins, skin).Indices[2]})
            scene.Continueskin(v, {0, 0}, {0, 0, 1});
        scene.UpdateSkins(true);
        for (int16_t si = 1; si <= scene.skins(); ++si) At(scene.Data().Skins, si).Selected = true;
    }
};

TEST(TransformSelected, AMirrorCopySharesThePlaneAndFacesAsTheOriginal) {
    MirrorScene m;
    const int16_t verts = m.scene.verts();
    TransformSelected(m.scene, MirrorInX(), true, true, 1);
    const SceneRecord& s = m.scene.Data();

    // The two vertices on the plane are shared: six new ones, not eight.
    EXPECT_EQ(m.scene.verts(), verts + 4);
    ASSERT_EQ(m.scene.skins(), 4);
    const Skin& original = At(s.Skins, m.skin);
    const Skin& copy = At(s.Skins, 3);
    EXPECT_FALSE(copy.Selected);
    // Rewound, the copy's wall faces the same way, +y, as the original.
    for (int t = 1; t <= 2; ++t) {
        EXPECT_NEAR(At(copy.Planes, t).b, At(original.Planes, t).b, 1e-5f) << t;
        EXPECT_NEAR(At(copy.Planes, t).b, 1, 1e-5f) << t;
    }
    // The copy of the pocket aims at the copy of its aim point.
    const int16_t pocketCopy = m.scene.vertIndex({1.1f, -1.1f, -0.2f}, 0.001f);
    const int16_t aimCopy = m.scene.vertIndex({1.05f, -1.05f, 0}, 0.001f);
    ASSERT_NE(pocketCopy, 0);
    EXPECT_EQ(At(s.Vertices, pocketCopy).AimVertex, aimCopy);
    EXPECT_EQ(At(s.Vertices, m.pocket).AimVertex, m.aim);
    // The wall's object is copied once, under its copy name; the pocket fan
    // stays outside any object.
    ASSERT_EQ(m.scene.objects(), 2);
    EXPECT_EQ(m.scene.GetObject(2).name, QStringLiteral("Copy 1 of Cushion"));
    EXPECT_TRUE(m.scene.GetObject(2).Collide);
    EXPECT_EQ(copy.ObjectIndex, 2);
    EXPECT_EQ(At(s.Skins, 4).ObjectIndex, 0);
}

TEST(TransformSelected, InPlaceMovesTheSelectionOnly) {
    MirrorScene m;
    At(m.scene.Data().Skins, 2).Selected = false;  // the pocket fan stays
    Matrix shift;
    D3DXMatrixTranslation(shift, 0, 0, 1);
    const int16_t verts = m.scene.verts();
    TransformSelected(m.scene, shift, false, false, 0);
    EXPECT_EQ(m.scene.verts(), verts);
    EXPECT_EQ(m.scene.skins(), 2);
    EXPECT_EQ(m.scene.GetVertexPosition(At(m.scene.Data().Skins, m.skin).Indices[1]).z, 1);
    EXPECT_EQ(m.scene.GetVertexPosition(m.pocket).z, -0.2f);
    // The wall corner the fan shares moves with the wall.
    EXPECT_EQ(m.scene.GetVertexPosition(At(m.scene.Data().Skins, m.skin).Indices[2]).z, 1);
}

}  // namespace
