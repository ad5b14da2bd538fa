#pragma once
// A player's hand on the main window's drawing area, and the guest's shot a
// hand plays from the white in hand to the referee's verdict: the white put
// down in the D through the Overhead view, picked, drawn back and struck
// with mouse events, frames until the balls rest and the shot's end ruled.
#include <QByteArray>
#include <QCoreApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include "engine/camera_type.h"
#include "engine/cls_view.h"
#include "engine/view_set.h"
#include "foundation/log.h"
#include "physics/ball_queries.h"
#include "physics/cue_pose.h"
#include "physics/physics_params.h"
#include "physics/shot_record.h"
#include "physics/table_state.h"
#include "platform/gfx/drawing_area.h"
#include "rules/cushion_rules.h"
#include "rules/modes.h"
#include "rules/referee_state.h"
#include "rules/shot_runner.h"
#include "rules/white_placement.h"
#include "shell/holder.h"
#include "shell/main_loop.h"

// Mouse events on the drawing area, as a player's hand makes them.
class AreaHand {
public:
    explicit AreaHand(Holder& holder) : holder_(holder) {}

    // The drawing area's point over world point p in the view of camera type.
    QPointF Over(int32_t type, const Vec3& p) const {
        ClsViewSet& set = *holder_.ViewSet();
        ClsView& v = set.view(set.FindView(type));
        const Vec3 s = v.Toscreen(p);
        const RECT r = v.FormRect();
        return {r.Left + s.x, r.Top + s.y};
    }
    void Send(QEvent::Type type, const QPointF& at, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
        QWidget* area = holder_.Area();
        QMouseEvent e(type, at, area->mapToGlobal(at), button, buttons, modifiers);
        QCoreApplication::sendEvent(area, &e);
    }
    void MoveTo(const QPointF& at, Qt::MouseButtons buttons = Qt::NoButton) const {
        Send(QEvent::MouseMove, at, Qt::NoButton, buttons);
    }
    void Click(const QPointF& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
        Send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, modifiers);
        Send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, modifiers);
    }
    // The drawing area's point where the confined pointer is held.
    QPointF ClipCentre() const {
        const RECT clip = Modes().ClipRect;
        const QRect r(QPoint(clip.Left, clip.Top), QPoint(clip.Right - 1, clip.Bottom - 1));
        return QPointF(holder_.Area()->mapFromGlobal(r.center()));
    }

private:
    Holder& holder_;
};

// Every ball's position and whether it is on the table, as stored bytes.
inline QByteArray TableBytes() {
    QByteArray b;
    for (int i = 1; i <= Table().NumBalls; ++i) {
        const BallRecord& r = Table().Ball(i);
        b.append(reinterpret_cast<const char*>(&r.Position), sizeof r.Position);
        b.append(r.OnTable ? '1' : '0');
    }
    return b;
}

// What the guest's shot left to compare a replay with.
struct GuestShot {
    QByteArray struckFrom;  // the table as the cue met the white
    Vec3 stroke{};          // the cue's velocity at the strike
    QByteArray atRest;      // the table when everything rested
};

// With the white in hand (mode 3) on a table of Full Snooker: the shot
// played and ruled, each step checked. The referee's verdict: a red potted
// keeps the turn and scores; a clean miss passes the turn; a foul gives the
// opponent its points.
inline void PlayGuestShot(Holder& holder, GuestShot& shot) {
    AreaHand hand(holder);
    RefereeState& ref = Referee();
    TableState& table = Table();
    ASSERT_EQ(Modes().mode, 3);
    // The cue's model as the drawing resources make it.
    if (Cue().CueLength == 0) SetCueDimensions(Cue());

    // The pointer over the D in the Overhead view: the white follows it;
    // the click puts it down.
    const Vec3 baulk = table.BaulkPoint;
    const Vec3 inD = Vec3Sub(baulk, Vec3Scale(holder.Game().inPlay.TableFrame.TableAxis, 0.1f));
    ASSERT_TRUE(validwhitepositiom(inD));
    const QPointF overD = hand.Over(CameraTypeOverhead, inD);
    // The first report makes the view under the pointer current.
    hand.MoveTo(overD);
    hand.MoveTo(overD);
    EXPECT_LT(Vec3Dist(Vec3{table.Ball(1).Position.x, table.Ball(1).Position.y, 0}, inD), 0.02f);
    hand.Click(overD);
    ASSERT_EQ(Modes().mode, 1);
    ASSERT_TRUE(MainPass(holder));

    // Over the white, a click picks it (1 -> 4) and its release chooses the
    // chalk spot (4 -> 2).
    const QPointF overWhite = hand.Over(CameraTypeOverhead, table.Ball(1).Position);
    hand.MoveTo(overWhite);
    hand.MoveTo(overWhite);
    EXPECT_EQ(Physics().SelectedCueBall, 1);
    hand.Send(QEvent::MouseButtonPress, overWhite, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(Modes().mode, 4);
    // From here the pointer is held at the centre of the view: the hand's
    // movement is what counts.
    const QPointF centre = hand.ClipCentre();
    hand.Send(QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(Modes().mode, 2);
    ASSERT_TRUE(MainPass(holder));

    // Drawn back by moving the mouse towards the player.
    for (int i = 0; i < 4; ++i) hand.MoveTo(centre + QPointF(0, 15));
    EXPECT_GT(Shot().PowerPercent, 0);
    ASSERT_TRUE(Shot().CueMeetsBall);

    // The click as the display delivers a quick one: its release is already
    // queued while the press is handled, and the spin mode's help line lets
    // it run there. The press enters the spin mode; the release strikes.
    QWidget* area = holder.Area();
    QCoreApplication::postEvent(area, new QMouseEvent(QEvent::MouseButtonRelease, centre, area->mapToGlobal(centre),
                                                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    hand.Send(QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
    holder.DoEvents();
    ASSERT_EQ(Modes().mode, 22);
    EXPECT_GT(Vec3Length(Cue().CueVelocity), 0);
    shot.struckFrom = TableBytes();
    shot.stroke = Cue().CueVelocity;

    // Frames until everything rests; then the shot's end as the frame
    // drawing completes it.
    int frames = 0;
    while (frames < 2000 && (BallsMoving(Table()) || !Cue().CueStopped)) {
        ASSERT_TRUE(MainPass(holder));
        ++frames;
    }
    ASSERT_FALSE(BallsMoving(Table()));
    shot.atRest = TableBytes();
    const int16_t firstHit = ref.FirstBallHit;
    const int16_t potted = ref.PottedCount;
    const bool fouled = ref.ShotFouled || firstHit == 0;
    EndOfShotFouls(Live(), ref);
    EndShotAtRest(Live(), ref);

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
}
