// The editor's selection on a small scene: selecting everything, the highlit
// item joining the selection (a skin with its whole object), selecting by
// material and the selection against the grid.
#include <gtest/gtest.h>

#include <QFile>

#include "engine/cls_grid.h"
#include "editor/scene_edits.h"
#include "editor/undo_ring.h"
#include "physics/table_load_fixture.h"
#include "rules/modes.h"
#include "support/quiet_mode_window.h"

namespace {

// The help lines the editor shows.
class HelpRecorder : public QuietModeWindow {
public:
    // The class goes in front of the text, so the expected lines below start with "help: ".
    void ShowHelp(const QString& text, const QString& cssClass) override { help << cssClass + QStringLiteral(": ") + text; }
    QStringList help;
};

class SceneEditsTest : public ::testing::Test, protected TableLoadFixture {
protected:
    // Grid and undo ring are shared by the whole program, so each test starts them afresh and the
    // destructor resets them again. The vertices number 1 to 4 in skin 1 and 5 to 8 in skin 2; the
    // path runs over vertices 1 and 2, which skin 1 uses too.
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
        InstallModeWindow(&recorder);
    }
    ~SceneEditsTest() override {
        // The recorder is a member and dies after this body, so its pointer has to be withdrawn
        // here.
        InstallModeWindow(nullptr);
        Grid() = ClsGrid{};
        Undo() = UndoRing{};
    }

    SceneRecord& S() { return scene->Data(); }
    Skin& SkinOf(int i) { return S().Skins[size_t(i)]; }
    SceneVertex& Vert(int i) { return S().Vertices[size_t(i)]; }

    std::shared_ptr<clsscene> scene = std::make_shared<clsscene>();
    HelpRecorder recorder;
};

TEST_F(SceneEditsTest, SelectAllAndTheHighlitItem) {
    SelectAll(*scene, true);
    for (int v = 1; v <= S().VertexCount; ++v) EXPECT_TRUE(Vert(v).Selected);
    EXPECT_TRUE(SkinOf(1).Selected && SkinOf(2).Selected && S().Paths[1].Selected && S().Lights[1].Selected);
    SelectAll(*scene, false);
    EXPECT_FALSE(Vert(3).Selected || SkinOf(2).Selected || S().Paths[1].Selected || S().Lights[1].Selected);

    // A light wins over a vertex, a vertex over a path or skin; a path takes
    // its vertices along; a skin takes its own; entries past the counts are
    // none; codes other than 1 to 3 change nothing.
    const struct {
        const char* name;
        // In order: vertex, skin, triangle, an entry left at 0 here, path, light.
        HighlightState h;
        // 1 selects, 2 deselects and 3 toggles.
        int32_t code;
        bool light1, vertex3, skin2, path1, vertex2, vertex6;
    } cases[] = {
        {"light selected", {3, 2, 0, 0, 0, 1}, 1, true, false, false, false, false, false},
        {"stale light: the vertex", {3, 2, 0, 0, 0, 4}, 1, true, true, false, false, false, false},
        {"vertex toggled off", {3, 2, 0, 0, 0, 0}, 3, true, false, false, false, false, false},
        {"code 4 changes nothing", {3, 2, 0, 0, 0, 0}, 4, true, false, false, false, false, false},
        {"skin with its vertices", {0, 2, 0, 0, 0, 0}, 1, true, false, true, false, false, true},
        {"skin deselected", {0, 2, 0, 0, 0, 0}, 2, true, false, false, false, false, false},
        {"path with its vertices", {0, 0, 0, 0, 1, 0}, 3, true, false, false, true, true, false},
        {"stale path: nothing", {0, 0, 0, 0, 2, 0}, 3, true, false, false, true, true, false},
    };
    // The rows share one scene without a reset, so their order matters: the light selected by the
    // first row stays selected to the end, and vertex 3 can be toggled off in the third because
    // the second selected it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        S().Highlight = c.h;
        SetHighlight(*scene, c.code);
        EXPECT_EQ(S().Lights[1].Selected, c.light1);
        EXPECT_EQ(Vert(3).Selected, c.vertex3);
        EXPECT_EQ(SkinOf(2).Selected, c.skin2);
        EXPECT_EQ(S().Paths[1].Selected, c.path1);
        EXPECT_EQ(Vert(2).Selected, c.vertex2);
        EXPECT_EQ(Vert(6).Selected, c.vertex6);
    }
    EXPECT_TRUE(ErrorFormText().isEmpty());

    // A path and a skin highlit together: reported, shown, then the path.
    S().Highlight = {0, 2, 0, 0, 1, 0};
    // The path rows left path 1 and vertex 1 selected, so deselecting them here shows that the
    // path was the one acted on.
    SetHighlight(*scene, 2);
    EXPECT_TRUE(ErrorFormText().contains(QStringLiteral("skin and path highlit simultaeneously")));
    EXPECT_FALSE(S().Paths[1].Selected || Vert(1).Selected);
}

TEST_F(SceneEditsTest, ToggleOnAHalfSelectedObjectInvertsEachSkin) {
    // Skin 3 joins skin 1 in object 1 and is selected with its vertices.
    scene->Addskin(1, false, 1);
    for (const Vec3& p : {Vec3{2, 0, 0}, Vec3{3, 0, 0}, Vec3{2, 1, 0}, Vec3{3, 1, 0}})
        scene->Continueskin(static_cast<int16_t>(scene->addvert(p)), {0, 0}, {0, 0, 1});
    scene->UpdateSkins(true);
    S().Highlight = {0, 3, 0, 0, 0, 0};
    // Highlighting skin 3 alone selects skin 1 as well, as both belong to object 1; vertices 9 and
    // 1 stand for the two skins.
    SetHighlight(*scene, 1);
    ASSERT_TRUE(SkinOf(3).Selected && SkinOf(1).Selected && Vert(9).Selected && Vert(1).Selected);
    SkinOf(1).Selected = false;
    // The skin's flag and its vertices' flags are separate, so both are cleared to leave the
    // object truly half selected.
    SelectSkinVerts(*scene, 1, false);

    S().Highlight = {0, 1, 2, 0, 0, 0};
    // Each skin flips from its own state: skin 1 goes from off to on, skin 3 from on to off, their
    // vertices with them. Skin 2 is in another object and stays out.
    SetHighlight(*scene, 3);
    EXPECT_TRUE(SkinOf(1).Selected);
    EXPECT_TRUE(Vert(1).Selected && Vert(4).Selected);
    EXPECT_FALSE(SkinOf(3).Selected);
    EXPECT_FALSE(Vert(9).Selected || Vert(12).Selected);
    EXPECT_FALSE(SkinOf(2).Selected);
    // The flag belongs to the highlit triangle, number 2 in the state above, not to the whole
    // skin.
    EXPECT_TRUE(SkinOf(1).TriangleFlags[2]);
    EXPECT_FALSE(SkinOf(1).TriangleFlags[1]);
}

TEST_F(SceneEditsTest, ByMaterialOnlyVisibleSkinsAndNothingSelectedAsksVertices) {
    // Both skins use material 1, so hiding object 2 is what keeps skin 2 out.
    scene->SetObjectInfo(2, QStringLiteral("part"), false, false, true);
    SelectSkinsByMaterial(*scene, 1);
    EXPECT_TRUE(SkinOf(1).Selected);
    EXPECT_FALSE(SkinOf(2).Selected);
    // Skin 1 is selected, yet this holds: selecting by material leaves the vertices alone, and
    // they alone decide here.
    EXPECT_TRUE(NothingSelected(*scene));
    S().Lights[1].Selected = true;
    S().Paths[1].Selected = true;
    EXPECT_TRUE(NothingSelected(*scene));
    Vert(8).Selected = true;
    EXPECT_FALSE(NothingSelected(*scene));
}

TEST_F(SceneEditsTest, TheSelectionAgainstTheGrid) {
    Vert(3).Position.z = 0.0005f;
    Vert(4).Position.z = 0.001f;
    // The grid lies at height 0. Vertices 1 and 2 are on it, vertex 3 is 0.5 mm off and counts as
    // the one beyond 0.01 mm, and vertex 4 at 1 mm is already too far.
    SelectVertsOnGrid(*scene);
    for (int v = 1; v <= 3; ++v) EXPECT_TRUE(Vert(v).Selected) << v;
    for (int v = 4; v <= 8; ++v) EXPECT_FALSE(Vert(v).Selected) << v;
    ASSERT_EQ(recorder.help.size(), 1);
    EXPECT_EQ(recorder.help[0],
              QStringLiteral("help: Selected 3 & vertices within 1mm of the grid plane (1 were >0.01mm off plane)"));

    SelectAll(*scene, false);
    Vert(3).Position.z = 0.0004f;
    Vert(3).Selected = true;
    Vert(2).Selected = true;
    // Raises the grid plane to height 0.5, so vertex 2 moves 0.5 m and vertex 3 0.4996 m, both far
    // over the 0.5 mm that the message counts.
    Grid().Setup(1, 0.1f, {0, 0, 0.5f}, {0, 0, 1.5f}, {0, 1, 0.5f});
    ProjectSelectedOntoGrid(*scene);
    EXPECT_FLOAT_EQ(Vert(2).Position.z, 0.5f);
    EXPECT_EQ(Vert(2).Position.x, 1.0f);
    EXPECT_FLOAT_EQ(Vert(3).Position.z, 0.5f);
    EXPECT_EQ(Vert(1).Position.z, 0.0f);
    Grid() = ClsGrid{};
    Vert(1).Position.z = 0.0004f;
    Vert(1).Selected = true;
    // Vertices 2 and 3 now stand at 0.5 and would be projected and counted too if they stayed
    // selected. Vertex 1 moves 0.4 mm, below the limit, hence the 0 in the last message.
    Vert(2).Selected = Vert(3).Selected = false;
    ProjectSelectedOntoGrid(*scene);
    EXPECT_EQ(Vert(1).Position.z, 0.0f);
    // One line from the selection and one from each projection; SelectAll adds none.
    ASSERT_EQ(recorder.help.size(), 3);
    EXPECT_EQ(recorder.help[1], QStringLiteral("help: Projected 2 vertices onto the grid (2 of them moved more than 0.5mm )"));
    EXPECT_EQ(recorder.help[2], QStringLiteral("help: Projected 1 vertices onto the grid (0 of them moved more than 0.5mm )"));
}

}  // namespace
