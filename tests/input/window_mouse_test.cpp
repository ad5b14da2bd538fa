/*
 * Feeds presses, moves and releases to Form_MouseDown, Form_MouseMove, Form_MouseUp and
 * processleftmousedown in prepared game states and checks what they cause. The outcome is read
 * from several places: the calls recorded in order in aim.log, the message boxes in window.boxes,
 * the messages for the opponent in Queued(), the error text, and the fields of ctx and sc. What a
 * handler does depends mainly on Modes().mode, the camera type under the pointer, the pause flag
 * and whose turn it is, so the tests set these first. State carries over from one step to the next
 * within a test, which is why the table-driven loops clear the records they compare before calling
 * a handler.
 */
#include <gtest/gtest.h>

#include "foundation/log.h"
#include "input/window_mouse.h"
#include "aim_fixture.h"

namespace {

// The walled table with a frame along y: the baulk line at y -1.072, the D
// of radius 0.285 below it.
class WindowMouseTest : public AimFixture {
protected:
    // The state the tests start from: mode 1, player 1 at this machine, the white on its spot and
    // one other ball. The baulk point lies 0.74/3.66 of the frame's 3.6 m length up from the foot:
    // 3.6 * 0.74 / 3.66 = 0.728, and -1.8 + 0.728 = -1.072. Tests about the D depend on that
    // figure.
    WindowMouseTest() {
        // The error text is searched for substrings, so lines left by an earlier test could
        // satisfy a check or spoil one that expects none. The destructor resets it again for
        // whatever runs next.
        ResetLogForTests();
        TableFrame& frame = ctx.inPlay.TableFrame;
        frame.FootPoint = {0, -1.8f, 0};
        frame.HeadPoint = {0, 1.8f, 0};
        frame.TableAxis = {0, 1, 0};
        frame.SideAxis = {1, 0, 0};
        ctx.table.BaulkPoint = {0, -1.8f + 3.6f * 0.74f / 3.66f, 0};
        Place(1, 0, -0.5f);
        Place(2, 0.3f, 0.2f);
        ctx.referee.IAmPlayer = 1;
        Modes().mode = 1;
    }
    ~WindowMouseTest() { ResetLogForTests(); }

    // A non-zero opponent index is what puts the game on line here; the tables switch the same
    // field between 3 and 0. Without it the tests expect no queued messages.
    void OnLine() { ctx.referee.CurrentGame.OpponentIndex = 3; }
    // Matches by substring, so "PopMode 1" counts whatever its argument is.
    int Pops() const { return static_cast<int>(aim.log.filter(QStringLiteral("PopMode")).size()); }
};

// Calls the mode dispatch directly, without the checks Form_MouseDown makes first. A case expects
// some mix of recorded calls, a message box and an error line; empty fields mean that nothing of
// that kind may appear.
TEST_F(WindowMouseTest, APressActsByMode) {
    struct Case {
        const char* name;
        int32_t mode;
        int32_t camera;
        bool paused;
        QStringList log;
        QString box;
        QString logged;
    };
    // Doubles as the marker for handled modes: a case without a logged line fails if this suffix
    // turns up at all, while other log lines are let through.
    const QString unhandled = QStringLiteral(" in processleftmousedown");
    const Case cases[] = {
        {"swinging: spin", 2, 3, false, {"Setmode 111 0 1"}, {}, {}},
        {"ball in hand: the release places", 3, 3, false, {}, {}, {}},
        {"chalk spot: the input control swings", 4, 3, false, {}, {}, {}},
        {"a view moving", 20, 3, false, {}, {}, {}},
        {"editor picking", 9, 3, false, {"EditorToolPress 9 2"}, {}, {}},
        {"redefining pockets", 120, 3, false, {"EditorToolPress 120 2"}, {}, {}},
        {"running shot", 22, 3, false, {"Beep"}, {}, {}},
        {"running shot paused", 22, 3, true, {}, {}, "Unhandled mode:22" + unhandled},
        {"computer thinking", 33, 3, false, {"Beep"}, {}, {}},
        {"opponent playing, Cue Cam", 110, 3, false, {}, "Attention: It's not your go ! 680", {}},
        {"opponent playing, free view", 110, 1, false, {}, {}, {}},
        {"replay complete", 118, 1, false, {}, ": Replay complete - Press 'Esc' to return to the game  627", {}},
        {"spin", 111, 3, false, {}, {}, "Unhandled mode:111" + unhandled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetLogForTests();
        aim.log.clear();
        window.boxes.clear();
        Modes().mode = c.mode;
        aim.cameraType = c.camera;
        // Tells the two running-shot cases apart: in mode 22 a press beeps while the shot runs,
        // but falls through to the unhandled line once paused.
        Loop().PausedGame = c.paused;
        processleftmousedown(2);
        EXPECT_EQ(aim.log.join(QStringLiteral(", ")), c.log.join(QStringLiteral(", ")));
        // The box is flattened to "title: prompt buttons" for one comparison. The replay case has
        // an empty title, so its text starts with the colon, and its prompt ends in a space of its
        // own, hence the two before 627. With no box the string stays empty.
        QString box;
        if (!window.boxes.empty())
            box = window.boxes[0].title + QStringLiteral(": ") + window.boxes[0].prompt + QStringLiteral(" ") +
                  QString::number(window.boxes[0].buttons);
        EXPECT_EQ(box, c.box);
        if (c.logged.isEmpty()) {
            EXPECT_FALSE(ErrorFormText().contains(unhandled));
        } else {
            EXPECT_TRUE(ErrorFormText().contains(c.logged));
        }
    }
}

// The first press comes before any ball is selected and must leave the mode alone. Once ball 2 is
// selected, a press enters mode 115 and records where the drag began; the wheel offset is preset
// to 3 to show that a new drag starts from zero.
TEST_F(WindowMouseTest, MovingBallsPicksTheBallUnderThePointer) {
    Modes().mode = 117;
    processleftmousedown(0);
    EXPECT_TRUE(aim.log.isEmpty());

    sc.SelectedBall = 2;
    sc.WheelOffset = 3;
    processleftmousedown(0);
    EXPECT_EQ(aim.log, QStringList{QStringLiteral("Setmode 115 0 1")});
    EXPECT_TRUE(SameVec(sc.BallDragStart, Ball(2).Position));
    EXPECT_EQ(sc.WheelOffset, 0);
}

// Picking the ball rebuilds the whole cue pose from a viewpoint: the Cue Cam's position, or a
// point behind the ball where there is none. The selected ball stays 1 throughout, and the mode is
// put back to 1 for each case because the press itself changes it.
TEST_F(WindowMouseTest, PickingTheBallAimsTheCueFromTheCueCam) {
    ctx.physics.SelectedCueBall = 1;
    struct Case {
        const char* name;
        int32_t camera;
        bool cueCam, breakshot, onLine;
        Vec3 from;
        float draw;
        QStringList queued;
    };
    const Case cases[] = {
        {"in the Overhead view", 7, true, false, false, {0, -3, 1}, 0.5f, {}},
        {"on the break", 3, true, true, false, {0, -3, 1}, 0.75f, {}},
        // Then from the foot of the table: one metre back along its axis.
        {"without a Cue Cam", 7, false, false, false, {0, -1.5f, RestZ()}, 0.5f, {}},
        {"on line", 7, true, false, true, {0, -3, 1}, 0.5f, {"CUEBALL^1]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        aim.log.clear();
        link.sends.clear();
        aim.cameraType = c.camera;
        aim.hasCueCam = c.cueCam;
        aim.cueCam = c.from;
        Modes().mode = 1;
        ctx.referee.Breakshot = c.breakshot;
        ctx.referee.CurrentGame.OpponentIndex = c.onLine ? 3 : 0;
        // Yaw and spin start away from zero so that the checks below prove the press resets them.
        ctx.cuePose.Yaw = 1;
        ctx.cuePose.Spin = {0.01f, 0.01f};
        processleftmousedown(0);
        const Vec3 b = Ball(1).Position;
        // The expected direction is worked out separately: the unit vector from the viewpoint to
        // the ball has its z replaced by -0.075 and is normalized again, so the cue slopes gently
        // down however high the camera is. Without a Cue Cam, (0, 1, 0) becomes (0, 1, -0.075) and
        // then about (0, 0.997, -0.075).
        Vec3 a = Vec3Normalize(Vec3Sub(b, c.from));
        a.z = -0.075f;
        a = Vec3Normalize(a);
        const CuePose& cue = ctx.cuePose;
        // BaseDir points from the ball back towards the player, so it is the negated view
        // direction and its z is positive.
        EXPECT_NEAR(cue.BaseDir.x, -a.x, 1e-6);
        EXPECT_NEAR(cue.BaseDir.y, -a.y, 1e-6);
        EXPECT_NEAR(cue.BaseDir.z, -a.z, 1e-6);
        EXPECT_EQ(cue.Yaw, 0);
        EXPECT_EQ(cue.Draw, c.draw);
        EXPECT_EQ(cue.Spin.x, 0);
        // value(0) yields an empty string for an empty log, so a missing Setmode fails the
        // comparison instead of indexing past the end. Later entries are left unchecked.
        EXPECT_EQ(aim.log.value(0), QStringLiteral("Setmode 4 0 1"));
        // The aim the new pose sends on line may follow.
        EXPECT_EQ(Queued().filter(QStringLiteral("CUEBALL")), c.queued);
    }
}

// Three presses in mode 1: ignored in view 1, answered with a box after the game, and accepted out
// of turn.
TEST_F(WindowMouseTest, PickingDoesNothingInTheFreeViewOrAfterTheGame) {
    aim.cameraType = 1;
    processleftmousedown(0);
    EXPECT_TRUE(aim.log.isEmpty());

    aim.cameraType = 7;
    ctx.referee.gameover = true;
    processleftmousedown(0);
    EXPECT_TRUE(aim.log.isEmpty());
    // Fatal on purpose, since the next line indexes the first box.
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(window.boxes[0].title, QStringLiteral("Game Over"));

    // Out of turn on line the ball is still picked; a log line marks it.
    ctx.referee.gameover = false;
    OnLine();
    // IAmPlayer is 1 from the fixture, so this makes it the opponent's turn.
    ctx.referee.CurrentPlayer = 2;
    processleftmousedown(0);
    EXPECT_EQ(aim.log.value(0), QStringLiteral("Setmode 4 0 1"));
    EXPECT_TRUE(ErrorFormText().contains(QStringLiteral("Not your turn - but you can cue!")));
    // The whole queue is compared, not just the CUEBALL entries as in the Cue Cam test: updatecue
    // sends no aim while the player is not on turn.
    EXPECT_EQ(Queued(), QStringList{QStringLiteral("CUEBALL^1]")});
}

// Follows the checks Form_MouseDown makes before a press can reach the mode dispatch. The flags
// are put back by hand between steps, because one left set would stop the next press for the wrong
// reason.
TEST_F(WindowMouseTest, WhatEveryPressDoesFirst) {
    // The welcome question swallows any press and comes to the front.
    Modes().mode = 116;
    Form_MouseDown(2, 0, 10, 20);
    EXPECT_EQ(aim.log, QStringList{QStringLiteral("RaiseWelcomeBoxes")});
    // The position is recorded even though the question swallowed the press.
    EXPECT_EQ(sc.MouseDownPos.x, 10);

    // Before the graphics exist a press is only logged.
    aim.log.clear();
    Modes().mode = 2;
    aim.sceneAndEngine = false;
    Form_MouseDown(1, 0, 10, 20);
    EXPECT_TRUE(aim.log.isEmpty());
    EXPECT_TRUE(ErrorFormText().contains(QStringLiteral("User mouse click before graphics started")));
    aim.sceneAndEngine = true;

    // In the editor the undo snapshot comes first, even when a question
    // then takes the press.
    aim.log.clear();
    aim.editing = true;
    aim.yesNoBox = true;
    Modes().mode = 9;
    Form_MouseDown(1, 0, 10, 20);
    // The order matters: the snapshot precedes anything that could alter the table. No
    // "EditorToolPress" follows, although mode 9 would produce one, because the question took the
    // press.
    EXPECT_EQ(aim.log, (QStringList{"SaveUndo", "ViewPress 10 20", "FocusGame", "RaiseYesNoBox"}));
    aim.editing = false;
    aim.yesNoBox = false;

    // A press in a gap between views picks nothing up, whatever view the
    // pointer crossed last, and in every mode that takes presses on a view.
    for (const int32_t mode : {2, 3, 4, 9, 111}) {
        SCOPED_TRACE(mode);
        aim.log.clear();
        aim.inGap = true;
        Modes().mode = mode;
        // Cleared for each mode so that the check below shows this press did not set it.
        sc.LeftButtonDown = false;
        Form_MouseDown(1, 0, 10, 20);
        EXPECT_TRUE(aim.log.isEmpty()) << aim.log.join(QStringLiteral(", ")).toStdString();
        EXPECT_FALSE(sc.LeftButtonDown);
        EXPECT_EQ(Modes().mode, mode);
    }
    aim.inGap = false;
}

// The button argument is a set of bits: 1 left, 2 right, 4 middle, so 3 is left and right
// together. A plain left press gives "ViewPress", while 3 does not; 3 and 4 still act on the mode,
// and 2 alone shows the pointer instead. An open box holds the press back from the mode, whereas a
// notice lets it through.
TEST_F(WindowMouseTest, WhichPressesReachTheModes) {
    struct Case {
        const char* name;
        int16_t button;
        int32_t mode, camera;
        bool notice, box, paused;
        QStringList log;
    };
    const Case cases[] = {
        {"left", 1, 2, 3, false, false, false, {"ViewPress 5 6", "FocusGame", "UnloadNonCriticalStacked",
                                                 "Setmode 111 0 1"}},
        {"right", 2, 2, 3, false, false, false, {"FocusGame", "UnloadNonCriticalStacked", "ShowPointer"}},
        {"middle", 4, 2, 3, false, false, false, {"FocusGame", "UnloadNonCriticalStacked", "Setmode 111 0 1"}},
        {"left and right", 3, 2, 3, false, false, false, {"FocusGame", "UnloadNonCriticalStacked",
                                                           "Setmode 111 0 1"}},
        {"left in a running shot", 1, 22, 3, false, false, false, {"FocusGame", "UnloadNonCriticalStacked",
                                                                    "Beep"}},
        {"left in a paused shot", 1, 22, 3, false, false, true, {"ViewPress 5 6", "FocusGame",
                                                                  "UnloadNonCriticalStacked"}},
        {"a notice closes", 1, 2, 3, true, false, false, {"ViewPress 5 6", "FocusGame",
                                                           "UnloadNonCriticalStacked", "Setmode 111 0 1"}},
        {"a box stays", 1, 2, 3, false, true, false, {"ViewPress 5 6", "FocusGame", "UnloadNonCriticalStacked"}},
        {"the help view", 1, 2, 6, false, false, false, {"ViewPress 5 6", "EnableHelpFrame", "FocusGame",
                                                          "UnloadNonCriticalStacked", "Setmode 111 0 1"}},
        {"the chat view", 1, 2, 8, false, false, false, {"ViewPress 5 6", "FocusCompose"}},
        {"the chat view moving", 1, 20, 8, false, false, false, {"ViewPress 5 6", "UnloadNonCriticalStacked"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        aim.log.clear();
        Modes().mode = c.mode;
        aim.cameraType = c.camera;
        aim.noticeOpen = c.notice;
        aim.boxVisible = c.box;
        Loop().PausedGame = c.paused;
        // Every case gets the same totals, so the check after the loop holds whichever right press
        // stored them last.
        aim.totals = {7, 8, 9};
        sc.LeftButtonDown = sc.RightButtonDown = sc.ComposeHasFocus = false;
        Form_MouseDown(c.button, 0, 5, 6);
        EXPECT_EQ(aim.log.join(QStringLiteral(", ")), c.log.join(QStringLiteral(", ")));
        // In the chat view a press goes to the compose box, except in mode 20, where the view is
        // being moved. When it does go there, the left button is not marked as down, so no swing
        // or drag can start from it.
        const bool toChat = c.camera == 8 && c.mode != 20;
        EXPECT_EQ(sc.LeftButtonDown, (c.button & 1) != 0 && !toChat);
        EXPECT_EQ(sc.RightButtonDown, (c.button & 2) != 0);
        EXPECT_EQ(sc.ComposeHasFocus, toChat);
    }
    // The right press keeps the input control's totals for the slew.
    EXPECT_EQ(sc.Mouse.mx, 7);
    EXPECT_EQ(sc.Mouse.mz, 9);
}

// The cases build on each other. The first moves the white to (0.1, -1.2); the next two are
// refused and must leave it exactly there; the last moves it again. The height of the pointer's
// point is ignored: the white hangs 1 mm above resting height, at R + 0.001.
TEST_F(WindowMouseTest, TheWhiteInHandFollowsThePointerWhereItMayStand) {
    Modes().mode = 3;
    const float R = ctx.physics.BallRadius;
    struct Case {
        const char* name;
        Vec3 point;
        Vec3 white;
    };
    const Case cases[] = {
        {"in the D", {0.1f, -1.2f, 0.2f}, {0.1f, -1.2f, R + 0.001f}},
        {"in front of the baulk line", {0, -0.9f, 0}, {0.1f, -1.2f, R + 0.001f}},
        {"onto another ball", {0.05f, -1.15f, 0}, {0.1f, -1.2f, R + 0.001f}},
        {"elsewhere in the D", {-0.1f, -1.15f, 0}, {-0.1f, -1.15f, R + 0.001f}},
    };
    // Stands inside the D, so the third case is refused because of the ball and not the line:
    // (0.05, -1.15) is about 0.032 m from it, closer than two balls can lie.
    Place(3, 0.06f, -1.12f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sc.MousePoint = c.point;
        Form_MouseMove(0, 0, 1, 1);
        EXPECT_TRUE(SameVec(Ball(1).Position, c.white));
        EXPECT_TRUE(Ball(1).OnTable);
    }

    // The release places it and play goes on with picking the ball.
    aim.log.clear();
    Ball(1).Respot = true;
    OnLine();
    // Placing the white clears its respot flag, returns to mode 1, moves the aiming camera to the
    // Cue Cam and tells the opponent. The message is compared by its start and end only.
    Form_MouseUp(1, 0, 1, 1);
    EXPECT_EQ(aim.log, QStringList{QStringLiteral("Setmode 1 0 1")});
    EXPECT_FALSE(Ball(1).Respot);
    EXPECT_TRUE(SameVec(AimCamPos, aim.cueCam));
    ASSERT_EQ(Queued().size(), 1);
    EXPECT_TRUE(Queued()[0].startsWith(QStringLiteral("PB^1^")));
    EXPECT_TRUE(Queued()[0].endsWith(QStringLiteral("^1^0]")));

    // Where it may not stand, the release leaves it in hand.
    aim.log.clear();
    // Written straight into the ball, since a mouse move would have refused this point: y -0.9 is
    // beyond the baulk line at -1.072. The release therefore has to check the position for itself.
    Ball(1).Position = {0, -0.9f, R};
    Form_MouseUp(1, 0, 1, 1);
    EXPECT_TRUE(aim.log.isEmpty());
}

// A view move is passed on as the distance from where the button went down: (15 - 10, 7 - 10)
// gives "5 -3".
TEST_F(WindowMouseTest, MovementIsIgnoredWhileTheWindowIsBusy) {
    Modes().mode = 20;
    sc.MouseDownPos = {10, 10};
    Form_MouseMove(0, 0, 15, 7);
    EXPECT_EQ(aim.log, QStringList{QStringLiteral("MoveCurrentView 5 -3")});

    for (int i = 0; i < 3; ++i) {
        aim.log.clear();
        // Each pass turns on one obstacle and turns the other two off: a recent resize, then the
        // strip form, then missing graphics. A failure thus names the one that was not respected.
        Loop().ResizedAt = i == 0 ? 1 : 0;
        aim.stripForm = i == 1;
        aim.sceneAndEngine = i != 2;
        Form_MouseMove(0, 0, 20, 20);
        EXPECT_TRUE(aim.log.isEmpty()) << i;
    }
}

// The ray runs straight down through ball 3, so one move both selects it as the ball to strike and
// nominates it.
TEST_F(WindowMouseTest, PointingPicksTheBallToStrikeAndNominates) {
    Place(3, -0.3f, 0.2f).Value = 5;
    ctx.referee.Players[1].BallOn = 33;
    aim.cameraType = 7;
    aim.cameraPosition = {-0.3f, 0.2f, 3};
    sc.Mouse.ray = {{-0.3f, 0.2f, 1}, {-0.3f, 0.2f, -1}};
    Form_MouseMove(0, 0, 1, 1);
    EXPECT_EQ(ctx.physics.SelectedCueBall, 3);
    EXPECT_EQ(ctx.referee.NominatedBall, 3);

    // Over the chat pane the pointer does nothing in the playing modes.
    ctx.physics.SelectedCueBall = 1;
    // The ray still passes through ball 3, so the selection staying at 1 is due to the view alone.
    aim.cameraType = 8;
    Form_MouseMove(0, 0, 1, 1);
    EXPECT_EQ(ctx.physics.SelectedCueBall, 1);
}

// What a left release finishes depends on the mode: 20 and 21 end a view move, and 115 drops the
// dragged ball by going back one mode.
TEST_F(WindowMouseTest, AReleaseEndsViewMovesAndDrags) {
    struct Case {
        int32_t mode;
        QStringList log;
    };
    const Case cases[] = {
        {20, {"FinishViewMove"}},
        {21, {"FinishViewMove"}},
        {115, {"PopMode 1"}},
    };
    for (const Case& c : cases) {
        aim.log.clear();
        Modes().mode = c.mode;
        sc.SetPickingCueBallAt = 5;
        Form_MouseUp(1, 0, 1, 1);
        EXPECT_EQ(aim.log, c.log) << c.mode;
    }
    EXPECT_EQ(sc.SetPickingCueBallAt, 0);

    // While a box is open a release only sounds.
    aim.log.clear();
    // The mode is still 115 from the last case, so without the box this release would log "PopMode
    // 1".
    aim.boxVisible = true;
    Form_MouseUp(1, 0, 1, 1);
    EXPECT_TRUE(aim.log.isEmpty());
}

// Cancelling from a swing or from setting spin steps back two modes, but one while paused or when
// still picking the ball. With LegacySpin set, the same release opens spin mode 111 instead and
// cancels nothing. On line the opponent is also told to hide the guide lines.
TEST_F(WindowMouseTest, TheRightButtonCancelsTheAim) {
    struct Case {
        const char* name;
        int32_t mode;
        bool paused, legacy, onLine;
        int pops;
        QStringList queued;
    };
    const Case cases[] = {
        {"swinging", 2, false, false, false, 2, {}},
        {"setting spin", 111, false, false, false, 2, {}},
        {"paused", 2, true, false, false, 1, {}},
        {"on line", 2, false, false, true, 2, {"HIDETRAJS]"}},
        {"legacy spin", 2, false, true, false, 0, {}},
        {"picking the ball", 1, false, false, false, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        aim.log.clear();
        link.sends.clear();
        Modes().mode = c.mode;
        Loop().PausedGame = c.paused;
        sc.LegacySpin = c.legacy;
        ctx.referee.CurrentGame.OpponentIndex = c.onLine ? 3 : 0;
        Form_MouseUp(2, 0, 1, 1);
        EXPECT_EQ(Pops(), c.pops);
        EXPECT_EQ(Queued(), c.queued);
        EXPECT_EQ(aim.log.contains(QStringLiteral("Setmode 111 0 1")), c.legacy);
    }
}

// With a ball other than the white selected, a right release goes back to aiming the white rather
// than leaving the aim, so no mode is popped.
TEST_F(WindowMouseTest, CancellingAnotherBallsAimReturnsToTheWhite) {
    OnLine();
    ctx.physics.SelectedCueBall = 2;
    sc.WhitePoseSaved = true;
    sc.WhitePose = ctx.cuePose;
    // The saved values differ from the current pose so that restoring them shows. The reference
    // point and spin are saved separately and take precedence over those inside WhitePose, which
    // are still the copied ones.
    sc.WhitePose.Draw = 0.25f;
    sc.WhiteRefPoint = {0, -0.7f, 0.03f};
    sc.WhiteSpin = {0.002f, 0};
    Modes().mode = 2;
    Form_MouseUp(2, 0, 1, 1);
    EXPECT_EQ(ctx.physics.SelectedCueBall, 1);
    EXPECT_EQ(Pops(), 0);
    EXPECT_EQ(ctx.cuePose.Draw, 0.25f);
    EXPECT_TRUE(SameVec(ctx.cuePose.RefPoint, sc.WhiteRefPoint));
    EXPECT_EQ(ctx.cuePose.Spin.x, 0.002f);
    EXPECT_EQ(Queued(), QStringList{QStringLiteral("CUEBALL^1]")});
    EXPECT_TRUE(aim.log.contains(QStringLiteral("PullCameraIn 0.6 0.6")));
}

// The same release in the same mode is tried over two views; only the camera type changes, so it
// alone decides whether the view move is finished.
TEST_F(WindowMouseTest, OnTheOpponentsTurnOnlyTheChatTakesALeftRelease) {
    OnLine();
    ctx.referee.CurrentPlayer = 2;
    Modes().mode = 20;
    aim.cameraType = 3;
    Form_MouseUp(1, 0, 1, 1);
    EXPECT_TRUE(aim.log.isEmpty());
    aim.cameraType = 8;
    Form_MouseUp(1, 0, 1, 1);
    EXPECT_EQ(aim.log, QStringList{QStringLiteral("FinishViewMove")});
}

}  // namespace
