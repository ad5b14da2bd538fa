// The editor's pointer in the main window, on the start table in design
// mode: the pointer over a skin in the Cue Cam highlights it, a press takes
// an undo snapshot (with the views' cameras) and picks the selection up, a
// move drags it by the pointer's offset on the grid and a right release puts
// it back.
#include <QFile>

#include "editor/undo_ring.h"
#include "foundation/foundation_state.h"
#include "input/aim_by_mouse.h"
#include "input/window_mouse.h"
#include "physics/table_in_play.h"
#include "rules/modes.h"
#include "scene/cls_scene.h"
#include "design_cue_cam.h"

namespace {

class EditorPointerTest : public DesignCueCamTest {};

TEST_F(EditorPointerTest, HighlightPickUpDragAndPutBack) {
    Holder holder({}, ProgramDir());
    ClsView& view = DesignCueCam(holder);
    const int16_t cue = holder.ViewSet()->CurrentViewIndex;
    ClsViewSet& views = *holder.ViewSet();
    clsscene& scene = *InPlay().Scene;
    SceneRecord& s = scene.Data();

    // The pointer over the bed highlights the skin there.
    const Vec2 over = Pointer(view, {0.2f, 0.3f, 0});
    Form_MouseMove(0, 0, over.x, over.y);
    const int16_t skin = s.Highlight.skin;
    ASSERT_GT(skin, 0);
    EXPECT_EQ(s.Highlight.vertex, 0);
    EXPECT_FALSE(s.Skins[size_t(skin)].Selected);

    // The press: a snapshot first, then the skin selected and picked up.
    const int16_t slot = Undo().UndoPointer;
    Form_MouseDown(1, 0, over.x, over.y);
    EXPECT_EQ(Modes().mode, kEditorDrag);
    ASSERT_TRUE(s.Skins[size_t(skin)].Selected);
    const int16_t corner = s.Skins[size_t(skin)].Indices[1];
    ASSERT_TRUE(s.Vertices[size_t(corner)].Selected);
    clsscene snapshot;
    ASSERT_TRUE(snapshot.Load(Shared().temppath + QStringLiteral("undo%1").arg(slot)));
    EXPECT_EQ(snapshot.Data().ThumbViewIndex, cue);
    ASSERT_EQ(snapshot.ViewCount(), views.Views());
    EXPECT_EQ(snapshot.GetView(cue).position.x, 0.4f);
    EXPECT_EQ(snapshot.GetView(cue).position.y, -2.6f);
    EXPECT_FALSE(snapshot.GetSceneData().Skins[size_t(skin)].Selected);

    // A move drags the selection by the pointer's offset on the grid.
    const Vec3 start = scene.GetVertexPosition(corner);
    const Vec2 moved = Pointer(view, {0.5f, 0.3f, 0});
    Form_MouseMove(0, 0, moved.x, moved.y);
    Dinput_MouseChange(holder.Input());
    const ShotControlState& sc = ShotControl();
    const Vec3 offset = Vec3Sub(sc.MousePoint, sc.PickPoint);
    EXPECT_NEAR(offset.x, 0.3f, 0.02f);
    const Vec3 dragged = scene.GetVertexPosition(corner);
    EXPECT_NEAR(dragged.x, start.x + offset.x, 1e-5f);
    EXPECT_NEAR(dragged.y, start.y + offset.y, 1e-5f);
    EXPECT_NEAR(dragged.z, start.z + offset.z, 1e-5f);

    // The right release puts it back and toggles the highlit skin off.
    Form_MouseUp(2, 0, moved.x, moved.y);
    EXPECT_EQ(Modes().mode, kEditorPick);
    const Vec3 back = scene.GetVertexPosition(corner);
    EXPECT_EQ(back.x, start.x);
    EXPECT_EQ(back.y, start.y);
    EXPECT_EQ(back.z, start.z);
    EXPECT_FALSE(s.Skins[size_t(skin)].Selected);
}

}  // namespace
