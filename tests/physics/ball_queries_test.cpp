/*
 * Pins down how the ball queries and bulk operations treat a ball's fields: which balls stay on
 * the table when all are stopped, what counts as moving, and what a speed factor scales. Each
 * fixture test racks a few balls, overwrites the fields that matter and calls the function on the
 * shared game context. Several tests lower NumBalls after racking, or disturb a ball past it, to
 * show that balls not in use have no effect and are left alone. The last test fixes the physics
 * values a new context starts with.
 */
#include <gtest/gtest.h>

#include "physics/ball_queries.h"
#include "physics/physics_fixture.h"
#include "physics/physics_world.h"

namespace {

class BallQueriesTest : public ::testing::Test, protected PhysicsFixture {};

// Height and value together decide the outcome. A centre 0.0001 above the radius still counts as
// lying on the bed, 0.02 does not. A raised ball of value 1 or 0 leaves the table, while one of
// value -4 or 2 stays on and is marked for respotting.
TEST_F(BallQueriesTest, StopAllBallsStopsEveryBallAndTakesRaisedBallsOff) {
    const float r = ctx.physics.BallRadius;
    struct Case {
        const char* what;
        int index;
        int16_t value;
        float z;
        bool onTable;  // afterwards
        bool respot;   // afterwards
    };
    const Case cases[] = {
        {"white on the bed", 1, -4, r + 0.0001f, true, false},
        {"white on the rail", 1, -4, r + 0.02f, true, true},
        {"red on the bed", 2, 1, r + 0.0001f, true, false},
        {"red on the rail", 2, 1, r + 0.02f, false, false},
        {"colour in the air", 3, 2, r + 0.5f, true, true},
        {"pool ball on the rail", 4, 0, r + 0.02f, false, false},
    };
    Rack(4);
    // Each row sets all the fields again, because balls 1 and 2 serve two rows each and the
    // previous call has changed them.
    for (const Case& c : cases) {
        BallRecord& b = ctx.table.Balls[static_cast<size_t>(c.index)];
        b.Value = c.value;
        b.Position.z = c.z;
        b.OnTable = true;
        b.Respot = false;
        b.AtRest = false;
        b.Velocity = {0.1f, 0.2f, 0.3f};
        b.Spin = {1, 1, 1};
        b.SpinOffset = {0.01f, 0.01f};
        StopAllBalls(Live());
        SCOPED_TRACE(c.what);
        EXPECT_EQ(b.OnTable, c.onTable);
        EXPECT_EQ(b.Respot, c.respot);
        EXPECT_TRUE(b.AtRest);
        EXPECT_TRUE(SameVec(b.Velocity, {}));
        EXPECT_TRUE(SameVec(b.Spin, {}));
        EXPECT_EQ(b.SpinOffset.x, 0.f);
        EXPECT_EQ(b.SpinOffset.y, 0.f);
        EXPECT_EQ(b.Position.z, c.z);  // a ball taken off stays where it lies
    }
}

// BallsMoving follows AtRest, even for a ball off the table, and ignores velocity. AllBallsStopped
// skips balls off the table and ignores AtRest: sliding in y counts against it, falling in z does
// not. The two are no opposites, as the last row answers true to both.
TEST_F(BallQueriesTest, BallsMovingAndAllBallsStoppedAskDifferentThings) {
    struct Case {
        const char* what;
        bool onTable;
        bool atRest;
        Vec3 velocity;
        bool moving;
        bool stopped;
    };
    const Case cases[] = {
        {"at rest, no velocity", true, true, {}, false, true},
        {"off the table, not at rest", false, false, {}, true, true},
        {"off the table, moving", false, false, {0.1f, 0, 0}, true, true},
        {"on the table, at rest, sliding in y", true, true, {0, 0.1f, 0}, false, false},
        {"on the table, only falling", true, false, {0, 0, -0.1f}, true, true},
    };
    Rack(3);
    for (int i = 1; i <= 3; ++i) {
        ctx.table.Balls[static_cast<size_t>(i)].AtRest = true;
        ctx.table.Balls[static_cast<size_t>(i)].Velocity = {};
    }
    // A ball beyond the ones in use counts for nothing.
    ctx.table.Balls[4].AtRest = false;
    ctx.table.Balls[4].OnTable = true;
    ctx.table.Balls[4].Velocity = {1, 1, 0};
    for (const Case& c : cases) {
        BallRecord& b = ctx.table.Balls[3];
        b.OnTable = c.onTable;
        b.AtRest = c.atRest;
        b.Velocity = c.velocity;
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BallsMoving(Table()), c.moving);
        EXPECT_EQ(AllBallsStopped(), c.stopped);
    }
}

TEST_F(BallQueriesTest, ClearBallShotFlagsClearsTheBallsInUse) {
    Rack(3);
    for (auto& b : ctx.table.Balls) b.CushionTouched = true;
    // Ball 3 is now a racked record just past the last one in use, so its flag must survive.
    ctx.table.NumBalls = 2;
    ClearBallShotFlags(Table());
    EXPECT_FALSE(ctx.table.Balls[1].CushionTouched);
    EXPECT_FALSE(ctx.table.Balls[2].CushionTouched);
    EXPECT_TRUE(ctx.table.Balls[3].CushionTouched);
}

TEST_F(BallQueriesTest, SpeedballsScalesBallAndCueSpeeds) {
    Rack(3);
    ctx.table.NumBalls = 2;
    ctx.table.Balls[1].Velocity = {0.5f, -1, 2};
    ctx.table.Balls[1].Spin = {4, 0, -8};
    ctx.table.Balls[1].SpinOffset = {0.5f, 0.5f};
    ctx.cuePose.CueVelocity = {1, 2, -4};
    const Vec3 third = ctx.table.Balls[3].Velocity;

    Speedballs(0.5f);

    EXPECT_TRUE(SameVec(ctx.table.Balls[1].Velocity, {0.25f, -0.5f, 1}));
    EXPECT_TRUE(SameVec(ctx.table.Balls[1].Spin, {2, 0, -4}));
    EXPECT_EQ(ctx.table.Balls[1].SpinOffset.x, 0.5f);
    EXPECT_TRUE(SameVec(ctx.cuePose.CueVelocity, {0.5f, 1, -2}));
    EXPECT_TRUE(SameVec(ctx.table.Balls[3].Velocity, third));
}

TEST(PhysicsParamsTest, WindowCreationValues) {
    GameContext ctx;
    EXPECT_EQ(ctx.physics.CyclesPerSecond, 40);
    EXPECT_EQ(ctx.physics.Maxv, 6.5f);
    // The speed limit divided by the cycles per second, 0.1625 per cycle.
    EXPECT_EQ(ctx.physics.Maxd, 6.5f / 40);
    EXPECT_EQ(ctx.physics.BallRadius, 0.03125f);
    EXPECT_EQ(ctx.physics.BallMass, 0.25f);
}

}  // namespace
