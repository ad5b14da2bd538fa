// The editor's keyboard operations on a small scene: selecting everything,
// the highlit skin's texture, the highlit item joining the selection,
// deleting the selected skins and the selection against the grid.
#include <gtest/gtest.h>

#include <QFile>

#include "engine/cls_grid.h"
#include "editor/scene_edits.h"
#include "editor/undo_ring.h"
#include "physics/table_load_fixture.h"

namespace {

class SceneEditsTest : public ::testing::Test, protected TableLoadFixture {
protected:
    SceneEditsTest() {
        Grid() = ClsGrid{};
        Undo() = UndoRing{};
        InPlay().Scene = scene;
        // Two objects of one square skin each: skin 1 at height 0, skin 2 at 0.5.
        AddSkinOver(*scene, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, 1);
        AddSkinOver(*scene, {{0, 0, 0.5f}, {1, 0, 0.5f}, {0, 1, 0.5f}, {1, 1, 0.5f}}, 1);
        SkinOf(1).TexCoords.assign(SkinOf(1).TexCoords.size(), Vec2{0.5f, 0.25f});
        scene->AddPath();
        scene->extendpath(1);
        scene->extendpath(2);
    }
    ~SceneEditsTest() override {
        Grid() = ClsGrid{};
        Undo() = UndoRing{};
    }

    SceneRecord& S() { return scene->Data(); }
    Skin& SkinOf(int i) { return S().Skins[size_t(i)]; }
    SceneVertex& Vert(int i) { return S().Vertices[size_t(i)]; }

    std::shared_ptr<clsscene> scene = std::make_shared<clsscene>();
};

TEST_F(SceneEditsTest, SelectAllAndTheHighlitItem) {
    SelectAll(*scene, true);
    for (int v = 1; v <= S().VertexCount; ++v) EXPECT_TRUE(Vert(v).Selected);
    EXPECT_TRUE(SkinOf(1).Selected && SkinOf(2).Selected && S().Paths[1].Selected);
    SelectAll(*scene, false);
    EXPECT_FALSE(Vert(3).Selected || SkinOf(2).Selected || S().Paths[1].Selected);

    // A highlit vertex wins over the skin; a path takes its vertices along.
    const struct {
        const char* name;
        HighlightState h;
        int32_t code;
        bool vertex3, skin2, path1, vertex2;
    } cases[] = {
        {"vertex selected", {3, 2, 0, 0, 0, 0}, 1, true, false, false, false},
        {"vertex toggled off", {3, 2, 0, 0, 0, 0}, 3, false, false, false, false},
        {"skin selected", {0, 2, 0, 0, 0, 0}, 1, false, true, false, false},
        {"skin deselected", {0, 2, 0, 0, 0, 0}, 2, false, false, false, false},
        {"path with its vertices", {0, 2, 0, 0, 1, 0}, 3, false, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        S().Highlight = c.h;
        SetHighlight(*scene, c.code);
        EXPECT_EQ(Vert(3).Selected, c.vertex3);
        EXPECT_EQ(SkinOf(2).Selected, c.skin2);
        EXPECT_EQ(S().Paths[1].Selected, c.path1);
        EXPECT_EQ(Vert(2).Selected, c.vertex2);
    }
}

TEST_F(SceneEditsTest, OnlyTheHighlitSkinsTextureMoves) {
    SkinOf(2).TexCoords.assign(SkinOf(2).TexCoords.size(), Vec2{0.5f, 0.25f});
    S().Highlight.skin = 1;
    SlideTexture(*scene, {0.25f, -0.25f});
    ScaleTexture(*scene, {2, -1});
    EXPECT_EQ(SkinOf(1).TexCoords[1].x, 1.5f);
    EXPECT_EQ(SkinOf(1).TexCoords[1].y, 0.0f);
    EXPECT_EQ(SkinOf(2).TexCoords[1].x, 0.5f);
    // Nothing highlit: nothing moves.
    S().Highlight.skin = 0;
    SlideTexture(*scene, {1, 1});
    EXPECT_EQ(SkinOf(1).TexCoords[1].x, 1.5f);
}

TEST_F(SceneEditsTest, DeletingTheSelectedSkinsSavesAnUndoFirstAndDropsTheEmptyObject) {
    SkinOf(1).Selected = true;
    DeleteSelectedSkins(*scene);
    EXPECT_TRUE(QFile::exists(folders.dataFolder + QStringLiteral("undo0")));
    EXPECT_EQ(Undo().UndoPointer, 1);
    ASSERT_EQ(scene->skins(), 1);
    EXPECT_EQ(scene->objects(), 1);
    EXPECT_EQ(scene->GetVertexPosition(SkinOf(1).Indices[1]).z, 0.5f);
}

TEST_F(SceneEditsTest, TheSelectionAgainstTheGrid) {
    Grid().Setup(1, 0.1f, {0, 0, 0.5f}, {0, 0, 1.5f}, {0, 1, 0.5f});
    SelectVertsOnGrid(*scene);
    for (int v = 1; v <= 4; ++v) EXPECT_FALSE(Vert(v).Selected) << v;
    for (int v = 5; v <= 8; ++v) EXPECT_TRUE(Vert(v).Selected) << v;

    SelectAll(*scene, false);
    Vert(2).Selected = true;
    ProjectSelectedOntoGrid(*scene);
    EXPECT_FLOAT_EQ(Vert(2).Position.z, 0.5f);
    EXPECT_EQ(Vert(2).Position.x, 1.0f);
    EXPECT_EQ(Vert(1).Position.z, 0.0f);
}

}  // namespace
