// A frame played as a person plays it, through the window's mouse events
// and the input control: the white placed in the D, picked, drawn back and
// struck, then frames until the balls rest and the referee has ruled.
#include <QCoreApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <cstring>

#include "engine/camera_type.h"
#include "engine/cls_d3d_engine.h"
#include "engine/cls_view.h"
#include "engine/view_set.h"
#include "foundation/hive.h"
#include "physics/cue_pose.h"
#include "physics/shot_record.h"
#include "physics/ball_queries.h"
#include "physics/physics_params.h"
#include "physics/table_state.h"
#include "platform/gfx/drawing_area.h"
#include "rules/after_shot.h"
#include "rules/pack_development.h"
#include "rules/players.h"
#include "rules/referee_state.h"
#include "rules/white_placement.h"
#include "shell/action_replay.h"
#include "shell/holder.h"
#include "shell/main_loop.h"
#include "rules/modes.h"
#include "shell/message_boxes.h"
#include "shell/stack_button.h"
#include "shell/stack_form.h"
#include "holder_fixture.h"

namespace {

class PlayableTableTest : public HolderTest {
protected:
    // Every ball's position and whether it is on the table, as stored bytes.
    static QByteArray TableBytes() {
        QByteArray b;
        for (int i = 1; i <= Table().NumBalls; ++i) {
            const BallRecord& r = Table().Ball(i);
            b.append(reinterpret_cast<const char*>(&r.Position), sizeof r.Position);
            b.append(r.OnTable ? '1' : '0');
        }
        return b;
    }
    // The drawing area's point over world point p in the view of camera type.
    QPointF Over(Holder& holder, int32_t type, const Vec3& p) {
        ClsViewSet& set = *holder.ViewSet();
        ClsView& v = set.view(set.FindView(type));
        const Vec3 s = v.Toscreen(p);
        const RECT r = v.FormRect();
        return {r.Left + s.x, r.Top + s.y};
    }

    void Send(Holder& holder, QEvent::Type type, const QPointF& at, Qt::MouseButton button,
              Qt::MouseButtons buttons) {
        QWidget* area = holder.Area();
        QMouseEvent e(type, at, area->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(area, &e);
    }
    // The drawing area's point where the confined pointer is held.
    static QPointF ClipCentre(Holder& holder) {
        const RECT clip = Modes().ClipRect;
        const QRect r(QPoint(clip.Left, clip.Top), QPoint(clip.Right - 1, clip.Bottom - 1));
        return QPointF(holder.Area()->mapFromGlobal(r.center()));
    }
    void MoveTo(Holder& holder, const QPointF& at, Qt::MouseButtons buttons = Qt::NoButton) {
        Send(holder, QEvent::MouseMove, at, Qt::NoButton, buttons);
    }
    void Click(Holder& holder, const QPointF& at) {
        Send(holder, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        Send(holder, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
};

TEST_F(PlayableTableTest, AGuestFrameFromTheWelcomeToTheReferee) {
    Holder holder({}, ProgramDir());
    Hive().SetValue(QStringLiteral("lang"), QStringLiteral("English.txt"));
    Hive().SetValue(QStringLiteral("Maximised"), QStringLiteral("n"));
    // The game type the load step reads from the settings (not read in this
    // tree yet; a type of 0 racks no reds).
    holder.Game().referee.CurrentGame.GameType = kFullSnooker;
    MainStart(holder);
    for (int i = 0; i < 40 && !(Engine && holder.ViewSet() && holder.ViewSet()->Views() > 0); ++i) {
        holder.DoEvents();
        clock.Advance(0.05);
        ASSERT_TRUE(MainPass(holder));
    }
    ASSERT_TRUE(Engine);
    ASSERT_EQ(Modes().mode, 116);
    RefereeState& ref = Referee();
    TableState& table = Table();

    // The cue's model as the drawing resources make it.
    if (Cue().CueLength == 0) SetCueDimensions(Cue());

    // With a guest on this computer: the box closes and the white is in hand.
    StackForm* welcome = OpenWelcomeBox();
    ASSERT_TRUE(welcome);
    welcome->close();
    holder.DoEvents();
    StackButton(34);
    ASSERT_EQ(Modes().mode, 3);
    ASSERT_TRUE(MainPass(holder));

    // The pointer over the D in the Overhead view: the white follows it;
    // the click puts it down.
    const Vec3 baulk = table.BaulkPoint;
    const Vec3 inD = Vec3Sub(baulk, Vec3Scale(holder.Game().inPlay.TableFrame.TableAxis, 0.1f));
    ASSERT_TRUE(validwhitepositiom(inD));
    const QPointF overD = Over(holder, CameraTypeOverhead, inD);
    // The first report makes the view under the pointer current.
    MoveTo(holder, overD);
    MoveTo(holder, overD);
    EXPECT_LT(Vec3Dist(Vec3{table.Ball(1).Position.x, table.Ball(1).Position.y, 0}, inD), 0.02f);
    Click(holder, overD);
    ASSERT_EQ(Modes().mode, 1);
    ASSERT_TRUE(MainPass(holder));

    // Over the white, a click picks it (1 -> 4) and its release chooses the
    // chalk spot (4 -> 2).
    const QPointF overWhite = Over(holder, CameraTypeOverhead, table.Ball(1).Position);
    MoveTo(holder, overWhite);
    MoveTo(holder, overWhite);
    EXPECT_EQ(Physics().SelectedCueBall, 1);
    Send(holder, QEvent::MouseButtonPress, overWhite, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(Modes().mode, 4);
    // From here the pointer is held at the centre of the view: the hand's
    // movement is what counts.
    const QPointF centre = ClipCentre(holder);
    Send(holder, QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(Modes().mode, 2);
    ASSERT_TRUE(MainPass(holder));

    // Drawn back by moving the mouse towards the player.
    for (int i = 0; i < 4; ++i) MoveTo(holder, centre + QPointF(0, 15));
    EXPECT_GT(Shot().PowerPercent, 0);
    ASSERT_TRUE(Shot().CueMeetsBall);

    // The click as the display delivers a quick one: its release is already
    // queued while the press is handled, and the spin mode's help line lets
    // it run there. The press enters the spin mode; the release strikes.
    QWidget* area = holder.Area();
    QCoreApplication::postEvent(area, new QMouseEvent(QEvent::MouseButtonRelease, centre, area->mapToGlobal(centre),
                                                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    Send(holder, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
    holder.DoEvents();
    ASSERT_EQ(Modes().mode, 22);
    EXPECT_GT(Vec3Length(Cue().CueVelocity), 0);
    const QByteArray struckFrom = TableBytes();
    const Vec3 liveStroke = Cue().CueVelocity;

    // Frames until everything rests; then the shot's end as the frame
    // drawing completes it.
    int frames = 0;
    while (frames < 2000 && (BallsMoving() || !Cue().CueStopped)) {
        ASSERT_TRUE(MainPass(holder));
        ++frames;
    }
    ASSERT_FALSE(BallsMoving());
    const QByteArray liveEnd = TableBytes();
    const int16_t firstHit = ref.FirstBallHit;
    const int16_t potted = ref.PottedCount;
    const bool fouled = ref.ShotFouled || firstHit == 0;
    if (firstHit == 0) ref.ShotFouled = true;
    StopAllBalls();
    AfterShot();

    // The verdict: a red potted keeps the turn and scores; a clean miss
    // passes the turn; a foul gives the opponent its points.
    if (fouled) {
        EXPECT_EQ(ref.CurrentPlayer, 2);
        EXPECT_GE(ref.Player(2).Score, 4);
    } else if (potted > 0) {
        EXPECT_EQ(ref.CurrentPlayer, 1);
        EXPECT_GE(ref.Player(1).Score, 1);
    } else {
        EXPECT_EQ(ref.CurrentPlayer, 2);
        EXPECT_EQ(ref.Player(1).Score + ref.Player(2).Score, 0);
    }
    EXPECT_NE(Modes().mode, 22) << "first " << firstHit << " potted " << potted << " fouled " << fouled << " frames "
                                << frames << "\n" << ErrorFormText().toStdString();
    EXPECT_FALSE(ErrorFormText().contains(QStringLiteral("ERROR"))) << ErrorFormText().toStdString();

    // The replay strikes the break again from the file kept before it: the
    // same table and the same stroke, to the last bit, and it ends where the
    // live break ended.
    NextReplay(holder);
    ASSERT_EQ(Modes().mode, 22);
    EXPECT_EQ(TableBytes(), struckFrom);
    EXPECT_EQ(std::memcmp(&Cue().CueVelocity, &liveStroke, sizeof liveStroke), 0);
    // The replay waits paused; the player starts the playback with P.
    EXPECT_TRUE(Loop().PausedGame);
    Loop().PausedGame = false;
    frames = 0;
    while (frames < 2000 && (BallsMoving() || !Cue().CueStopped)) {
        ASSERT_TRUE(MainPass(holder));
        ++frames;
    }
    ASSERT_FALSE(BallsMoving());
    EXPECT_EQ(TableBytes(), liveEnd);
}

// A first start racks the game the settings name (Short Snooker when there
// are none) before the welcome: the referee's sums over the reds have reds
// to count. A table racked before the game type was known had none, and the
// first verdict failed dividing by the number of reds.
TEST_F(PlayableTableTest, AFreshDataFolderRacksTheGameItsSettingsName) {
    Holder holder({}, ProgramDir());
    Hive().SetValue(QStringLiteral("lang"), QStringLiteral("English.txt"));
    Hive().SetValue(QStringLiteral("Maximised"), QStringLiteral("n"));
    MainStart(holder);
    for (int i = 0; i < 40 && !(Engine && holder.ViewSet() && holder.ViewSet()->Views() > 0); ++i) {
        holder.DoEvents();
        clock.Advance(0.05);
        ASSERT_TRUE(MainPass(holder));
    }
    ASSERT_TRUE(Engine);
    StackForm* welcome = OpenWelcomeBox();
    ASSERT_TRUE(welcome);
    welcome->close();
    holder.DoEvents();
    StackButton(34);

    const RefereeState& ref = Referee();
    EXPECT_EQ(ref.CurrentGame.GameType, kShortSnooker);
    EXPECT_EQ(ref.NumReds, 10);
    EXPECT_EQ(Table().NumBalls, 17);
    EXPECT_EQ(CountRedsOnTable(), 10);
    EXPECT_EQ(PackDeveloped(), 0);
    EXPECT_FALSE(ErrorFormText().contains(QStringLiteral("Gametype was zero"))) << ErrorFormText().toStdString();
}

}  // namespace
