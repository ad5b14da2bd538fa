// The main window drawing the pictures laid over its views and the score
// panel, on the shipped start table: the colour balls' numbers, the foul
// and the stroke power in the cue camera, and the panel of a snooker frame
// and of a Pool game. With FELTMARK_SHOTS set to a folder the window's
// pictures are saved there (overlay_cue_cam.png, panel_snooker.png,
// panel_pool.png), for a person to look at.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "engine/camera_type.h"
#include "engine/cls_d3d_engine.h"
#include "engine/view_set.h"
#include "foundation/hive.h"
#include "foundation/log.h"
#include "rules/update_cue.h"
#include "platform/gfx/drawing_area.h"
#include "platform/system/clock.h"
#include "window_picture_fixture.h"
#include "shell/holder.h"
#include "shell/main_loop.h"
#include "render/view_overlays.h"
#include "rules/modes.h"
#include "physics/physics_world.h"

namespace {

using OverlayPictureTest = WindowPictureTest;

}  // namespace

TEST_F(OverlayPictureTest, NumbersFoulAndStrokePowerOverTheCueCamera) {
    Holder holder({}, ProgramDir());
    Start(holder, 2);
    GameContext& game = holder.Game();

    const BallRecord& white = game.table.Ball(1);
    const Vec3 towardsPack = Vec3Normalize(Vec3Sub(game.table.Ball(2).Position, white.Position));
    game.cuePose.RefPoint = Vec3Sub(white.Position, Vec3Scale(towardsPack, game.physics.BallRadius + 0.06f));
    game.shotRecord.PowerPercent = 57;
    game.cuePose.CueVisible = true;
    game.cuePose.CueFade = 1;
    updatecue(Live(), false);
    Setmode(2, 0, true);
    ClsViewSet& views = *holder.ViewSet();
    const int16_t cueCam = views.FindView(CameraTypeCue);
    ASSERT_GT(cueCam, 0);
    ClsView& v = views.view(cueCam);
    const Vec3 eye = Vec3Add(Vec3Sub(white.Position, Vec3Scale(towardsPack, 0.7f)), Vec3{0, 0, 0.45f});
    v.camera.Setup(eye, Vec3Add(white.Position, Vec3Scale(towardsPack, 0.6f)), {0, 0, 1}, v.camera.near,
                   v.camera.far, v.camera.fov, v.camera.aspect, CameraTypeCue);

    // The automatic camera glides from there while aiming: let it settle so
    // that only the overlays differ between the two pictures.
    game.guides.Guides[1].Visible = false;
    Settled(holder);

    // Without the overlays, then with them.
    const QImage plain = Frames(holder);
    holder.SetMenuChecked(QStringLiteral("ColourBlind"), true);
    game.referee.ShotFouled = true;
    game.guides.Guides[1].Visible = true;
    const QImage marked = Frames(holder);
    Save(marked, "overlay_cue_cam.png");

    const QRect view = ViewRect(holder, cueCam);
    // The foul picture: 129 x 57, centred across the view, its middle at 0.2 of its height.
    const QRect foul(view.left() + (view.width() - 129) / 2, view.top() + view.height() / 5 - 28, 129, 57);
    EXPECT_GT(Changed(plain, marked, foul), 129 * 57 / 8);
    // The numbers of the colours in sight.
    const std::vector<ValueDigit> digits = ColourBlindDigits(v);
    ASSERT_FALSE(digits.empty());
    for (const ValueDigit& d : digits)
        EXPECT_GT(Changed(plain, marked, QRect(view.left() + d.x, view.top() + d.y, 20, 20)), 10) << d.value;
    // The stroke power beside the tip.
    Vec2 at;
    QString name;
    int16_t size = 0;
    ASSERT_TRUE(PercentagePlace(v, at, name, size));
    EXPECT_EQ(name, QStringLiteral("!perc"));
    EXPECT_GT(Changed(plain, marked, QRect(view.left() + int(at.x), view.top() + int(at.y), size, size)), 30);
    // Nothing changes in the view's bottom corner, away from every picture.
    EXPECT_EQ(Changed(plain, marked, QRect(view.left() + 2, view.bottom() - 20, 40, 18)), 0);
}

TEST_F(OverlayPictureTest, ThePanelOfASnookerFrameAndOfAPoolGame) {
    for (int32_t gameType : {2, 4}) {
        SCOPED_TRACE(gameType);
        Holder holder({}, ProgramDir());
        Start(holder, gameType);
        GameContext& game = holder.Game();
        game.referee.Player(2).IsComputer = true;
        game.referee.Legs = 5;
        game.referee.Player(1).Score = 2;
        game.referee.CurrentBreak = 34;
        game.referee.FreeShotPending = gameType == 4;
        holder.SetRefreshPanel();
        ClsViewSet& views = *holder.ViewSet();
        const int16_t panel = views.FindView(CameraTypeScorePanel);
        ASSERT_GT(panel, 0);
        const QImage picture = Frames(holder);
        Save(picture, gameType == 4 ? "panel_pool.png" : "panel_snooker.png");
        EXPECT_FALSE(holder.RefreshPanel());

        // The board covers the blue clear.
        const QRect r = ViewRect(holder, panel);
        int blue = 0;
        for (int y = r.top(); y <= r.bottom(); y += 2)
            for (int x = r.left(); x <= r.right(); x += 2)
                if ((picture.pixel(x, y) & 0xFFFFFF) == 0x0000FF) ++blue;
        EXPECT_EQ(blue, 0);
        // The ball row's buttons: one red on the snooker break, the balls
        // of both groups in Pool, every one inside the panel.
        QList<int> shown;
        for (int b = 0; b < 33; ++b) {
            const BallButtonRecord& button = holder.Panel().BallButtons[static_cast<size_t>(b)];
            if (!button.Shown) continue;
            shown << b;
            EXPECT_GE(button.Rect.Left, 0);
            EXPECT_LE(button.Rect.Right, r.width());
            EXPECT_LE(button.Rect.Bottom, r.height());
        }
        if (gameType == 2) {
            ASSERT_EQ(shown.size(), 1);
            const RECT red = holder.Panel().BallButtons[static_cast<size_t>(shown[0])].Rect;
            EXPECT_NEAR((red.Left + red.Right) / 2.0, r.width() / 2.0, 1.0);

            // A free ball with the pink nominated: every colour in the row,
            // and the frame round the pink's button, 5 pixels beyond it.
            game.referee.Breakshot = false;
            game.referee.FreeBallFlag = true;
            game.referee.NominatedBall = 21;
            holder.SetRefreshPanel();
            const QImage unframed = Frames(holder);
            const RECT pink = holder.Panel().BallButtons[21].Rect;
            ASSERT_TRUE(holder.Panel().BallButtons[21].Shown);
            game.referee.NominatedBall = 0;
            holder.SetRefreshPanel();
            const QImage plain = Frames(holder);
            const QRect ring(r.left() + pink.Left - 5, r.top() + pink.Top - 5, pink.Right - pink.Left + 10, 5);
            EXPECT_GT(Changed(plain, unframed, ring), 5);
            EXPECT_EQ(Changed(plain, unframed, ring.translated(0, -12)), 0);

            // A failure is reported, not shown, and the request is still cleared.
            int sends = 0;
            holder.Panel().sendscores = [&] { ++sends; };
            game.referee.CurrentPlayer = 7;
            holder.SetRefreshPanel();
            Frames(holder);
            EXPECT_FALSE(holder.RefreshPanel());
            EXPECT_EQ(sends, 0);
            QFile log(CurrentLogFileName());
            ASSERT_TRUE(log.open(QIODevice::ReadOnly));
            EXPECT_TRUE(log.readAll().contains("Subscript out of range in showsnookerscoresandbreak at "));
            game.referee.CurrentPlayer = 1;
            holder.SetRefreshPanel();
            Frames(holder);
            EXPECT_EQ(sends, 1);
        } else {
            EXPECT_EQ(shown.size(), 14);
            EXPECT_FALSE(shown.contains(9));  // the 8 ball waits for a cleared group
        }
    }
}
