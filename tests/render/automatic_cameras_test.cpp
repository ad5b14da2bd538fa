// The automatic cue camera: which rule the moment picks, where each rule
// aims, when it lets the drawing rest, and the focus of the moving balls.
#include <gtest/gtest.h>

#include <QWidget>
#include <cmath>

#include "engine/cls_view.h"
#include "engine/view_set.h"
#include "foundation/clock.h"
#include "rules/shot_control_state.h"
#include "physics/physics_fixture.h"
#include "platform/system/clock.h"
#include "foundation/interaction_modes.h"
#include "render/automatic_cameras.h"

namespace {

// Replaces the real camera window with fixed answers and keeps the arguments of the last pull, so
// a test can tell both that the eye was pulled and with which distances.
class RecordingCameraWindow : public CameraWindow {
public:
    float HeadOffset() const override { return headOffset; }
    // The pose is ignored: the eye returned is pulledEye whatever the cue does, which lets a test
    // recognise it in AimCamPos.
    Vec3 PullCameraIn(const CuePose&, float back, float height) override {
        pulledBack = back;
        pulledHeight = height;
        return pulledEye;
    }

    float headOffset = 0;
    Vec3 pulledEye{5, 6, 0.6f};
    float pulledBack = 0, pulledHeight = 0;
};

constexpr float R = 0.03125f;

// Each test sets up the mode and the game's state, calls DirectCamera, which does one frame's
// step, and then reads the result from the view's camera, CamTarget, AimCamPos and the EnergySave
// flag.
class AutomaticCamerasTest : public ::testing::Test, protected PhysicsFixture {
protected:
    AutomaticCamerasTest() {
        platform::SetClock(&clock);
        pb.resize(400, 300);
        view.SetPB(&pb, nullptr);
        ResetCamera();
        ctx.referee.CurrentGame.GameType = kFullSnooker;
        ctx.referee.NumReds = 15;
        ctx.table.NumBalls = 22;
        // Parks the balls at rest in a row at x = 0.8, from y = -1.4 for ball 1 to 0.7 for ball
        // 22. Ball 1, the white, is then moved to (0, -1), where the tests expect it.
        for (int i = 1; i <= 22; ++i) Place(i, 0.8f, -1.5f + 0.1f * static_cast<float>(i));
        Place(1, 0, -1.0f);
        ctx.inPlay.TableFrame.FootPoint = {0, -1.8f, 0};
        ctx.inPlay.TableFrame.HeadPoint = {0, 1.8f, 0};
        ctx.table.BaulkPoint = {0, -1.1f, R};
        // Several rules glide towards AimCamPos and some overwrite it, so it gets a known value
        // before each test.
        AimCamPos = {0, -2.5f, 0.6f};
        ctx.modes.mode = kSwingCue;
    }
    // The clock is a member of this fixture, so it has to be withdrawn before the members are
    // destroyed; otherwise the pointer handed to SetClock would dangle.
    ~AutomaticCamerasTest() override { platform::SetClock(nullptr); }

    // The Cue Cam behind baulk, looking at the table's centre.
    void ResetCamera() {
        // Restores the field of view as well as eye and look-at, so every expected glide can be
        // reckoned from the same start.
        view.camera.Setup(kEye, kFocus, {0, 0, 1}, 0.05f, 100, kWideFov, 0.75f, 3);
    }

    // AtRest follows from the velocity, so a ball placed without one counts as resting. The pocket
    // and table flags are reset too; a caller that wants them otherwise must change them on the
    // returned ball afterwards.
    BallRecord& Place(int i, float x, float y, float vx = 0, float vy = 0) {
        BallRecord& b = ctx.table.Ball(i);
        b.Position = {x, y, R + 0.0001f};
        b.Velocity = {vx, vy, 0};
        b.OnTable = true;
        b.AtRest = vx == 0 && vy == 0;
        b.RestingInPocket = false;
        return b;
    }

    // Where one glide of p (eye) and f (look-at) towards eye and lookAt
    // leaves a camera that stood at kEye and kFocus.
    void ExpectGlide(const Vec3& eye, const Vec3& lookAt, float p, float f, const char* name) {
        // The expected eye covers the share p of the way from kEye. For ball in hand, y runs from
        // -3 towards -1.95 with p = 0.025, which gives -2.97375. This holds only for a single
        // DirectCamera call after ResetCamera.
        const Vec3 e = Vec3Lerp(kEye, eye, p);
        const Vec3 l = Vec3Lerp(kFocus, lookAt, f);
        const Vec3 got = view.camera.GetPosition();
        const Vec3 at = view.camera.GetFocus();
        EXPECT_NEAR(got.x, e.x, 1e-5) << name;
        EXPECT_NEAR(got.y, e.y, 1e-5) << name;
        EXPECT_NEAR(got.z, e.z, 1e-5) << name;
        EXPECT_NEAR(at.x, l.x, 1e-5) << name;
        EXPECT_NEAR(at.y, l.y, 1e-5) << name;
        EXPECT_NEAR(at.z, l.z, 1e-5) << name;
    }

    // Looks at eye and look-at only; a change of the field of view alone does not count as
    // movement.
    bool Moved() const {
        return !Vec3Equal(view.camera.GetPosition(), kEye) || !Vec3Equal(view.camera.GetFocus(), kFocus);
    }

    BallRecord& Ball(int i) { return ctx.table.Ball(i); }

    const Vec3 kEye{0, -3, 1};
    const Vec3 kFocus{0, 0, 0};

    // Time moves only when a test advances it, which makes limits such as the 2.5 seconds of
    // picking exact.
    platform::FixedClock clock{QDateTime(QDate(2026, 12, 14), QTime(10, 0, 0))};
    QWidget pb;
    ClsView view;
    RecordingCameraWindow window;
    // Built from window, so it must stay declared after it: members are constructed in order of
    // declaration and destroyed in reverse.
    AutomaticCameras cameras{window};
};

TEST_F(AutomaticCamerasTest, TheMomentPicksTheRuleOrLeavesTheCameraAlone) {
    struct Case {
        const char* name;
        int32_t mode;
        bool paused;
        bool onlineOpponentsTurn;
        int32_t game;
        bool breakshot;
        bool moves;
    };
    // A pause stops aiming, swinging, picking and the running shot, but not ball in hand in
    // snooker. The on-line opponent's turn stops picking but not ball in hand. In 9 Ball, ball in
    // hand moves the camera on the break only.
    const Case cases[] = {
        {"aiming", 2, false, false, kFullSnooker, false, true},
        {"aiming paused", 2, true, false, kFullSnooker, false, false},
        {"swinging paused", 4, true, false, kFullSnooker, false, false},
        {"picking, local", 1, false, false, kFullSnooker, false, true},
        {"picking, the opponent's on-line turn", 1, false, true, kFullSnooker, false, false},
        {"picking paused", 1, true, false, kFullSnooker, false, false},
        {"ball in hand, snooker, paused", 3, true, false, kFullSnooker, false, true},
        {"ball in hand, the opponent's on-line turn", 3, false, true, kPool, false, true},
        {"ball in hand, 9 Ball after the break", 3, false, false, kNineBall, false, false},
        {"ball in hand, 9 Ball on the break", 3, false, false, kNineBall, true, true},
        {"shot running", 22, false, false, kPool, false, true},
        {"shot running paused", 22, true, false, kPool, false, false},
        {"computer thinking", 33, false, false, kPool, false, true},
        {"waiting for the opponent", 110, false, false, kPool, false, false},
    };
    for (const Case& c : cases) {
        ResetCamera();
        ctx.modes.mode = c.mode;
        ctx.loop.PausedGame = c.paused;
        ctx.referee.CurrentGame.GameType = c.game;
        // The opponent's on-line turn takes both a nonzero OpponentIndex and a CurrentPlayer other
        // than IAmPlayer.
        ctx.referee.CurrentGame.OpponentIndex = c.onlineOpponentsTurn ? 7 : 0;
        ctx.referee.IAmPlayer = 1;
        ctx.referee.CurrentPlayer = c.onlineOpponentsTurn ? 2 : 1;
        ctx.referee.Breakshot = c.breakshot;
        // Starts the picking time afresh, or the rule could count as run out and leave the camera
        // still.
        ShotControl().SetPickingCueBallAt = SecondsSinceMidnight();
        ctx.cuePose.Tip = {0, -1.05f, R};
        ctx.cuePose.Butt = {0, -2.4f, 0.1f};
        ctx.cuePose.RefPoint = {0, -1.05f, R};
        cameras.CamTarget = {0, 1, 0};
        cameras.DirectCamera(view);
        EXPECT_EQ(Moved(), c.moves) << c.name;
    }
}

TEST_F(AutomaticCamerasTest, AimingFollowsTheCueAndTurnsCloseWhenTheButtIsHigh) {
    const Vec3 C = ctx.table.Ball(1).Position;
    struct Case {
        const char* name;
        int32_t game;
        Vec3 tip, butt;
        float headOffset;
        Vec3 eye;
        float fov, fade;
    };
    // Along the table, the cue's butt 1.4 m behind the tip: d = (0, -1, 0)
    // for a level cue, side = d x up = (-1, 0, 0).
    const Vec3 tip{0, -1.05f, R};
    // The eye stands 0.45 of the way from tip to butt: -1.05 - 0.45 * 1.4 = -1.68. Its height is
    // 2.3 times the cue's height there, for a level cue about 0.072, which the floor lifts to 0.15
    // or 0.25. The raised butt gives about 0.557, still below the 0.7 at which the close view
    // takes over.
    const Case cases[] = {
        {"level cue: floored at 0.15", kFullSnooker, tip, {0, -2.45f, R}, 0, {0, -1.68f, 0.15f}, kAimingFov, 1},
        {"level cue in Pool: floored at 0.25", kPool, tip, {0, -2.45f, R}, 0, {0, -1.68f, 0.25f}, kAimingFov, 1},
        {"level cue in 9 Ball", kNineBall, tip, {0, -2.45f, R}, 0, {0, -1.68f, 0.25f}, kAimingFov, 1},
        {"head offset 5 cm", kFullSnooker, tip, {0, -2.45f, R}, 0.05f, {-0.05f, -1.68f, 0.15f}, kAimingFov, 1},
        // Tip at ball height, butt at 0.5: 0.45 of the way is 0.2394, x 2.3.
        {"raised butt", kFullSnooker, tip, {0, -2.45f, 0.5f}, 0, {0, -1.68f, 2.3f * (R + 0.45f * (0.5f - R))},
         kAimingFov, 1},
    };
    for (const Case& c : cases) {
        ResetCamera();
        ctx.loop.EnergySave = false;
        window.headOffset = c.headOffset;
        ctx.referee.CurrentGame.GameType = c.game;
        ctx.cuePose.Tip = c.tip;
        ctx.cuePose.Butt = c.butt;
        // One millimetre off the line of the tip, so the aim must come from RefPoint: C - RefPoint
        // is (-0.001, 0.05, 0), and ten times that gives the target's offset of (-0.01, 0.5, 0).
        // Taken from the tip, x would stay 0.
        ctx.cuePose.RefPoint = {C.x + 0.001f, C.y - 0.05f, C.z};
        // Neither of the fades the rule sets, so finding 1 afterwards proves that it was written.
        ctx.cuePose.CueFade = 0.3f;
        cameras.DirectCamera(view);
        EXPECT_NEAR(AimCamPos.x, c.eye.x, 1e-5) << c.name;
        EXPECT_NEAR(AimCamPos.y, c.eye.y, 1e-5) << c.name;
        EXPECT_NEAR(AimCamPos.z, c.eye.z, 1e-5) << c.name;
        // Far ahead on the aiming line: C + 10 (C - RefPoint).
        const Vec3 L{C.x - 0.01f, C.y + 0.5f, C.z};
        EXPECT_NEAR(cameras.CamTarget.x, L.x, 1e-5) << c.name;
        EXPECT_NEAR(cameras.CamTarget.y, L.y, 1e-5) << c.name;
        ExpectGlide(c.eye, L, 0.1f, 0.1f, c.name);
        EXPECT_NEAR(view.camera.fov, kWideFov + (c.fov - kWideFov) * 0.1f, 1e-6) << c.name;
        EXPECT_EQ(ctx.cuePose.CueFade, c.fade) << c.name;
        EXPECT_FALSE(ctx.loop.EnergySave) << c.name;
    }

    // A cue raised so steeply that the eye would stand above 0.7 m: close
    // behind the ball at 0.7 m, 10 cm to the side, through a faded cue.
    ResetCamera();
    ctx.referee.CurrentGame.GameType = kFullSnooker;
    window.headOffset = 0;
    ctx.cuePose.Tip = tip;
    // At 0.45 of this cue the height is about 0.647, and 2.3 times that is about 1.49, well over
    // 0.7, so the close view applies.
    ctx.cuePose.Butt = {0, -1.35f, 1.4f};
    cameras.DirectCamera(view);
    // Here d is about (0, -0.214, 0.977) and side is (-1, 0, 0), so the close eye comes to about
    // (0.1, -1.064, 0.7). The look-at point lies beyond the ball and below the cloth, which tilts
    // the view down.
    const Vec3 d = Vec3Normalize(Vec3Sub(ctx.cuePose.Butt, tip));
    const Vec3 side = Vec3Normalize(Vec3Cross(d, {0, 0, 1}));
    Vec3 close = Vec3Add(C, Vec3Scale(d, 0.3f));
    close.z = 0.7f;
    close = Vec3Sub(close, Vec3Scale(side, 0.1f));
    const Vec3 ahead = Vec3Sub(C, Vec3Scale(d, 0.35f));
    EXPECT_NEAR(AimCamPos.x, close.x, 1e-5);
    EXPECT_NEAR(AimCamPos.y, close.y, 1e-5);
    EXPECT_EQ(AimCamPos.z, 0.7f);
    ExpectGlide(close, ahead, 0.1f, 0.1f, "close view");
    EXPECT_EQ(ctx.cuePose.CueFade, 0.6f);
    EXPECT_NEAR(view.camera.fov, kWideFov, 1e-6);  // pi/3 towards pi/3

    // Once the camera has arrived, the drawing may rest.
    for (int i = 0; i < 400 && !ctx.loop.EnergySave; ++i) cameras.DirectCamera(view);
    EXPECT_TRUE(ctx.loop.EnergySave);
    // The bound is a squared distance, so the eye must be within one millimetre. Each call covers
    // a tenth of what is left, which takes some 72 calls from kEye; the limit of 400 leaves ample
    // room.
    EXPECT_LT(Vec3DistSq(view.camera.GetPosition(), close), 1e-6f);
}

TEST_F(AutomaticCamerasTest, PickingTheCueBallGlidesForTwoAndAHalfSecondsThenRests) {
    ctx.modes.mode = 1;
    ShotControl().SetPickingCueBallAt = SecondsSinceMidnight();
    const Vec3 white = ctx.table.Ball(1).Position;
    const Vec3 L{white.x, white.y, 0.2f};

    // A red on: the eye glides to AimCamPos, the field of view stays.
    ctx.referee.Players[1].BallOn = kBallOnAnyRed;
    cameras.DirectCamera(view);
    ExpectGlide(AimCamPos, L, 0.04f, 0.04f, "red on");
    EXPECT_FLOAT_EQ(view.camera.fov, kWideFov);
    EXPECT_FALSE(ctx.loop.EnergySave);

    // The blue on (ball NumReds + 6): the eye 1.5 m beyond the white, away
    // from the blue, raised by 0.5.
    ResetCamera();
    // With 15 reds the blue is ball 21. It lies at the origin and the white at (0, -1), so the eye
    // belongs at y = -2.5. AimCamPos has the same x and y, and only the height, 0.531 against 0.6,
    // tells the two rules apart.
    ctx.referee.Players[1].BallOn = 21;
    Place(21, 0, 0);
    // Still 0.1 s short of the limit, so the camera must go on gliding.
    clock.Advance(2.4);
    cameras.DirectCamera(view);
    ExpectGlide({white.x, white.y - 1.5f, white.z + 0.5f}, L, 0.04f, 0.04f, "blue on");
    EXPECT_FALSE(ctx.loop.EnergySave);

    // The same in Pool: no colour on there.
    ResetCamera();
    // BallOn stays 21 and the ball stays where it is, so the game type alone switches the colour
    // rule off.
    ctx.referee.CurrentGame.GameType = kPool;
    cameras.DirectCamera(view);
    ExpectGlide(AimCamPos, L, 0.04f, 0.04f, "Pool");

    // 2.5 s on: the camera stays and the drawing rests.
    ResetCamera();
    // Brings the time to 2.5 s exactly: the limit itself already counts as over.
    clock.Advance(0.1);
    cameras.DirectCamera(view);
    EXPECT_FALSE(Moved());
    EXPECT_TRUE(ctx.loop.EnergySave);
}

TEST_F(AutomaticCamerasTest, BallInHandLooksUpTheTableFromBeyondTheBaulkCushion) {
    ctx.modes.mode = 3;
    // The eye is 0.15 beyond FootPoint, whose y is -1.8.
    const Vec3 eye{0, -1.95f, 0.6f};
    cameras.DirectCamera(view);
    ExpectGlide(eye, ctx.table.BaulkPoint, 0.025f, 0.025f, "ball in hand");
    EXPECT_FALSE(ctx.loop.EnergySave);

    // Within a millimetre of the target in both points: the drawing rests.
    view.camera.Setup({0, -1.95f, 0.6f + 0.02f}, {0, -1.1f, R + 0.02f}, {0, 0, 1}, 0.05f, 100, kWideFov, 0.75f,
                      3);
    cameras.DirectCamera(view);
    EXPECT_TRUE(ctx.loop.EnergySave);
}

TEST_F(AutomaticCamerasTest, TheRunningShotReAimsOnlyWhenTheActionLeavesTheMiddle) {
    ctx.modes.mode = 22;
    // A point no rule would produce, so finding it afterwards shows that the target was left
    // alone.
    const Vec3 before{9, 9, 9};
    struct Case {
        const char* name;
        Vec3 position;   // of the only moving ball, ball 2
        bool reAims;
    };
    const Case cases[] = {
        {"near the centre of the picture", {0.05f, 0.05f, R}, false},
        {"off to the side", {1.2f, 0.2f, R}, true},
        {"close to the camera, below the middle", {0, -2.0f, R}, true},
    };
    for (const Case& c : cases) {
        ResetCamera();
        cameras.CamTarget = before;
        // The small velocity makes ball 2 the only moving ball and thus the focus. Its position is
        // then overwritten because Place adds 0.0001 to the height, which would spoil the exact
        // comparison below.
        Place(2, c.position.x, c.position.y, 0.01f, 0.02f).Position = c.position;
        cameras.DirectCamera(view);
        const Vec3 expected = c.reAims ? c.position : before;
        EXPECT_TRUE(Vec3Equal(cameras.CamTarget, expected)) << c.name;
        ExpectGlide(AimCamPos, expected, 0.05f, 0.05f, c.name);
        // The moving balls narrow the view to pi/4.
        EXPECT_NEAR(view.camera.fov, kWideFov + (kFollowFov - kWideFov) * 0.05f, 1e-6) << c.name;
        // Back to its place in the parked row and at rest, so it no longer draws the focus.
        Place(2, 0.8f, -1.3f);
    }

    // The computer thinking: half the cue ball's starting position, as it
    // was always done; the picture's centre never leaves the middle.
    ResetCamera();
    ctx.modes.mode = 33;
    ctx.computer.ThinkStartWhite = {0.4f, -1.2f, R};
    cameras.DirectCamera(view);
    // The target is (0.2, -0.6, R / 2); the height is halved along with the rest. No ball moves,
    // so the field of view stays wide.
    EXPECT_TRUE(Vec3Equal(cameras.CamTarget, Vec3Scale(ctx.computer.ThinkStartWhite, 0.5f)));
    EXPECT_NEAR(view.camera.fov, kWideFov, 1e-6);
}

TEST_F(AutomaticCamerasTest, AfterTheStrikeTheEyeMovesBehindTheBallForALocalShooterOnly) {
    ctx.modes.mode = 22;
    struct Case {
        const char* name;
        double sinceStrike;
        bool onlineOpponentShot;
        bool pulled;
        bool cleared;
    };
    // The wait after the strike ends somewhere between 1 and 1.2 seconds. Once it is over,
    // LastShotTime is cleared for the on-line opponent's shot too, although the eye is not pulled
    // in then.
    const Case cases[] = {
        {"1 s after a local strike", 1.0, false, false, false},
        {"1.2 s after a local strike", 1.2, false, true, true},
        {"1.2 s after the on-line opponent's strike", 1.2, true, false, true},
    };
    for (const Case& c : cases) {
        const Vec3 eye{1, 2, 3};
        // Set again for each case, since a pull in the case before leaves pulledEye here.
        AimCamPos = eye;
        window.pulledBack = 0;
        ctx.referee.CurrentGame.OpponentIndex = c.onlineOpponentShot ? 7 : 0;
        ctx.referee.IAmPlayer = 1;
        ctx.referee.CurrentPlayer = c.onlineOpponentShot ? 2 : 1;
        ctx.referee.LastShotTime = HighResClock() - c.sinceStrike;
        cameras.DirectCamera(view);
        EXPECT_TRUE(Vec3Equal(AimCamPos, c.pulled ? window.pulledEye : eye)) << c.name;
        if (c.pulled) {
            EXPECT_EQ(window.pulledBack, 1.0f) << c.name;
            EXPECT_EQ(window.pulledHeight, 0.6f) << c.name;
        }
        EXPECT_EQ(ctx.referee.LastShotTime == 0, c.cleared) << c.name;
    }
}

TEST_F(AutomaticCamerasTest, TheFocusOfTheMovingBallsWeighsTheWhiteAtHalf) {
    struct Case {
        const char* name;
        Vec3 whiteVelocity, redVelocity;
        bool redOnTable;
        Vec3 focus;
        float fov;
    };
    // White at (0.25, -1, z), red (ball 2) at (0.75, 0.5, z).
    const float z = R + 0.0001f;
    // With equal speeds the weights are 1 for the white and 2 for the red: x = (0.25 + 2 * 0.75) /
    // 3 = 0.583 and y = (-1 + 2 * 0.5) / 3 = 0. A ball off the table has no weight, even if it
    // moves.
    const Case cases[] = {
        {"nothing moves", {}, {}, true, {7, 7, 7}, 1.0f},
        {"only the white", {0.013f, 0.007f, 0}, {}, true, {0.25f, -1.0f, z}, kFollowFov},
        // Equal speeds: the white weighs half, so a third of the way to it.
        {"white and red", {0.02f, 0, 0}, {0, 0.02f, 0}, true, {0.25f + 0.5f * 2 / 3, -1.0f + 1.5f * 2 / 3, z},
         kFollowFov},
        {"the red moves off the table", {}, {0.02f, 0, 0}, false, {7, 7, 7}, 1.0f},
    };
    for (const Case& c : cases) {
        for (int i = 2; i <= 22; ++i) Place(i, 0.8f, 1.0f);
        Place(1, 0.25f, -1.0f, c.whiteVelocity.x, c.whiteVelocity.y);
        Place(2, 0.75f, 0.5f, c.redVelocity.x, c.redVelocity.y).OnTable = c.redOnTable;
        // FindFocus must leave both arguments untouched when no ball counts, so they start with
        // values that no ball's position or field of view here would give.
        Vec3 focus{7, 7, 7};
        float fov = 1.0f;
        FindFocus(focus, fov);
        if (Vec3Equal(c.focus, Ball(1).Position)) {
            // A white moving alone must give its own position to the last bit; a rounding error
            // from weighting and dividing back would fail here.
            EXPECT_TRUE(Vec3Equal(focus, Ball(1).Position)) << c.name;  // exactly
        } else {
            EXPECT_NEAR(focus.x, c.focus.x, 1e-6) << c.name;
            EXPECT_NEAR(focus.y, c.focus.y, 1e-6) << c.name;
            EXPECT_NEAR(focus.z, c.focus.z, 1e-6) << c.name;
        }
        EXPECT_EQ(fov, c.fov) << c.name;
    }
}

TEST_F(AutomaticCamerasTest, TheReplayTracksAndChasesTheChosenBalls) {
    ctx.loop.ActionReplay = true;
    ctx.modes.mode = 22;
    ctx.cuePose.CueVelocity = {0, 0.5f, 0};
    struct Case {
        const char* name;
        int32_t track, chase;
        int16_t firstHit;
        Vec3 whiteVelocity, hitVelocity;
        bool hitInPocket;
        Vec3 lastFocus;
        Vec3 target, eye;
    };
    // White at (0, -1, z), ball 5 at (0.5, 0.5, z); the camera's focus is
    // the origin, its eye kEye; AimCamPos starts at A.
    const float z = R + 0.0001f;
    const Vec3 A{0, -2.5f, 0.6f};
    // For the white moving along +x the eye trails it by 1 and stands 0.3 higher; the object ball
    // is trailed by 0.4, or by 0.7 when both are chased. Behind a resting object ball the eye goes
    // 0.3 of the way back to the white: (0.5, 0.5) - 0.3 * (0.5, 1.5) = (0.35, 0.05). Tracking the
    // white from -1.01 to -1 leads by ten times 0.01, to -0.9. Without a chase AimCamPos takes the
    // camera's own eye, so the camera stands still.
    const Case cases[] = {
        {"fixed camera, fixed focus", 0, 0, 5, {}, {}, false, {}, kFocus, kEye},
        // Before any object ball was hit the focus stays: no lead either.
        {"track the object ball before a hit", 2, 0, 0, {}, {}, false, kFocus, kFocus, kEye},
        // The lead: ten times the focus's motion since the last frame.
        {"track the white", 1, 0, 5, {0, 0.01f, 0}, {}, false, {0, -1.01f, z}, {0, -1 + 0.1f, z}, kEye},
        {"track ahead of the object ball", 3, 0, 5, {}, {0.01f, 0, 0}, false, {0.55f, 0.5f, z},
         {0.55f, 0.5f, z}, kEye},
        {"chase the white", 0, 1, 5, {0.02f, 0, 0}, {}, false, {}, kFocus, {-1, -1, z + 0.3f}},
        {"chase the white before it moves along x", 0, 1, 5, {0, 0.02f, 0}, {}, false, {}, kFocus,
         {0, -2.0f, z + 0.3f}},
        {"chase a resting object ball", 0, 2, 5, {}, {}, false, {}, kFocus, {0.35f, 0.05f, z}},
        {"chase the moving object ball", 0, 2, 5, {}, {-0.01f, 0, 0}, false, {}, kFocus, {0.9f, 0.5f, z + 0.3f}},
        {"chase both, object ball moving", 0, 3, 5, {}, {0.01f, 0, 0}, false, {}, kFocus, {-0.2f, 0.5f, z + 0.3f}},
        {"chase both, all resting", 0, 3, 5, {}, {}, false, {}, kFocus, {0, -1.6f, z + 0.03f}},
        {"chase both, object ball potted", 0, 3, 5, {}, {0.01f, 0, 0}, true, {}, kFocus, A},
    };
    for (const Case& c : cases) {
        ResetCamera();
        AimCamPos = A;
        ctx.replay.ReplayTrack = c.track;
        ctx.replay.ReplayChase = c.chase;
        ctx.referee.FirstBallHit = c.firstHit;
        // The lead is measured from the focus of the frame before, so a value left by the previous
        // case would add a false lead.
        cameras.LastReplayFocus = c.lastFocus;
        cameras.CamTarget = kFocus;
        Place(1, 0, -1.0f, c.whiteVelocity.x, c.whiteVelocity.y);
        // The pocket flag has to be set after Place, which clears it.
        Place(5, 0.5f, 0.5f, c.hitVelocity.x, c.hitVelocity.y).RestingInPocket = c.hitInPocket;
        cameras.DirectCamera(view);
        EXPECT_NEAR(cameras.CamTarget.x, c.target.x, 1e-5) << c.name;
        EXPECT_NEAR(cameras.CamTarget.y, c.target.y, 1e-5) << c.name;
        EXPECT_NEAR(cameras.CamTarget.z, c.target.z, 1e-5) << c.name;
        EXPECT_NEAR(AimCamPos.x, c.eye.x, 1e-5) << c.name;
        EXPECT_NEAR(AimCamPos.y, c.eye.y, 1e-5) << c.name;
        EXPECT_NEAR(AimCamPos.z, c.eye.z, 1e-5) << c.name;
        // In a replay the look-at turns faster than the eye moves, 0.075 against 0.05 of the way
        // per frame. The targets used here are the ones just checked.
        ExpectGlide(AimCamPos, cameras.CamTarget, 0.05f, 0.075f, c.name);
    }

    // Paused with a ball still rolling: no replay rule, and paused, no other.
    ResetCamera();
    // ActionReplay is still on and the white would be chased; the pause alone must hold the
    // camera.
    ctx.loop.PausedGame = true;
    ctx.replay.ReplayChase = 1;
    Place(1, 0, -1.0f, 0.02f, 0);
    cameras.DirectCamera(view);
    EXPECT_FALSE(Moved());
}

}  // namespace
