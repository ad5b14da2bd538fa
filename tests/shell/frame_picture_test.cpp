// The main window drawing the shipped start table: Full Snooker racked, the
// cue aimed at the white, the default layout's Overhead and cue camera
// views. With FELTMARK_SHOTS set to a folder the window's picture is saved
// there as frame_start_table.png, for a person to look at.
#include "engine/camera_type.h"
#include "rules/update_cue.h"
#include "rules/modes.h"
#include "window_picture_fixture.h"
#include "physics/physics_world.h"

namespace {

class FramePictureTest : public WindowPictureTest {
protected:
    // How many pixels of the view's rectangle differ from the view
    // background.
    static int DrawnPixels(const QImage& picture, const RECT& r) {
        int drawn = 0;
        for (int y = r.Top; y < r.Bottom; y += 2)
            for (int x = r.Left; x < r.Right; x += 2)
                if ((picture.pixel(x, y) & 0xFFFFFF) != 0x000040) ++drawn;
        return drawn;
    }
};

TEST_F(FramePictureTest, TheStartTableRackedWithTheCueAimedAtTheWhite) {
    Holder holder({}, ProgramDir());
    Start(holder, 2);  // Full Snooker
    GameContext& game = holder.Game();

    // Aim from behind the white towards the pack at half power.
    const BallRecord& white = game.table.Ball(1);
    ASSERT_TRUE(white.OnTable);
    const Vec3 towardsPack = Vec3Normalize(Vec3Sub(game.table.Ball(2).Position, white.Position));
    game.cuePose.RefPoint = Vec3Sub(white.Position, Vec3Scale(towardsPack, game.physics.BallRadius + 0.06f));
    game.cuePose.Spin = {0, 0};
    game.shotRecord.PowerPercent = 50;
    game.cuePose.CueVisible = true;
    game.cuePose.CueFade = 1;
    updatecue(Live(), false);
    ASSERT_TRUE(game.shotRecord.CueMeetsBall);
    Setmode(2, 0, true);
    // The cue camera behind the white, looking along the cue.
    ClsCamera& cam = holder.ViewSet()->view(holder.ViewSet()->FindView(CameraTypeCue)).camera;
    const Vec3 eye = Vec3Add(Vec3Sub(white.Position, Vec3Scale(towardsPack, 0.7f)), Vec3{0, 0, 0.45f});
    cam.Setup(eye, Vec3Add(white.Position, Vec3Scale(towardsPack, 0.6f)), {0, 0, 1}, cam.near, cam.far, cam.fov,
              cam.aspect, CameraTypeCue);
    for (int i = 0; i < 3; ++i) {
        holder.redraw(true);
        holder.DoEvents();
    }

    const QImage picture = holder.grab().toImage();
    ClsViewSet& views = *holder.ViewSet();
    const QPoint area = holder.Area()->mapTo(&holder, QPoint(0, 0));
    for (int32_t type : {CameraTypeOverhead, CameraTypeCue}) {
        const int16_t i = views.FindView(static_cast<int16_t>(type));
        ASSERT_GT(i, 0) << type;
        RECT r = views.view(i).FormRect();
        r.Left += area.x() + 4;
        r.Right += area.x() - 4;
        r.Top += area.y() + 4;
        r.Bottom += area.y() - 4;
        EXPECT_GT(DrawnPixels(picture, r), (r.Right - r.Left) * (r.Bottom - r.Top) / 16) << type;
    }
    const QString shots = QString::fromLocal8Bit(qgetenv("FELTMARK_SHOTS"));
    if (!shots.isEmpty()) picture.save(QDir(shots).filePath(QStringLiteral("frame_start_table.png")));
    EXPECT_FALSE(holder.State().RedrawPaused);
}

}  // namespace
