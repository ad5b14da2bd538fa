/*
 * Checks how SwingCue turns mouse movement into the cue's draw, yaw, pitch and reference point,
 * and how ApplySensitivity and RandomizePower shape the numbers. The swing tests aim the cue with
 * AimFrom, call SwingCue and read the shared pose back. The camera type picks the mapping: 3 moves
 * one control at a time, 7 splits the movement along and across the cue, and 1 ignores it. A swing
 * changes the pose it starts from, so tables of cases aim anew for each entry.
 */
#include <gtest/gtest.h>

#include "foundation/random.h"
#include "input/cue_swing.h"
#include "aim_fixture.h"

namespace {

constexpr float kPi = 3.14159265f;

class CueSwingTest : public AimFixture {
protected:
    CueSwingTest() { Place(1, 0, 0); }
    float R() const { return ctx.physics.BallRadius; }
    // unit(RefPoint - ball).
    Vec3 CueDirection() { return Vec3Normalize(Vec3Sub(ctx.cuePose.RefPoint, Ball(1).Position)); }
};

TEST_F(CueSwingTest, SensitivityCurveRewritesItsArgument) {
    float value = -20;
    // The setting is 50, and the two numbers differ by a factor of 0.51: 40.5584 * 0.51 = 20.6848.
    // The argument keeps the curve's value before that factor, the return value includes it.
    EXPECT_NEAR(ApplySensitivity(value, 5, 10), -20.6848f, 1e-4);
    EXPECT_NEAR(value, -40.5584f, 1e-4);
    // A setting of 0 still leaves a hundredth.
    ctx.settings[3].value = 0;
    float ten = 10;
    EXPECT_NEAR(ApplySensitivity(ten, 3, 10), 0.1f, 1e-6);
    float zero = 0;
    // Compared exactly, so that an idle axis adds no drift; a NaN would fail here as well.
    EXPECT_EQ(ApplySensitivity(zero, 4, 5), 0);
}

TEST_F(CueSwingTest, PowerPercentIsTheFlooredDrawBack) {
    struct Case {
        float draw;
        int percent;
    };
    for (const Case c : {Case{0, 0}, Case{0.5f, 50}, Case{0.75f, 75}, Case{1, 100}}) {
        AimFrom(Vec3{0, -1, 0}, c.draw);
        // The movement is zero, so the second argument has to be true for the pose to be worked
        // out at all.
        SwingCue(Vec3{}, true);
        EXPECT_EQ(ctx.shotRecord.PowerPercent, c.percent) << c.draw;
    }
}

TEST_F(CueSwingTest, YawTurnsAboutTheVerticalAndNegativePitchRaisesTheButt) {
    struct Case {
        float yaw, pitch;
        Vec3 v;
    };
    // A yaw of pi/2 takes (-1, 0, 0) to (0, -1, 0), counterclockwise from above. A pitch of -pi/6
    // shortens the level part to cos 30° = 0.866 and lifts the butt by sin 30° = 0.5, while a
    // pitch of 0.2 lowers it by sin 0.2 = 0.199.
    const Case cases[] = {
        {kPi / 2, 0, {0, -1, 0}},
        {0, -kPi / 6, {-0.8660254f, 0, 0.5f}},
        {0, 0.2f, {-0.9800666f, 0, -0.1986693f}},
    };
    for (const Case& c : cases) {
        AimFrom(Vec3{-1, 0, 0}, 0.5f);
        ctx.cuePose.Yaw = c.yaw;
        ctx.cuePose.Pitch = c.pitch;
        SwingCue(Vec3{}, true);
        const Vec3 ref = ctx.cuePose.RefPoint;
        const Vec3 ball = Ball(1).Position;
        // Dividing an offset by the reach gives a unit direction. The x and y checks use the full
        // reach even where the floor applies, so the floor may change z alone.
        const float reach = 0.5f * sc.FullDraw + R();
        EXPECT_NEAR((ref.x - ball.x) / reach, c.v.x, 1e-5) << c.yaw << " " << c.pitch;
        EXPECT_NEAR((ref.y - ball.y) / reach, c.v.y, 1e-5) << c.yaw << " " << c.pitch;
        // Never lower than 1.05 radii.
        EXPECT_NEAR(ref.z, std::max(ball.z + c.v.z * reach, 1.05f * R()), 1e-5);
    }
}

TEST_F(CueSwingTest, CueCamMovesOneControlAtATime) {
    struct Case {
        Vec3 delta;
        bool yaw, draw, pitch;
    };
    const Case cases[] = {
        {{0, 30, 0}, false, true, false},
        {{30, 0, 0}, true, false, false},
        {{20, 20, 0}, false, true, false},  // diagonal counts as power
        {{0, 0, 60}, false, false, true},   // the wheel alone still tilts
    };
    for (const Case& c : cases) {
        AimFrom(Vec3{0, -1, 0}, 0.5f);
        const CuePose before = ctx.cuePose;
        SwingCue(c.delta, false);
        EXPECT_EQ(ctx.cuePose.Yaw != before.Yaw, c.yaw) << c.delta.x << " " << c.delta.y;
        EXPECT_EQ(ctx.cuePose.Draw != before.Draw, c.draw) << c.delta.x << " " << c.delta.y;
        EXPECT_EQ(ctx.cuePose.Pitch != before.Pitch, c.pitch) << c.delta.z;
    }
    // Towards the user draws the cue back; to the right turns it clockwise.
    AimFrom(Vec3{0, -1, 0}, 0.5f);
    SwingCue(Vec3{0, 30, 0}, false);
    EXPECT_GT(ctx.cuePose.Draw, 0.5f);
    SwingCue(Vec3{30, 0, 0}, false);
    // The power movement left the yaw at 0, so the sign is enough: clockwise is negative.
    EXPECT_LT(ctx.cuePose.Yaw, 0);
    // No movement and no force: nothing at all.
    const Vec3 ref = ctx.cuePose.RefPoint;
    // A changed draw would shift the reference point if the pose were worked out again, so an
    // equal point shows that the call did nothing.
    ctx.cuePose.Draw = 0.9f;
    SwingCue(Vec3{}, false);
    EXPECT_TRUE(Vec3Equal(ctx.cuePose.RefPoint, ref));
}

TEST_F(CueSwingTest, PitchStaysWithinTheLimitsOfTheGame) {
    struct Case {
        int32_t gameType;
        float wheel;
        float pitch;
    };
    // The wheel values are far beyond the range, so the result is the limit itself: 60° raised for
    // game type 2, 72° for 4 and 5, and 0.2 radians lowered.
    const Case cases[] = {
        {2, 1e6f, -kPi / 3},
        {4, 1e6f, -kPi / 2.5f},
        {5, 1e6f, -kPi / 2.5f},
        {2, -1e6f, 0.2f},
    };
    for (const Case& c : cases) {
        ctx.referee.CurrentGame.GameType = c.gameType;
        AimFrom(Vec3{0, -1, 0}, 0.5f);
        SwingCue(Vec3{0, 0, c.wheel}, false);
        EXPECT_NEAR(ctx.cuePose.Pitch, c.pitch, 1e-6) << c.gameType << " " << c.wheel;
    }
}

TEST_F(CueSwingTest, OverheadSplitsTheMovementAlongAndAcrossTheCue) {
    aim.cameraType = 7;
    AimFrom(Vec3{0, -1, 0}, 0.5f);
    // Down the screen is -y in the world: along the cue, away from the ball.
    SwingCue(Vec3{0, 40, 0}, false);
    EXPECT_GT(ctx.cuePose.Draw, 0.5f);
    EXPECT_EQ(ctx.cuePose.Yaw, 0);
    const float draw = ctx.cuePose.Draw;
    SwingCue(Vec3{40, 0, 0}, false);
    EXPECT_NE(ctx.cuePose.Yaw, 0);
    EXPECT_EQ(ctx.cuePose.Draw, draw);

    // Pushed hard through the ball the cue swaps to its other side.
    AimFrom(Vec3{0, -1, 0}, 0.01f);
    // With a draw of 0.01 there is hardly any room before the ball. The overshoot becomes a half
    // turn of yaw and a positive draw on the +y side, not a negative draw.
    SwingCue(Vec3{0, -200, 0}, false);
    EXPECT_GT(ctx.cuePose.Draw, 0.1f);
    EXPECT_NEAR(ctx.cuePose.Yaw, kPi, 1e-6);
    EXPECT_GT(ctx.cuePose.RefPoint.y, Ball(1).Position.y);

    // Any other view leaves the cue alone.
    aim.cameraType = 1;
    AimFrom(Vec3{0, -1, 0}, 0.5f);
    SwingCue(Vec3{30, 30, 30}, false);
    EXPECT_EQ(ctx.cuePose.Draw, 0.5f);
    EXPECT_EQ(ctx.cuePose.Yaw, 0);
}

TEST_F(CueSwingTest, TheWhitesPoseIsKeptForACancel) {
    AimFrom(Vec3{0, -1, 0}, 0.5f);
    ctx.cuePose.Spin = {0.004f, 0};
    SwingCue(Vec3{0, 10, 0}, false);
    EXPECT_TRUE(sc.WhitePoseSaved);
    EXPECT_TRUE(Vec3Equal(sc.WhiteRefPoint, ctx.cuePose.RefPoint));
    EXPECT_EQ(sc.WhiteSpin.x, 0.004f);
    EXPECT_EQ(sc.WhitePose.Draw, ctx.cuePose.Draw);

    sc.WhitePoseSaved = false;
    Place(2, 0.3f, 0.3f);
    ctx.physics.SelectedCueBall = 2;
    AimFrom(Vec3{0, -1, 0}, 0.5f);
    // AimFrom measures from ball 1, so the point is moved next to ball 2, the cue ball now
    // selected.
    ctx.cuePose.RefPoint = Vec3Add(Ball(2).Position, Vec3{0, -0.09125f, 0});
    SwingCue(Vec3{0, 10, 0}, false);
    EXPECT_FALSE(sc.WhitePoseSaved);
}

TEST_F(CueSwingTest, TheBreaksPowerIsSpreadByThreePerCent) {
    // The fixed seed gives the same 200 values on each run.
    RandomSource source(42);
    SetRandomSource(&source);
    const float full = sc.FullDraw + R();
    float lowest = 2, highest = 0;
    for (int i = 0; i < 200; ++i) {
        AimFrom(Vec3{0, -1, 0}, 1);
        ctx.cuePose.RefPoint.z = Ball(1).Position.z;
        RandomizePower(0.03f);
        const float d = Vec3Dist(ctx.cuePose.RefPoint, Ball(1).Position) / full;
        lowest = std::min(lowest, d);
        highest = std::max(highest, d);
        // The spread goes into the reference point's distance; the draw itself keeps its value.
        EXPECT_EQ(ctx.cuePose.Draw, 1);
        EXPECT_NEAR(ctx.cuePose.RefPoint.x, 0, 1e-6);
    }
    // The source is a local object, so it is taken out before it goes out of scope.
    SetRandomSource(nullptr);
    EXPECT_GE(lowest, 0.97f - 1e-6f);
    EXPECT_LE(highest, 1.03f + 1e-6f);
    // Without the two checks on how far the spread reaches, a function that changed nothing would
    // pass.
    EXPECT_LT(lowest, 0.98f);
    EXPECT_GT(highest, 1.02f);
}

}  // namespace
