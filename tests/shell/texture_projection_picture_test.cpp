// A texture projected onto a skin of the start table in design mode: the
// pointer highlights a bed skin in the Cue Cam, the texturing matrix is laid
// on its triangle and the selected skin takes coordinates from it. With
// FELTMARK_SHOTS set to a folder the pictures before and after are saved
// there as texture_before.png and texture_after.png, for a person to look at.
#include "editor/scene_edits.h"
#include "editor/texturing.h"
#include "input/window_mouse.h"
#include "physics/table_in_play.h"
#include "scene/cls_scene.h"
#include "design_cue_cam.h"

namespace {

class TextureProjectionPictureTest : public DesignCueCamTest {};

TEST_F(TextureProjectionPictureTest, ABedSkinBeforeAndAfter) {
    Holder holder({}, ProgramDir());
    ClsView& view = DesignCueCam(holder);
    const int16_t cue = holder.ViewSet()->CurrentViewIndex;
    clsscene& scene = *InPlay().Scene;

    const Vec2 over = Pointer(view, {0.2f, 0.3f, 0});
    Form_MouseMove(0, 0, over.x, over.y);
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
