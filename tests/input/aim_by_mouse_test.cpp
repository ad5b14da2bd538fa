/*
 * Feeds mouse states to Dinput_MouseChange and checks what they do to the shot, the cue, the chalk
 * spot and the editor grid. The outcome depends on the current mode together with state in sc, the
 * referee and the shot record, so a test sets these first and then reads aim.log for the calls
 * made, window.boxes for the messages and the cue pose for movement. Most tests fill the Dinput by
 * hand and call the handler directly; the swing test sends window events through the MouseChange
 * signal instead.
 */
#include <QPoint>
#include <gtest/gtest.h>

#include "foundation/random.h"
#include "input/aim_by_mouse.h"
#include "input/dinput.h"
#include "rules/update_cue.h"
#include "aim_fixture.h"
#include "physics/physics_world.h"

namespace {

// Starts with a ball on of 1, which needs no nomination unless the free ball flag is set. Tests
// that want the nomination warning change one of the two.
class AimByMouseTest : public AimFixture {
protected:
    AimByMouseTest() {
        Place(1, 0, 0);
        AimFrom(Vec3{0, -1, 0}, 0.5f);
        ctx.referee.Players[1].BallOn = 1;
    }
    // A release of the left button pressed `held` seconds ago.
    void Release(double held) {
        // A release is a change, not a state: the handler must find the button down in
        // PrevLeftButton and up in d. It sets PrevLeftButton to 0 itself, so this has to be set
        // again before each release.
        sc.PrevLeftButton = 128;
        sc.LastMouseTime = platform::TheClock().MonotonicSeconds() - held;
        d.LeftButton = 0;
        Dinput_MouseChange(d);
    }
    Dinput d;
};

// What the strike asks of the window off line: the cue is let go and the
// shot runs.
const QStringList kStruck{"ReleaseCursor", "Setmode 22 0 1", "ShotClockTimer", "ResetCounters", "ResetTrails"};

TEST_F(AimByMouseTest, ReleaseRules) {
    struct Case {
        const char* name;
        int32_t mode;
        double held;
        bool moved, legacy, meets;
        int16_t power, ballOn, nominated;
        bool freeBall;
        QStringList log;
        QString boxTitle;
    };
    const QString miscue = QStringLiteral("Miscue");
    // In mode 111 a release ends the spin drag only if the mouse moved, the press was long (0.3 s,
    // not 0.1 s) and LegacySpin is off; otherwise it strikes. In mode 2 a cue that misses the ball
    // gives the miscue warning at power 50 and a quiet cancel at power 0. A missing nomination
    // shows its box and goes back to mode 1. Zero power pops two modes when the cue meets the ball
    // and three when it does not.
    const Case cases[] = {
        {"drag of the spot ends spin", 111, 0.3, true, false, true, 50, 1, 0, false, {"PopMode 1"}, {}},
        {"legacy spin strikes", 111, 0.3, true, true, true, 50, 1, 0, false, kStruck, {}},
        {"quick click strikes", 111, 0.1, true, false, true, 50, 1, 0, false, kStruck, {}},
        {"still click strikes", 111, 0.3, false, false, true, 50, 1, 0, false, kStruck, {}},
        {"spot chosen", 4, 0.1, false, false, true, 50, 1, 0, false, {"Setmode 2 0 1"}, {}},
        {"miscue warning", 2, 0.1, false, false, false, 50, 1, 0, false, {"Beep", "Beep"}, miscue},
        {"quiet cancel", 2, 0.1, false, false, false, 0, 1, 0, false,
         {"ArrowPointer", "ReleaseCursor", "PopMode 3", "PullCameraIn 0.6 0.6"}, {}},
        {"colour not nominated", 2, 0.1, false, false, true, 50, 33, 0, false, {"Setmode 1 0 1"},
         QStringLiteral("Nominate a colour")},
        {"free ball not nominated", 2, 0.1, false, false, true, 50, 1, 0, true, {"Setmode 1 0 1"},
         QStringLiteral("Nominate a ball")},
        {"colour nominated", 2, 0.1, false, false, true, 50, 33, 5, false, kStruck, {}},
        {"no power", 2, 0.1, false, false, true, 0, 1, 0, false, {"ArrowPointer", "ReleaseCursor", "PopMode 2"}, {}},
        {"ball drag ends", 115, 0.1, false, false, true, 50, 1, 0, false, {"Beep", "PopMode 1"}, {}},
    };
    for (const Case& c : cases) {
        aim.log.clear();
        window.boxes.clear();
        Modes().mode = c.mode;
        aim.currentView = false;
        sc.MovedSinceMouseDown = c.moved;
        sc.LegacySpin = c.legacy;
        ctx.shotRecord.PowerPercent = c.power;
        // Any value but 0 will do: the ball drag case has to show that the release clears it.
        sc.SetPickingCueBallAt = 5;
        ctx.shotRecord.CueMeetsBall = c.meets;
        ctx.referee.Players[1].BallOn = c.ballOn;
        ctx.referee.NominatedBall = c.nominated;
        ctx.referee.FreeBallFlag = c.freeBall;
        Release(c.held);
        EXPECT_EQ(aim.log, c.log) << c.name;
        EXPECT_EQ(sc.PrevLeftButton, 0) << c.name;
        if (c.boxTitle.isEmpty()) {
            EXPECT_TRUE(window.boxes.empty()) << c.name;
        } else {
            // Stops the test here if no box came, since the lines below read the first one.
            ASSERT_EQ(window.boxes.size(), 1u) << c.name;
            EXPECT_EQ(window.boxes[0].title, c.boxTitle);
            EXPECT_EQ(window.boxes[0].buttons, 680);
        }
        if (c.mode == 115) {
            EXPECT_EQ(sc.SetPickingCueBallAt, 0);
        }
    }
    EXPECT_TRUE(ctx.shotRecord.CueMeetsBall);
    EXPECT_TRUE(Vec3Equal(AimCamPos, Vec3{1, 2, 3}));
}

// The release that chooses the chalk spot changes the mode, and the mode's
// help line lets pending events run: a move handled meanwhile (the button
// still up) is no second release, which would find the cue not yet swung and
// send the player back to the white in hand.
TEST_F(AimByMouseTest, AMoveHandledDuringTheReleaseIsNoSecondRelease) {
    Modes().mode = 4;
    aim.currentView = false;
    // With no contact and no power, a second release in mode 2 would take the quiet cancel and add
    // its PopMode 3 to the log, so a wrong result cannot go unnoticed.
    ctx.shotRecord.CueMeetsBall = false;
    ctx.shotRecord.PowerPercent = 0;
    aim.log.clear();
    int reports = 0;
    aim.duringModeChange = [&] {
        // Only the first mode change sends the nested report, which keeps the hook from calling
        // itself without end. At that moment d still has the button up, so PrevLeftButton must
        // already be 0 or the report would count as a release.
        if (reports++ == 0) Dinput_MouseChange(d);
    };
    Release(0.1);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(aim.log, QStringList{QStringLiteral("Setmode 2 0 1")});
    EXPECT_EQ(Modes().mode, 2);
    EXPECT_EQ(sc.PrevLeftButton, 0);
}

TEST_F(AimByMouseTest, TheWarningTextsAreTheProgramsOwn) {
    aim.currentView = false;
    ctx.shotRecord.CueMeetsBall = false;
    ctx.shotRecord.PowerPercent = 40;
    Release(0.1);
    ctx.shotRecord.CueMeetsBall = true;
    ctx.referee.Players[1].BallOn = 33;
    Release(0.1);
    // The nomination warning before this has set the mode to 1, so the swing mode is put back for
    // the third release.
    Modes().mode = 2;
    // The ball on is still 33, yet the text now asks for a ball and not a colour: the free ball
    // decides the wording.
    ctx.referee.FreeBallFlag = true;
    Release(0.1);
    ASSERT_EQ(window.boxes.size(), 3u);
    EXPECT_EQ(window.boxes[0].prompt,
              QStringLiteral("Raise the butt of the cue with the mousewheel - until the chalkspot is visible on "
                             "the cueball"));
    EXPECT_EQ(window.boxes[1].prompt,
              QStringLiteral("You must nominate a colour before taking your shot. aim at, or move the mouse over "
                             "a ball to nominate it."));
    EXPECT_EQ(window.boxes[2].prompt,
              QStringLiteral("You must nominate a ball before taking your shot - aim at, or move the mouse "
                             "cursor over a ball to nominate it."));
}

TEST_F(AimByMouseTest, TheBreakSpreadsTheAimAboveSeventyPerCent) {
    struct Case {
        int16_t power;
        float whiteY;
        float spread;  // signed: the side the aim moves to
        bool breakShot, replay;
    };
    // Power 70 leaves the aim alone, 71 spreads it by up to 0.0003 and 91 by up to 0.0006. The
    // sign follows the side of the table the white is on, and without a break shot, or in a
    // replay, there is no spread.
    const Case cases[] = {
        {70, 0.5f, 0, true, false},         {71, 0.5f, 0.0003f, true, false},
        {91, 0.5f, 0.0006f, true, false},   {91, -0.5f, -0.0006f, true, false},
        {91, 0.5f, 0, false, false},        {91, 0.5f, 0, true, true},
    };
    for (const Case& c : cases) {
        Place(1, 0.2f, c.whiteY);
        // Aimed along x, so the spread of the power leaves y alone.
        AimFrom(Vec3{-1, 0, 0}, 0.9f);
        const float y0 = ctx.cuePose.RefPoint.y;
        ctx.referee.Breakshot = c.breakShot;
        Loop().ActionReplay = c.replay;
        Modes().mode = 2;
        aim.currentView = false;
        ctx.shotRecord.CueMeetsBall = true;
        ctx.shotRecord.PowerPercent = c.power;
        // Two sources with the same seed give the same numbers. The handler draws from one, and
        // the twin tells the test which numbers it got.
        RandomSource source(7), twin(7);
        SetRandomSource(&source);
        Release(0.1);
        // The source is local to this round, so it must be taken out before it goes out of scope.
        SetRandomSource(nullptr);
        // On a live break the power takes the first number and the aim the second. If the handler
        // drew them in another order, the expected value would no longer match.
        if (c.breakShot && !c.replay) twin.Rnd();  // the power's spread
        const float expected = c.spread == 0 ? y0 : y0 + twin.Rnd() * c.spread;
        EXPECT_EQ(ctx.cuePose.RefPoint.y, expected) << c.power << " " << c.whiteY;
        // The log is not cleared between rounds, so only its last entries are compared.
        EXPECT_EQ(aim.log.mid(aim.log.size() - kStruck.size()), kStruck) << c.power << " " << c.whiteY;
    }
}

TEST_F(AimByMouseTest, TheSwingModeSwingsTheCueAndShiftMovesTheSpot) {
    Modes().mode = 2;
    platform::InputWindow input;
    platform::DirectX8 dx8;
    d.init(dx8, &input);
    // Makes the path complete: a window event changes d, d emits MouseChange and the handler runs,
    // just as the direct calls do in the other tests.
    QObject::connect(&d, &Dinput::MouseChange, [this] { Dinput_MouseChange(d); });
    d.zchunk = 120;

    // A wheel notch away from the user raises the butt.
    const float pitch = ctx.cuePose.Pitch;
    // Brings the cue up to date with its pose first, so that the rise measured below is due to the
    // wheel alone.
    updatecue(Live(), true);
    const float buttZ = ctx.cuePose.Butt.z;
    input.WheelTurn(120, Qt::NoButton);
    // A smaller pitch goes with a higher butt.
    EXPECT_LT(ctx.cuePose.Pitch, pitch);
    EXPECT_GT(ctx.cuePose.Butt.z, buttZ);
    EXPECT_EQ(sc.WheelOffset, 120);
    EXPECT_EQ(d.mz, 0);  // consumed by the report

    // Sideways turns the cue.
    input.PointerAt(QPoint(100, 100), Qt::NoButton);
    // The first position gives the starting point; this one is 30 to its right and turns the yaw
    // negative.
    input.PointerAt(QPoint(130, 100), Qt::NoButton);
    EXPECT_LT(ctx.cuePose.Yaw, 0);
    EXPECT_EQ(d.mx, 0);

    // With Shift held the same movement moves the chalk spot instead.
    aim.shift = true;
    const float yaw = ctx.cuePose.Yaw;
    input.PointerAt(QPoint(150, 90), Qt::NoButton);
    EXPECT_EQ(ctx.cuePose.Yaw, yaw);
    // From (130, 100) to (150, 90) is 20 right and 10 up, and each step counts 1/5000: 0.004
    // across and 0.002 up. Window y grows downwards, so the sign of the vertical move is turned
    // round.
    EXPECT_FLOAT_EQ(ctx.cuePose.Spin.x, 20.0f / 5000);
    EXPECT_FLOAT_EQ(ctx.cuePose.Spin.y, 10.0f / 5000);
}

TEST_F(AimByMouseTest, TextureMovesTakeTheGridOffsetWithTheWheelsHeight) {
    // The wheel has lifted the pointer 0.25 above where the move began.
    aim.editing = true;
    // The offset is the pick point minus the mouse point: 1 - 0.5 = 0.5, 1 - 1 = 0 and 0 - 0.25 =
    // -0.25. Both modes pass on the same numbers.
    sc.PickPoint = {1, 1, 0};
    sc.MousePoint = {0.5f, 1, 0.25f};
    for (int32_t mode : {34, 35}) {
        Modes().mode = mode;
        aim.log.clear();
        Dinput_MouseChange(d);
        EXPECT_EQ(aim.log, QStringList{(mode == 34 ? QStringLiteral("MoveTexture") : QStringLiteral("StretchTexture")) +
                                       QStringLiteral(" 0.5 0 -0.25")});
    }
}

TEST_F(AimByMouseTest, TheEditorKeepsTheCountersAndMovesTheGrid) {
    aim.editing = true;
    Modes().mode = 9;
    d.mx = 5;
    d.mz = 2;
    Dinput_MouseChange(d);
    // Unlike the swing mode, the editor leaves the counters as they are. The second call below
    // relies on this, as d.mz is still 2 there.
    EXPECT_EQ(d.mx, 5);
    // 2 * 0.05 * 5 = 0.5, added to both the grid depth and the wheel offset.
    EXPECT_FLOAT_EQ(Cameras().EditorGridDepth, 2 * 0.05f * 5);
    EXPECT_FLOAT_EQ(sc.WheelOffset, 2 * 0.05f * 5);
    // Dragging a ball sets the grid step first.
    aim.editing = false;
    Modes().mode = 115;
    Dinput_MouseChange(d);
    EXPECT_FLOAT_EQ(Grid().Minor, 0.1f);
    // The new step of 0.1 already counts in the same call: 0.5 + 2 * 0.1 * 5 = 1.5. With the old
    // step of 0.05 the depth would come to only 1.0.
    EXPECT_FLOAT_EQ(Cameras().EditorGridDepth, 0.5f + 2 * 0.1f * 5);
}

}  // namespace
