// The main window drawing the shipped start table: Full Snooker racked, the
// cue aimed at the white, the default layout's Overhead and cue camera
// views. With FELTMARK_SHOTS set to a folder the window's picture is saved
// there as frame_start_table.png, for a person to look at.
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "engine/camera_type.h"
#include "engine/cls_d3d_engine.h"
#include "engine/view_set.h"
#include "foundation/hive.h"
#include "foundation/log.h"
#include "input/update_cue.h"
#include "platform/gfx/drawing_area.h"
#include "platform/system/clock.h"
#include "shell/holder.h"
#include "recording_startup.h"
#include "shell/main_loop.h"
#include "shell/modes.h"

namespace {

class FramePictureTest : public ::testing::Test {
protected:
    FramePictureTest() {
        oldData_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", home_.path().toLocal8Bit());
        ResetLogForTests();
        platform::SetClock(&clock);
    }
    ~FramePictureTest() override {
        platform::SetClock(nullptr);
        ResetLogForTests();
        qputenv("XDG_DATA_HOME", oldData_);
    }
    static QString ProgramDir() {
        return QStringLiteral(FELTMARK_BUILT_DATA_DIR).section('/', 0, -2);
    }

    // How many pixels of the view's rectangle differ from the view
    // background.
    static int DrawnPixels(const QImage& picture, const RECT& r) {
        int drawn = 0;
        for (int y = r.Top; y < r.Bottom; y += 2)
            for (int x = r.Left; x < r.Right; x += 2)
                if ((picture.pixel(x, y) & 0xFFFFFF) != 0x000040) ++drawn;
        return drawn;
    }

    platform::FixedClock clock{QDateTime(QDate(2026, 12, 14), QTime(8, 36, 5))};
    ScopedRecordingStartup startup;

private:
    QTemporaryDir home_;
    QByteArray oldData_;
};

TEST_F(FramePictureTest, TheStartTableRackedWithTheCueAimedAtTheWhite) {
    Holder holder({}, ProgramDir());
    Hive().SetValue(QStringLiteral("lang"), QStringLiteral("English.txt"));
    Hive().SetValue(QStringLiteral("Maximised"), QStringLiteral("n"));
    holder.Show();
    holder.resize(1024, 768);
    for (int i = 0; i < 20 && !holder.Area()->isValid(); ++i) {
        holder.DoEvents();
        clock.Advance(0.05);
    }
    GameContext& game = holder.Game();
    game.referee.CurrentGame.GameType = 2;  // Full Snooker
    holder.StartGame(QStringLiteral("snooker7.scn"), QStringLiteral("Ann"), QStringLiteral("Bob"), 1, true);
    holder.SetResizedAt(1.0);
    ASSERT_TRUE(MainPass(holder));
    ASSERT_TRUE(Engine);

    // Aim from behind the white towards the pack at half power.
    const BallRecord& white = game.table.Ball(1);
    ASSERT_TRUE(white.OnTable);
    const Vec3 towardsPack = Vec3Normalize(Vec3Sub(game.table.Ball(2).Position, white.Position));
    game.cuePose.RefPoint = Vec3Sub(white.Position, Vec3Scale(towardsPack, game.physics.BallRadius + 0.06f));
    game.cuePose.Spin = {0, 0};
    game.shotRecord.PowerPercent = 50;
    game.cuePose.CueVisible = true;
    game.cuePose.CueFade = 1;
    updatecue(false);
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
    EXPECT_FALSE(holder.RedrawPaused());
}

}  // namespace
