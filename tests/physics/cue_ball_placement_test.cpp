#include <gtest/gtest.h>

#include "physics/shot_record.h"
#include "physics/cue_ball_placement.h"
#include "physics/referee_link.h"
#include "physics/physics_world.h"
#include "tick_fixture.h"

namespace {

// Refuses every position (the computer's line test or the placement rule).
class RefusingOpponent : public OpponentLink {
public:
    bool InComputerGo() const override { return false; }
    bool BallInHandLineTest() override { return true; }
    int16_t packDevelopment() const override { return 0; }
};

class CueBallPlacementTest : public ::testing::Test, protected TickFixture {
protected:
    CueBallPlacementTest() {
        ctx.inPlay.TableFrame.TableAxis = {0, 1, 0};
        ctx.inPlay.TableFrame.SideAxis = {1, 0, 0};
        ctx.table.BaulkPoint = {0, -1.0f, 0};
        ctx.table.DRadius = 0.29f;
        // The search is under test: the referee's stand-in allows every spot.
        InstallShotReferee(nullptr);
    }
    float R() const { return ctx.physics.BallRadius; }
    // Ball 1 inside the D, behind the baulk line, touching nothing.
    void ExpectPlacedInTheD() {
        const Vec3 p = Ball(1).Position;
        EXPECT_LE(Vec3Dist(MakeVec3(p.x, p.y, 0), ctx.table.BaulkPoint), ctx.table.DRadius);
        EXPECT_LT(p.y, ctx.table.BaulkPoint.y);
        EXPECT_FALSE(CueBallOverlaps());
    }
};

TEST_F(CueBallPlacementTest, AnEmptyDTakesTheWhiteToItsStartingSpot) {
    Place(1, 0.5f, 0.5f);
    PlaceCueBallInD(false);
    EXPECT_FLOAT_EQ(Ball(1).Position.x, 0.29f * 0.9f);
    EXPECT_FLOAT_EQ(Ball(1).Position.y, -1.0f - R());
    EXPECT_FLOAT_EQ(Ball(1).Position.z, R() * 1.0001f);
}

TEST_F(CueBallPlacementTest, AnOccupiedSpotMovesTheWhiteARadiusAtATime) {
    Place(1, 0.5f, 0.5f);
    Place(2, 0.29f * 0.9f - 0.01f, -1.0f - R());
    PlaceCueBallInD(false);
    // Three radii from the ball it must clear: the start, then 1, 2, 3 radii.
    EXPECT_FLOAT_EQ(Ball(1).Position.x, 0.29f * 0.9f - 3 * R());
    ExpectPlacedInTheD();
}

TEST_F(CueBallPlacementTest, WhenEveryStepIsTakenTheWhiteStillEndsFreeInTheD) {
    Place(1, 0.5f, 0.5f);
    // A row of balls along the steps' line, and a line test refusing all.
    for (int i = 2; i <= 12; ++i) Place(i, 0.29f - (i - 2) * 2.05f * R(), -1.0f - R());
    RefusingOpponent opponent;
    InstallShotOpponent(&opponent);
    PlaceCueBallInD(true);
    InstallShotOpponent(nullptr);
    ExpectPlacedInTheD();
}

TEST_F(CueBallPlacementTest, NearPocketAndCueableAreDecidedAtTheirLimits) {
    // The pocket moved to the origin; capture radius 0.0625.
    ctx.table.Pockets[1].Centre = {0, 0, -0.05f};
    const float near = 0.0625f * 1.1f;
    struct Case {
        float dx, dy;
        bool expected;
    };
    for (const Case& k : {Case{near, 0, true}, Case{0, -near, true}, Case{near * 0.7f, near * 0.7f, true},
                          Case{near * 0.71f, near * 0.71f, false}, Case{near * 1.01f, 0, false}}) {
        Place(1, k.dx, k.dy);
        EXPECT_EQ(BallNearPocket(1), k.expected) << k.dx << " " << k.dy;
    }

    ctx.shotRecord.ChalkNormal = {0, 1, 0};
    ctx.cuePose.Butt = {0, -2, 0};
    for (const float degrees : {0.0f, 40.0f, 42.0f}) {
        const float a = degrees * 3.14159265f / 180;
        ctx.cuePose.Tip = Vec3Add(ctx.cuePose.Butt, {std::sin(a), std::cos(a), 0});
        EXPECT_EQ(cueable(Live()), degrees < 41) << degrees;
    }
}

TEST_F(CueBallPlacementTest, OffsetPointStepsAlongBothDirections) {
    const Vec3 p = OffsetPoint({1, 2, 3}, 0.25f, -0.5f, {0, 1, 0}, {1, 0, 0}, 4);
    EXPECT_TRUE(SameVec(p, {-1, 3, 3}));
}

}  // namespace
