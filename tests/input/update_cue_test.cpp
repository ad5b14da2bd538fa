#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "input/place_chalk_spot.h"
#include "rules/update_cue.h"
#include "physics/guide_state.h"
#include "physics/physics_world.h"
#include "aim_fixture.h"

namespace {

class UpdateCueTest : public AimFixture {
protected:
    float R() const { return ctx.physics.BallRadius; }

    // Whether the cue's underside, lifted by h, crosses the table: the cast
    // from the chalk spot to the butt of the cue before it was lifted.
    bool UndersideCrosses(const Vec3& spot, const Vec3& butt, float h) {
        Vec3 s = spot, e = butt;
        s.z = s.z + h - ctx.cuePose.TipRadius;
        e.z = e.z + h - ctx.cuePose.ButtRadius;
        ctx.simulation.EarliestFraction = 1;
        return ctx.inPlay.Zone->CastSegment(Live(), MakeSegment(s, e), 1) < 1;
    }

    // How far the cue overlaps ball i (positive: it does), the cue's radius
    // growing from tip to butt.
    float Overlap(int i, const Vec3& tip, const Vec3& butt) {
        const CuePose& cue = ctx.cuePose;
        const Vec3 p = ClosestPointOnLine(MakeSegment(tip, butt), Ball(i).Position);
        const float t = Vec3Dist(tip, p) / cue.CueLength;
        const float r = cue.TipRadius + (cue.ButtRadius - cue.TipRadius) * t;
        return r + R() - Vec3Dist(p, Ball(i).Position);
    }
};

TEST_F(UpdateCueTest, TheCueRisesInMillimetresOverTheCushionBehindTheChalkSpot) {
    // Ball 1 cm from the bottom cushion, the cue drawn back over it: the tip
    // stands beyond the cushion, the chalk spot in front of it.
    Place(1, 0, -kHalfLength + R() + 0.01f);
    AimFrom(Vec3{0, -1, 0}, 1);
    // Where the aim line meets the ball before any lift.
    Vec3 spot;
    ASSERT_TRUE(SphereProbe(Ball(1).Position, R(), MakeSegment(ctx.cuePose.RefPoint, Ball(1).Position), spot));
    const Vec3 lift = updatecue(Live(), true);
    const CuePose& cue = ctx.cuePose;
    ASSERT_LT(cue.Tip.y, -kHalfLength);
    ASSERT_GT(spot.y, -kHalfLength);

    ASSERT_GT(lift.z, 0);
    EXPECT_EQ(lift.x, 0);
    EXPECT_EQ(lift.y, 0);
    const float steps = lift.z / 0.001f;
    EXPECT_NEAR(steps, std::round(steps), 1e-3);
    const Vec3 butt0 = Vec3Sub(cue.Butt, lift);
    EXPECT_FALSE(UndersideCrosses(spot, butt0, lift.z));
    EXPECT_TRUE(UndersideCrosses(spot, butt0, lift.z - 0.001f));
    // Over the middle of the table nothing lifts the cue.
    Place(1, 0, 0);
    AimFrom(Vec3{0, -1, 0}, 0.5f);
    EXPECT_EQ(updatecue(Live(), true).z, 0);
}

TEST_F(UpdateCueTest, BallsUnderTheCueLiftItIn1Point1MillimetreStepsClearOfEveryOne) {
    // One ball beside the line, so that only the cue's edge rests on it (the
    // other far off the line); then two under the cue, either needing the
    // larger lift, in either index order: the lift is a whole number of
    // steps, clears every ball, and one step less touches one.
    struct Layout {
        Vec2 two, three;
    };
    const Layout layouts[] = {
        {{0.035f, -0.6f}, {0.4f, 0.5f}},
        {{0.035f, -0.6f}, {-0.04f, -0.75f}},
        {{-0.04f, -0.75f}, {0.035f, -0.6f}},
        {{0.038f, -0.62f}, {-0.036f, -0.66f}},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(testing::Message() << l.two.x << " " << l.two.y << " / " << l.three.x << " " << l.three.y);
        Place(1, 0, 0);
        Place(2, l.two.x, l.two.y);
        Place(3, l.three.x, l.three.y);
        AimFrom(Vec3{0, -1, 0}, 0.5f);
        const Vec3 lift = updatecue(Live(), true);
        const CuePose& cue = ctx.cuePose;
        ASSERT_GT(lift.z, 0);
        const float steps = lift.z / 0.0011f;
        EXPECT_NEAR(steps, std::round(steps), 1e-3);
        EXPECT_LE(Overlap(2, cue.Tip, cue.Butt), 0);
        EXPECT_LE(Overlap(3, cue.Tip, cue.Butt), 0);
        const Vec3 down{0, 0, -0.0011f};
        const Vec3 tip = Vec3Add(cue.Tip, down), butt = Vec3Add(cue.Butt, down);
        EXPECT_GT(std::max(Overlap(2, tip, butt), Overlap(3, tip, butt)), 0);
    }
    // The struck ball itself never lifts the cue, nor a ball beside the line.
    Place(2, 0.2f, -0.6f);
    Place(3, 0.4f, 0.5f);
    EXPECT_EQ(updatecue(Live(), true).z, 0);
}

// Where lifting the cue over an obstacle would take its tip over the ball (a
// level cue over a ball right under it, near the tip or near the butt), the
// cue tilts about the chalk spot instead: no lift, the tip below the top of
// the ball, the obstacle cleared, and RefPoint moved onto the tilted line so
// that the stroke (from RefPoint to the ball) carries the tip into the ball.
TEST_F(UpdateCueTest, AnObstacleTooHighTiltsTheCueSoThatItStillMeetsTheBall) {
    for (float behind : {0.3f, 0.9f}) {
        SCOPED_TRACE(behind);
        Place(1, 0, 0);
        Place(2, 0, -behind);
        AimFrom(Vec3{0, -1, 0}, 0.5f);
        const Vec3 lift = updatecue(Live(), true);
        const CuePose& cue = ctx.cuePose;
        const Vec3 B = Ball(1).Position;
        EXPECT_EQ(lift.z, 0);
        EXPECT_TRUE(ctx.shotRecord.CueMeetsBall);
        EXPECT_LT(cue.Tip.z, B.z + R());
        EXPECT_GT(cue.Butt.z, cue.Tip.z + 0.01f);
        EXPECT_LE(Overlap(2, cue.Tip, cue.Butt), 0);
        // The stroke's line and the cue's own agree, and the tip travelling
        // that way meets the ball.
        const Vec3 stroke = Vec3Normalize(Vec3Sub(B, cue.RefPoint));
        const Vec3 axis = Vec3Normalize(Vec3Sub(cue.Tip, cue.Butt));
        EXPECT_GT(Vec3Dot(stroke, axis), 0.9999f);
        Vec3 hit;
        EXPECT_TRUE(SphereProbe(B, R(), MakeSegment(cue.Tip, Vec3Add(cue.Tip, stroke)), hit));
        EXPECT_LT(Vec3Dist(hit, ctx.shotRecord.ChalkSpot), 0.002f);
        // The tilt is the first that clears the obstacle: the cue turned
        // back about the chalk spot by one 4 mm rise of its butt (measured
        // above where the level cue's butt lay) still rests on it.
        const Vec3 spot = ctx.shotRecord.ChalkSpot;
        const float draw = sc.DrawFraction * sc.FullDraw;
        const float across = draw + cue.CueLength;
        const float rise = -axis.z * across / axis.y;
        ASSERT_GT(rise, 0.003f);
        const Vec3 back = Vec3Normalize(Vec3{0, across, -(rise - 0.004f)});
        const Vec3 tip = Vec3Sub(spot, Vec3Scale(back, draw));
        EXPECT_GT(Overlap(2, tip, Vec3Sub(tip, Vec3Scale(back, cue.CueLength))), 0);
    }
}

TEST_F(UpdateCueTest, TheCueMeetsTheBallOnlyWithinNineTenthsOfItsRadius) {
    Place(1, 0, 0);
    struct Case {
        float offset;  // sideways, in radii
        bool meets;
        bool cueable;  // the cue points at the ball within about 41 degrees
    };
    for (const Case c : {Case{0, true, true}, Case{0.5f, true, true}, Case{0.85f, true, false},
                         Case{0.95f, false, false}}) {
        AimFrom(Vec3{0, -1, 0}, 0.5f);
        ctx.cuePose.Spin = {c.offset * R(), 0};
        updatecue(Live(), true);
        EXPECT_EQ(ctx.shotRecord.CueMeetsBall, c.meets) << c.offset;
        // The chalk spot stays on the ball's surface either way.
        EXPECT_NEAR(Vec3Dist(ctx.shotRecord.ChalkSpot, Ball(1).Position), R(), 1e-5) << c.offset;
        EXPECT_EQ(ctx.shotRecord.Cueable, c.cueable) << c.offset;
    }
    // Not drawn back: the cue cannot meet the ball.
    AimFrom(Vec3{0, -1, 0}, 0);
    updatecue(Live(), true);
    EXPECT_EQ(sc.DrawDistance, 0);
    EXPECT_FALSE(ctx.shotRecord.CueMeetsBall);
}

TEST_F(UpdateCueTest, SpinReadBackFromTheChalkSpotKeepsItsSide) {
    // Cued along +y: the side axis, d x (0, 0, 1), is +x.
    Place(1, 0, 0);
    struct Case {
        const char* name;
        Vec2 spin;       // in radii: along the side axis, below the centre
        float pitch;     // the butt raised
        Vec3 spotSide;   // where the chalk spot lies from the centre, sideways and up
    };
    const Case cases[] = {
        {"side", {0.5f, 0}, 0, {1, 0, 0}},
        {"the other side", {-0.5f, 0}, 0, {-1, 0, 0}},
        {"screw", {0, 0.4f}, 0, {0, 0, -1}},
        {"top and the other side, butt raised", {-0.3f, -0.3f}, -0.5f, {-1, 0, 1}},
        {"side and screw at the limit", {0.8f * 0.6f, 0.8f * 0.8f}, -0.2f, {1, 0, -1}},
    };
    for (const Case& c : cases) {
        AimFrom(Vec3{0, -1, 0}, 0.5f);
        CuePose& cue = ctx.cuePose;
        if (c.pitch != 0) {
            // The reference point lifted as the swing tilts it.
            const Vec3 base{0, -std::cos(c.pitch), -std::sin(c.pitch)};
            cue.RefPoint = Vec3Add(Ball(1).Position, Vec3Scale(base, 0.5f * sc.FullDraw + R()));
        }
        const Vec2 spin{c.spin.x * R(), c.spin.y * R()};
        cue.Spin = spin;
        updatecue(Live(), true);
        ASSERT_TRUE(ctx.shotRecord.CueMeetsBall) << c.name;
        const Vec3 off = Vec3Sub(ctx.shotRecord.ChalkSpot, Ball(1).Position);
        if (c.spotSide.x != 0) EXPECT_GT(off.x * c.spotSide.x, 0.2f * R()) << c.name;
        if (c.spotSide.z != 0) EXPECT_GT(off.z * c.spotSide.z, 0.1f * R()) << c.name;
        SetSpinFromChalkSpot(Live());
        // Back to the spin with its side kept, within the lean of the frame
        // towards the butt (2 % of the spin).
        const float lean = 0.02f * Vec2Length(spin) + 1e-6f;
        EXPECT_NEAR(cue.Spin.x, spin.x, lean) << c.name;
        EXPECT_NEAR(cue.Spin.y, spin.y, lean) << c.name;
    }
}

TEST_F(UpdateCueTest, SpinIsClampedToEightTenthsOfTheRadius) {
    struct Case {
        Vec2 spin, clamped;
    };
    const float r = R();
    const Case cases[] = {
        {{0.85f * r * 0.6f, 0.85f * r * 0.8f}, {0.8f * r * 0.6f, 0.8f * r * 0.8f}},
        {{-0.85f * r, 0}, {-0.8f * r, 0}},
        {{0.5f * r, 0.1f * r}, {0.5f * r, 0.1f * r}},
    };
    for (const Case& c : cases) {
        ctx.cuePose.Spin = c.spin;
        ClampChalkSpot();
        EXPECT_NEAR(ctx.cuePose.Spin.x, c.clamped.x, 1e-7) << c.spin.x;
        EXPECT_NEAR(ctx.cuePose.Spin.y, c.clamped.y, 1e-7) << c.spin.y;
    }
}

TEST_F(UpdateCueTest, TheChalkSpotGoesOnTheNearestBallUnderThePointer) {
    Place(1, 0, 0);
    Place(2, 0.5f, 0.5f);
    Place(3, 0.5f, 0.5f);  // the same place: the earlier ball keeps it
    Place(4, 0.5f, 0.9f);  // behind ball 2 on the ray
    Place(5, 0.5f, 0.2f);  // in front, but off the table
    Ball(5).OnTable = false;
    aim.cameraPosition = {0.5f, -0.5f, RestZ()};
    sc.Mouse.ray = MakeSegment(aim.cameraPosition, Vec3{0.5f, 2, RestZ()});

    EXPECT_EQ(PlaceChalkSpot(false, true), 2);
    const Vec3 hit{0.5f, 0.5f - R(), RestZ()};
    EXPECT_NEAR(Vec3Dist(ctx.shotRecord.ChalkSpot, hit), 0, 1e-5);
    // The normal points to the ball to be struck as it stood: ball 1.
    const Vec3 normal = Vec3Normalize(Vec3Sub(Ball(1).Position, ctx.shotRecord.ChalkSpot));
    EXPECT_NEAR(Vec3Dist(ctx.shotRecord.ChalkNormal, normal), 0, 1e-6);

    // Facing the camera from above: the point of the ball towards it.
    aim.cameraPosition = {0.5f, -0.5f, 1};
    EXPECT_EQ(PlaceChalkSpot(true, true), 2);
    const Vec3 facing = Vec3Add(Ball(2).Position,
                                Vec3Scale(Vec3Normalize(Vec3Sub(aim.cameraPosition, Ball(2).Position)), R()));
    EXPECT_NEAR(Vec3Dist(ctx.shotRecord.ChalkSpot, facing), 0, 1e-6);

    // Without SetSpot the spot stays; without a view or a ball, 0.
    const Vec3 kept = ctx.shotRecord.ChalkSpot;
    EXPECT_EQ(PlaceChalkSpot(false, false), 2);
    EXPECT_TRUE(Vec3Equal(ctx.shotRecord.ChalkSpot, kept));
    sc.Mouse.ray = MakeSegment(Vec3{-0.5f, -0.5f, 1}, Vec3{-0.5f, 2, 1});
    EXPECT_EQ(PlaceChalkSpot(false, true), 0);
    aim.currentView = false;
    sc.Mouse.ray = MakeSegment(aim.cameraPosition, Vec3{0.5f, 2, RestZ()});
    EXPECT_EQ(PlaceChalkSpot(false, true), 0);
}

TEST_F(UpdateCueTest, ThePointBesideTheButtTakesTheSideOfThePlayersFlag) {
    struct Case {
        int32_t gameType;
        bool flag;
        float ballX;
        float sideSign;  // 0: not computed
        bool clear;
    };
    const Case cases[] = {
        {2, false, 0, 1, true},
        {2, true, 0, -1, true},
        {2, false, 0.75f, 1, false},  // 0.3 m beside lies beyond the right cushion
        {4, false, 0, 0, false},
        {5, true, 0, 0, false},
    };
    for (const Case& c : cases) {
        ctx.referee.CurrentGame.GameType = c.gameType;
        ctx.referee.Players[1].Handicap = c.flag;
        sc.CueSidePoint = {9, 9, 9};
        sc.CueSideClear = false;
        Place(1, c.ballX, 0);
        AimFrom(Vec3{0, -1, 0}, 0.5f);
        updatecue(Live(), true);
        if (c.sideSign == 0) {
            EXPECT_TRUE(Vec3Equal(sc.CueSidePoint, Vec3{9, 9, 9})) << c.gameType;
            continue;
        }
        const CuePose& cue = ctx.cuePose;
        const Vec3 at = Vec3Lerp(cue.Tip, cue.Butt, 0.75f);
        EXPECT_NEAR(sc.CueSidePoint.x - at.x, 0.3f * c.sideSign, 1e-4) << c.gameType << c.flag;
        EXPECT_NEAR(sc.CueSidePoint.y, at.y, 1e-4);
        EXPECT_EQ(sc.CueSidePoint.z, R());
        EXPECT_EQ(sc.CueSideClear, c.clear) << c.ballX;
    }
}

TEST_F(UpdateCueTest, GuidesShowOnlyForAVisibleCueMeetingTheBall) {
    Place(1, 0, 0);
    Place(2, 0, 0.8f);
    AimFrom(Vec3{0, -1, 0}, 0.5f);
    updatecue(Live(), true);
    EXPECT_TRUE(ctx.guides.Guides[1].Visible);
    EXPECT_GT(ctx.guides.Guides[1].Length, 0.5f);  // the straight guide was made
    EXPECT_EQ(ctx.guides.GuideHitBall, 2);

    ctx.cuePose.CueVisible = false;
    updatecue(Live(), true);
    EXPECT_FALSE(ctx.guides.Guides[1].Visible);
    EXPECT_FALSE(ctx.guides.Guides[2].Visible);
}

TEST_F(UpdateCueTest, TheAimGoesToTheOpponentAtMostEveryTenthOfASecond) {
    ctx.referee.CurrentGame.OpponentIndex = 3;
    ctx.referee.IAmPlayer = 1;
    Place(1, 0, 0);
    AimFrom(Vec3{0, -1, 0}, 0.5f);
    ctx.cuePose.Spin = {0.0012345678f, 0};
    updatecue(Live(), true);
    ASSERT_EQ(Queued().size(), 2);
    EXPECT_TRUE(Queued()[0].startsWith(QStringLiteral("SPIN^")));
    EXPECT_TRUE(Queued()[1].startsWith(QStringLiteral("PP^")));
    // The sender's own values are cut to what the text carries.
    const QString spinText = Queued()[0].mid(5).chopped(1);
    const Vec2 spin = Vec2FromText(spinText);
    EXPECT_EQ(ctx.cuePose.Spin.x, spin.x);
    const Vec3 ref = Vec3FromText(Queued()[1].mid(3).chopped(1));
    EXPECT_TRUE(Vec3Equal(ctx.cuePose.RefPoint, ref));

    // A change within 0.1 s is not sent, nor when the aim is unchanged later.
    clock.Advance(0.05);
    ctx.cuePose.Spin.x = 0.002f;
    updatecue(Live(), true);
    EXPECT_EQ(Queued().size(), 2);
    clock.Advance(0.2);
    updatecue(Live(), true);
    EXPECT_EQ(Queued().size(), 2);
    clock.Advance(0.2);
    ctx.cuePose.RefPoint.x = 0.01f;
    updatecue(Live(), true);
    ASSERT_EQ(Queued().size(), 3);
    EXPECT_TRUE(Queued()[2].startsWith(QStringLiteral("PP^")));

    // Over midnight the messages go on: the throttle runs on the counter.
    clock.SetNow(QDateTime(QDate(2026, 12, 14), QTime(23, 59, 59, 950)));
    clock.Advance(0.2);
    ctx.cuePose.Spin.x = -0.002f;
    updatecue(Live(), true);
    ASSERT_EQ(Queued().size(), 4);

    // Not on turn: nothing.
    ctx.referee.CurrentPlayer = 2;
    clock.Advance(1);
    ctx.cuePose.Spin.x = 0.003f;
    updatecue(Live(), true);
    EXPECT_EQ(Queued().size(), 4);
}

}  // namespace
