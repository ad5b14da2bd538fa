#include <gtest/gtest.h>

#include "foundation/vector_math.h"
#include "platform/system/program_error.h"
#include "scene/cls_scene.h"
#include "scene_fixture.h"

namespace {

TEST(SceneRecordTest, NewSceneDefaults) {
    const clsscene scene;
    const SceneRecord r = scene.GetSceneData();
    EXPECT_EQ(r.VertexCount + r.SkinCount + r.PathCount + r.ObjectCount + r.TextureCount + r.BudCount, 0);
    EXPECT_EQ(r.Vertices.size(), 1u);
    EXPECT_EQ(r.Skins.size(), 1u);
    EXPECT_EQ(r.SpareListA.size(), 1u);
    EXPECT_TRUE(r.SpareListB.empty());
    EXPECT_TRUE(r.Buds.empty());
    EXPECT_TRUE(r.StoredViews.empty());
    EXPECT_EQ(scene.width(), 1.0f);
    EXPECT_EQ(scene.height(), 1.0f);
    EXPECT_EQ(scene.DefaultGameType(), 0);

    ASSERT_EQ(r.LightCount, 1);
    ASSERT_EQ(r.Lights.size(), 2u);
    const SceneLight& l = r.Lights[1];
    EXPECT_TRUE(Vec3Equal(l.Position, MakeVec3(0, 0, 3)));
    EXPECT_TRUE(Vec3Equal(l.Direction, MakeVec3(0, 0, -1)));
    EXPECT_EQ(l.LightType, 1);
    EXPECT_EQ(l.Range, 5.0f);
    EXPECT_EQ(l.r, 0.6f);
    EXPECT_EQ(l.a, 1.0f);
    EXPECT_EQ(l.PickRadius, 0.1f);
    EXPECT_TRUE(l.AffectsBalls && l.AffectsObjects);
    EXPECT_FALSE(l.Selected);

    // Nothing highlit: element 0, which holds no light.
    EXPECT_EQ(scene.GetLight().LightType, 0);
}

TEST(SceneRecordTest, VertexArrayGrowsByTenBeyondTheCount) {
    clsscene scene;
    EXPECT_EQ(scene.addvert(MakeVec3(1, 2, 3), 4), 1);
    EXPECT_EQ(scene.GetSceneData().Vertices.size(), 12u);
    EXPECT_EQ(scene.GetSceneData().Vertices[1].Flags, 4);

    SceneRecord& r = scene.Data();
    r.Vertices.resize(11);
    r.VertexCount = 10;
    scene.addvert(MakeVec3(0, 0, 0));
    EXPECT_EQ(scene.GetSceneData().Vertices.size(), 22u);
}

TEST(SceneRecordTest, VertexCountOverflowIsAnError) {
    clsscene scene;
    for (int i = 0; i < 32758; ++i) scene.addvert(MakeVec3(0, 0, 0));
    try {
        scene.addvert(MakeVec3(0, 0, 0));
        FAIL() << "no overflow";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.Number(), 6);
    }
}

TEST(SceneRecordTest, ContinueskinIgnoresTheVertexThatEndsTheSkin) {
    clsscene scene;
    scene.addvert(MakeVec3(0, 0, 0));
    scene.addvert(MakeVec3(2, 1, 0));
    scene.addvert(MakeVec3(5, 5, 5));
    scene.Addskin(3, true, 0);
    {
        const Skin s = scene.GetSceneData().Skins[1];
        EXPECT_EQ(s.Indices.size(), 11u);
        EXPECT_EQ(s.Planes.size(), 11u);
        EXPECT_EQ(s.MaterialIndex, 3);
        EXPECT_TRUE(s.isfan);
    }
    scene.Continueskin(1, Vec2{0, 0}, MakeVec3(0, 0, 1));
    EXPECT_EQ(scene.GetSceneData().Skins[1].Indices.size(), 2u);  // dimensioned (0 to 1) afresh
    scene.Continueskin(2, Vec2{1, 0}, MakeVec3(0, 0, 1));
    scene.Continueskin(2, Vec2{9, 9}, MakeVec3(9, 9, 9));

    const Skin s = scene.GetSceneData().Skins[1];
    EXPECT_EQ(s.VertexCount, 2);
    EXPECT_EQ(s.Indices.size(), 13u);
    EXPECT_EQ(s.Planes.size(), 13u);
    EXPECT_EQ(s.TexCoords[2].x, 1.0f);
    const ClsExtents& box = scene.SkinExtents()[1];
    EXPECT_EQ(box.XMax, 2.0f);
    EXPECT_EQ(box.YMax, 1.0f);
    EXPECT_EQ(box.XMin, 0.0f);
}

TEST(SceneRecordTest, ExtendpathSkipsARepeatOfTheLastVertex) {
    clsscene scene;
    EXPECT_EQ(scene.AddPath(), 1);
    EXPECT_TRUE(scene.GetSceneData().Paths[1].Selected);
    scene.extendpath(0);  // an empty path ends in "no vertex"
    scene.extendpath(4);
    scene.extendpath(4);
    scene.extendpath(2);
    scene.extendpath(4);
    const ScenePath p = scene.GetSceneData().Paths[1];
    EXPECT_EQ(UsedIndices(p.Indices, p.VertexCount), (std::vector<int16_t>{4, 2, 4}));
}

TEST(SceneRecordTest, DeleteVertRenumbersReferencesAboveIt) {
    clsscene scene;
    for (int i = 1; i <= 7; ++i) scene.addvert(MakeVec3(static_cast<float>(i), 0, 0));
    scene.SetPocketAimPoint(1, 7);
    scene.SetPocketAimPoint(2, 3);
    scene.Addskin(1, false, 0);
    for (int16_t v : {4, 5, 6, 7}) scene.Continueskin(v, Vec2{}, Vec3{});
    scene.AddPath();
    for (int16_t v : {7, 5, 1}) scene.extendpath(v);
    scene.AddObject(QStringLiteral("o"), 0, 6, 5, 2);
    scene.headvert(7);
    scene.footvert(3);
    scene.AddBud(6);
    scene.BudAt(5);
    scene.BudUp(4);

    scene.DeleteVert(5);
    const SceneRecord r = scene.GetSceneData();
    EXPECT_EQ(r.VertexCount, 6);
    EXPECT_EQ(r.Vertices[5].Position.x, 6.0f);
    EXPECT_EQ(r.Vertices[1].AimVertex, 6);
    EXPECT_EQ(r.Vertices[2].AimVertex, 3);
    EXPECT_EQ(UsedIndices(r.Skins[1].Indices, 4), (std::vector<int16_t>{4, 5, 5, 6}));
    EXPECT_EQ(UsedIndices(r.Paths[1].Indices, 3), (std::vector<int16_t>{6, 5, 1}));
    EXPECT_EQ(r.Objects[1].ip1, 5);
    EXPECT_EQ(r.Objects[1].ip2, 5);
    EXPECT_EQ(r.Objects[1].ip3, 2);
    // The head and the buds stay on their vertices.
    EXPECT_EQ(r.headvert, 6);
    EXPECT_EQ(r.footvert, 3);
    EXPECT_EQ(r.Buds[1].Origin, 5);
    EXPECT_EQ(r.Buds[1].At, 5);
    EXPECT_EQ(r.Buds[1].Up, 4);
}

TEST(SceneRecordTest, ObjectsCopyDeleteAndRenumberTheirSkins) {
    clsscene scene;
    scene.AddObject(QStringLiteral("one"), 0, 0, 0, 0);
    scene.SetObjectInfo(1, QStringLiteral("one"), true, false, true);
    scene.Data().Objects[1].PlainValues[0] = 77;
    scene.AddObject(QStringLiteral("two"), 1, 1, 2, 3);
    scene.AddObject(QStringLiteral("three"), 1, 0, 0, 0);
    for (int16_t o : {1, 3, 3}) scene.Addskin(1, false, o);

    SceneRecord r = scene.GetSceneData();
    EXPECT_EQ(r.Objects[2].Copyof, 1);
    EXPECT_EQ(r.Objects[2].PlainValues[0], 77);
    EXPECT_TRUE(r.Objects[2].imposter);
    EXPECT_EQ(r.Objects[3].Copyof, 0);  // ip1 is 0: the copy is not recorded
    EXPECT_EQ(r.Objects[3].name, QStringLiteral("three"));
    EXPECT_TRUE(scene.ObjectUnused(2));
    EXPECT_FALSE(scene.ObjectUnused(3));

    scene.DeleteObject(2);
    r = scene.GetSceneData();
    EXPECT_EQ(r.ObjectCount, 2);
    EXPECT_EQ(r.Objects.size(), 3u);
    EXPECT_EQ(r.Objects[2].name, QStringLiteral("three"));
    EXPECT_EQ(r.Skins[1].ObjectIndex, 1);
    EXPECT_EQ(r.Skins[2].ObjectIndex, 2);
    EXPECT_EQ(r.Skins[3].ObjectIndex, 2);
}

TEST(SceneRecordTest, DeletingSkinsAndPathsKeepsTheArraySize) {
    clsscene scene;
    for (int16_t m : {1, 2, 3}) scene.Addskin(m, false, 0);
    const size_t size = scene.GetSceneData().Skins.size();
    scene.Deleteskin(1);
    EXPECT_EQ(scene.skins(), 2);
    EXPECT_EQ(scene.GetSceneData().Skins.size(), size);
    EXPECT_EQ(scene.GetSkinMaterial(1), 2);
    EXPECT_EQ(scene.GetSkinMaterial(2), 3);

    scene.Data().Skins[2].Selected = true;
    scene.SetSkinMaterial(9);
    EXPECT_EQ(scene.GetSkinMaterial(1), 2);
    EXPECT_EQ(scene.GetSkinMaterial(2), 9);
}

TEST(SceneRecordTest, LightsAndStoredCameras) {
    clsscene scene;
    scene.Addlight(MakeVec3(0, 0, 2), MakeVec3(1, 0, 0), 2);
    scene.PointLastLight(MakeVec3(0, 3, 6));
    EXPECT_TRUE(Vec3Equal(scene.GetSceneData().Lights[2].Direction, MakeVec3(0, 0.6f, 0.8f)));
    scene.Data().Highlight.light = 2;
    EXPECT_EQ(scene.GetLight().LightType, 2);
    scene.DeleteLight(1);
    EXPECT_EQ(scene.GetSceneData().Lights.size(), 2u);
    EXPECT_EQ(scene.GetSceneData().Lights[1].LightType, 2);

    CameraRecord c;
    c.fov = 0.5f;
    scene.SetView(1, c);
    scene.SetView(2, c);
    scene.Data().StoredViewCount = 2;
    c.fov = 0.7f;
    scene.SetView(5, c);
    EXPECT_EQ(scene.GetSceneData().StoredViews.size(), 6u);
    EXPECT_EQ(scene.ViewCount(), 2);
    EXPECT_EQ(scene.GetView(5).fov, 0.7f);
    EXPECT_EQ(scene.GetView(1).fov, 0.5f);
}

TEST(SceneRecordTest, ObjectExtentsTransformsTheObjectsVertices) {
    clsscene scene;
    for (const Vec3& p : {MakeVec3(0, 0, 0), MakeVec3(2, 0, 0), MakeVec3(0, 4, 1), MakeVec3(9, 9, 9)})
        scene.addvert(p);
    scene.Addskin(1, true, 1);
    for (int16_t v : {1, 2, 3}) scene.Continueskin(v, Vec2{}, Vec3{});
    scene.Addskin(1, true, 2);
    for (int16_t v : {4, 4, 4}) scene.Continueskin(v, Vec2{}, Vec3{});
    Matrix shift;
    D3DXMatrixTranslation(shift, 10, 0, 0);

    Vec3 centre;
    const ClsExtents box = scene.ObjectExtents(1, shift, centre);
    EXPECT_TRUE(Vec3Equal(centre, MakeVec3(1, 2, 0.5f)));
    EXPECT_EQ(box.XMin, 10.0f);
    EXPECT_EQ(box.XMax, 12.0f);
    EXPECT_EQ(box.YMax, 4.0f);
}

}  // namespace
