// A texture projected onto a skin of the start table in design mode: the
// pointer highlights a bed skin in the Cue Cam, the texturing matrix is laid
// on its triangle and the selected skin takes coordinates from it. With
// FELTMARK_SHOTS set to a folder the pictures before and after are saved
// there as texture_before.png and texture_after.png, for a person to look at.
#include "editor/scene_edits.h"
#include "editor/texturing.h"
#include "engine/camera_type.h"
#include "input/window_mouse.h"
#include "physics/table_in_play.h"
#include "rules/shot_control_state.h"
#include "scene/cls_scene.h"
#include "window_picture_fixture.h"

namespace {

class TextureProjectionPictureTest : public WindowPictureTest {};

TEST_F(TextureProjectionPictureTest, ABedSkinBeforeAndAfter) {
    Holder holder({}, ProgramDir());
    Start(holder, 2);
    ShiftEscape(holder);
    HideBoxes();
    ASSERT_TRUE(holder.EditingTable());
    clsscene& scene = *InPlay().Scene;
    ClsViewSet& views = *holder.ViewSet();
    const int16_t cue = views.FindView(CameraTypeCue);
    ASSERT_GT(cue, 0);
    views.CurrentViewIndex = cue;
    ClsView& view = views.view(cue);
    ClsCamera& cam = view.camera;
    cam.Setup({0.4f, -2.6f, 1.5f}, {0, 0, 0}, {0, 0, 1}, cam.near, cam.far, cam.fov, cam.aspect, CameraTypeCue);
    holder.State().ResizedAt = 0;
    ShotControl().WheelOffset = 0;

    const Vec3 s = view.Toscreen({0.2f, 0.3f, 0});
    const RECT r = view.FormRect();
    Form_MouseMove(0, 0, s.x + static_cast<float>(r.Left), s.y + static_cast<float>(r.Top));
    const int16_t skin = scene.Data().Highlight.skin;
    ASSERT_GT(skin, 0);
    SetHighlight(scene, 1);
    const QImage before = Frames(holder);
    Save(before, "texture_before.png");

    const Vec2 old = scene.Data().Skins[size_t(skin)].TexCoords[1];
    MakeTexturingMatrix(scene, 1, 0);
    ReProjectTexture(scene);
    const Vec2 now = scene.Data().Skins[size_t(skin)].TexCoords[1];
    EXPECT_TRUE(old.x != now.x || old.y != now.y);
    const QImage after = Frames(holder);
    Save(after, "texture_after.png");
    EXPECT_GT(Changed(before, after, ViewRect(holder, cue).adjusted(4, 4, -4, -4)), 500);
}

}  // namespace
