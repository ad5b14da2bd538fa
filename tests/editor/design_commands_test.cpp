// The design menu's commands that act at once: a new table, the grid's size,
// reset and snapping, mirror copies, and the align tool's need of a
// selection.
#include <gtest/gtest.h>

#include "editor/design_commands.h"
#include "editor/undo_ring.h"
#include "engine/camera_state.h"
#include "engine/cls_grid.h"
#include "physics/table_load_fixture.h"
#include "recording_editor_window.h"
#include "rules/modes.h"

namespace {

// The commands under test reach the grid, undo ring, scene and mode stack through shared
// accessors. Grid and undo ring are therefore replaced both before and after each test, and the
// mode starts as kEditorPick.
class DesignCommandsTest : public ::testing::Test, protected TableLoadFixture {
protected:
    DesignCommandsTest() {
        Grid() = ClsGrid{};
        Undo() = UndoRing{};
        InPlay().Scene = scene;
        Setmode(kEditorPick, 1, true);
    }
    ~DesignCommandsTest() override {
        Grid() = ClsGrid{};
        Undo() = UndoRing{};
    }

    // Held here as well as in InPlay(), so the old scene stays alive when a new table replaces it
    // and its address cannot be reused. The pointer comparison in the new table test depends on
    // that.
    std::shared_ptr<clsscene> scene = std::make_shared<clsscene>();
    RecordingEditorWindow editor;
};

TEST_F(DesignCommandsTest, GridSizeFromPointOneToTenMetres) {
    struct Row {
        const char* answer;
        bool taken;
    };
    // Both limits, 0.1 and 10, are accepted, while 0.05 and 10.5 fall just outside. The row with 2
    // stays last because the checks after the loop expect the state it leaves: Minor 0.2 and
    // camera step 0.1.
    for (const Row& row : {Row{"0.1", true}, Row{"10", true}, Row{"0.05", false}, Row{"10.5", false}, Row{"", false},
                           Row{"2", true}}) {
        SCOPED_TRACE(row.answer);
        ClsGrid& grid = Grid();
        // Lines left over from another size show that they are rebuilt.
        grid.Major = 3;
        grid.Minor = 0.3f;
        grid.CreateLines();
        const LineVertex stale = grid.Lines()[0];
        // Back to 1 and 0.1 without CreateLines, so the line buffer still holds the lines of size
        // 3 when the command runs.
        grid.Major = 1;
        grid.Minor = 0.1f;
        Cameras().CameraStep = 0.05f;
        editor.log.clear();
        editor.answers = QStringList{row.answer};
        MnuMajor_Click(editor);
        // The last field is the default offered in the prompt, here the current Major.
        QStringList expected{"Input New value (in metres) | Grid big square size | 1"};
        if (!row.taken) expected << "Message Value must be between .1 and 10 metres";
        EXPECT_EQ(editor.log, expected);
        // An answer of 2 gives Major 2, Minor 2 / 10 = 0.2 and camera step 2 / 20 = 0.1. A refused
        // answer leaves 1, 0.1 and 0.05.
        const float major = row.taken ? QString(row.answer).toFloat() : 1;
        EXPECT_FLOAT_EQ(grid.Major, major);
        EXPECT_FLOAT_EQ(grid.Minor, major / 10);
        EXPECT_FLOAT_EQ(Cameras().CameraStep, row.taken ? major / 20 : 0.05f);
        // A second grid built from the same sizes supplies the expected lines. The count alone
        // would not do, since 1 / 0.1 and 2 / 0.2 both give 404 vertices, so the first vertex is
        // compared too.
        ClsGrid fresh;
        fresh.Major = grid.Major;
        fresh.Minor = grid.Minor;
        fresh.CreateLines();
        EXPECT_EQ(grid.LineCount(), fresh.LineCount());
        EXPECT_FLOAT_EQ(grid.Lines()[0].x, fresh.Lines()[0].x);
        // Checked for refused answers as well: the lines are rebuilt even when the size stays as
        // it was.
        EXPECT_NE(grid.Lines()[0].x, stale.x);
    }
    EXPECT_FLOAT_EQ(Grid().Minor, 0.2f);
    EXPECT_FLOAT_EQ(Cameras().CameraStep, 0.1f);
    // Reset: flat through the origin, Major 1, the camera step half its minor.
    Grid().Setup(2, 0.2f, {0, 0, 1}, {0, 1, 1}, {0, 0, 2});
    MnuGridReset_Click();
    EXPECT_FLOAT_EQ(Grid().Major, 1);
    EXPECT_FLOAT_EQ(Grid().Minor, 0.1f);
    // The grid set up before the reset stood upright with its normal along y, and would measure 4
    // for this point. The flat plane measures its height, 0.5.
    EXPECT_FLOAT_EQ(Grid().DistanceFromGrid({3, 4, 0.5f}), 0.5f);
    EXPECT_FLOAT_EQ(Cameras().CameraStep, 0.05f);
}

TEST_F(DesignCommandsTest, SnapTurnsOverWithItsTick) {
    MnuGridSnap_Click(editor);
    EXPECT_TRUE(Grid().SnapOn);
    MnuGridSnap_Click(editor);
    EXPECT_FALSE(Grid().SnapOn);
    EXPECT_EQ(editor.log, (QStringList{"SnapTick 1", "SnapTick 0"}));
}

TEST_F(DesignCommandsTest, ANewTableStopsAtAZeroAnswer) {
    scene->addvert({1, 1, 1});
    InPlay().Zone = std::make_shared<ClsZone>();
    Setmode(kStartStrip, 2, true);
    // With a zero width the height and image are not asked for, but by then the old scene, its
    // vertex and the zone have already been dropped.
    editor.answers = QStringList{"0"};
    MnuNew_Click(editor);
    EXPECT_EQ(editor.log, QStringList{"Input Width |  | 3.86"});
    ASSERT_TRUE(InPlay().Scene);
    EXPECT_NE(InPlay().Scene.get(), scene.get());
    EXPECT_EQ(InPlay().Scene->verts(), 0);
    EXPECT_EQ(InPlay().Scene->Data().TextureCount, 0);
    EXPECT_FLOAT_EQ(InPlay().Scene->width(), 1);
    EXPECT_FALSE(InPlay().Zone);
    EXPECT_EQ(Modes().mode, kEditorPick);
    // Pick mode is entered without cutting the stack back to the 1 the fixture started from.
    EXPECT_EQ(Modes().ModeStackPointer, 3);

    editor.log.clear();
    editor.answers = QStringList{"3.5", "1.75", "pics\\blue.png"};
    MnuNew_Click(editor);
    EXPECT_EQ(editor.log, (QStringList{"Input Width |  | 3.86", "Input height |  | 2.07",
                                       "Input Background image |  | pics\\pool_table.png"}));
    // Taken after the click, because the command puts a new scene object in InPlay().
    const SceneRecord& s = InPlay().Scene->Data();
    EXPECT_FLOAT_EQ(s.width, 3.5f);
    EXPECT_FLOAT_EQ(s.height, 1.75f);
    ASSERT_EQ(s.TextureCount, 1);
    // Textures count from 1, so the first one is at index 1 when TextureCount is 1.
    EXPECT_EQ(s.Textures[1].key, "table");
    EXPECT_EQ(s.Textures[1].filename, "pics\\blue.png");
}

TEST_F(DesignCommandsTest, ReflectHorizontalMirrorsTheSelectionAcrossXZero) {
    const int16_t skin = scene->Addskin(1, false, 0);
    // A flat unit square in strip order, wholly on the positive x side, so no vertex coincides
    // with its mirror image.
    for (const Vec3& p : {Vec3{1, 0, 0}, Vec3{2, 0, 0}, Vec3{1, 1, 0}, Vec3{2, 1, 0}}) {
        const int16_t v = static_cast<int16_t>(scene->addvert(p));
        scene->Data().Vertices[size_t(v)].Selected = true;
        scene->Continueskin(v, {0, 0}, {0, 0, 1});
    }
    scene->UpdateSkins(true);
    scene->Data().Skins[size_t(skin)].Selected = true;
    MnuReflecty_Click();
    const SceneRecord& s = scene->Data();
    ASSERT_EQ(s.VertexCount, 8);
    ASSERT_EQ(s.SkinCount, 2);
    // Copies are appended in the order of their originals: vertex 1 at (1, 0, 0) gives vertex 5 at
    // (-1, 0, 0). The selection stays on the originals.
    for (int v = 1; v <= 4; ++v) {
        EXPECT_TRUE(s.Vertices[size_t(v)].Selected);
        EXPECT_FALSE(s.Vertices[size_t(v + 4)].Selected);
        EXPECT_FLOAT_EQ(s.Vertices[size_t(v + 4)].Position.x, -s.Vertices[size_t(v)].Position.x);
        EXPECT_FLOAT_EQ(s.Vertices[size_t(v + 4)].Position.y, s.Vertices[size_t(v)].Position.y);
    }
    EXPECT_TRUE(s.Skins[1].Selected);
    EXPECT_FALSE(s.Skins[2].Selected);
    // Wound the other way: the copy faces up as the original does.
    EXPECT_GT(s.Skins[2].Planes[1].c, 0);
    // Negating x alone would turn the first triangle from counterclockwise to clockwise and its
    // normal downwards, so the copy's winding has to be reversed to keep c positive.
    EXPECT_GT(s.Skins[1].Planes[1].c, 0);

    // "!Reflect Vertical" mirrors across y = 0.
    MnuReflectx_Click();
    // The originals are still selected, so they are copied again. The last new vertex comes from
    // vertex 4 at (2, 1, 0), hence y = -1.
    EXPECT_FLOAT_EQ(s.Vertices[size_t(s.VertexCount)].Position.y, -1);
}

TEST_F(DesignCommandsTest, AlignNeedsASelection) {
    const int16_t v = static_cast<int16_t>(scene->addvert({0, 0, 0}));
    Setmode(kStartStrip, 2, true);
    // A vertex exists but is not selected, which is enough for the command to refuse and leave the
    // mode alone.
    MnuAlign_Click(editor);
    EXPECT_EQ(editor.log, QStringList{"Message You don't have anything selected to align - shift click to select one "
                                      "or more objects first"});
    EXPECT_EQ(Modes().mode, kStartStrip);
    scene->Data().Vertices[size_t(v)].Selected = true;
    MnuAlign_Click(editor);
    EXPECT_EQ(Modes().mode, kMoveVertex);
    EXPECT_EQ(Modes().ModeStackPointer, 2);
}

}  // namespace
