/*
 * Checks the rule for where the white may be placed by hand, first directly and then through the
 * referee. The answer depends on the game type, on Breakshot and on the table's measures in ctx,
 * so each case sets those before it asks.
 */
#include <gtest/gtest.h>

#include "rules/white_placement.h"
#include "rules_recorders.h"

namespace {

// The long table along x: foot at x -1.83, head at 1.83, the baulk line at
// x -1.09, the D's radius 0.29, the head string's allowance from the axis
// 0.915 - R.
class WhitePlacementTest : public RulesFixture, public ::testing::Test {
protected:
    WhitePlacementTest() {
        ctx.table.BaulkPoint = {-1.09f, 0, 0};
        ctx.physics.BallRadius = 0.03125f;
    }
};

TEST_F(WhitePlacementTest, WhereTheWhiteMayStand) {
    struct Case {
        const char* name;
        int32_t gameType;
        bool breakshot;
        Vec3 p;
        bool valid;
    };
    // The points lie close to either side of each limit. With a radius of 0.03125 the side limit
    // is 0.915 - 0.03125 = 0.88375, so y 0.9 fails and 0.85 passes; the foot limit is -1.79875, so
    // x -1.8 fails and -1.75 passes. A white exactly on the line is refused in snooker but allowed
    // in pool.
    const Case cases[] = {
        {"in the D", kFullSnooker, false, {-1.2f, 0.1f, 0}, true},
        {"just inside the D's arc", kShortSnooker, false, {-1.09f - 0.28f, 0, 0}, true},
        {"just outside the D's arc", kFullSnooker, false, {-1.09f - 0.30f, 0, 0}, false},
        {"on the baulk line", kFullSnooker, false, {-1.09f, 0.1f, 0}, false},
        {"in front of the baulk line", kMegaSnooker, false, {-1.0f, 0, 0}, false},
        {"behind the head string", kPool, false, {-1.5f, 0.3f, 0}, true},
        {"on the head string", kPool, false, {-1.09f, 0.3f, 0}, true},
        {"Pool in front of the head string", kPool, false, {0.5f, 0, 0}, false},
        {"9 Ball anywhere after the break", kNineBall, false, {0.5f, 0, 0}, true},
        {"9 Ball in front of the head string on the break", kNineBall, true, {0.5f, 0, 0}, false},
        {"9 Ball behind the head string on the break", kNineBall, true, {-1.5f, 0, 0}, true},
        {"against a side cushion", kPool, false, {-1.5f, 0.9f, 0}, false},
        {"clear of the side cushion", kPool, false, {-1.5f, 0.85f, 0}, true},
        {"against the foot cushion", kPool, false, {-1.8f, 0, 0}, false},
        {"clear of the foot cushion", kPool, false, {-1.75f, 0, 0}, true},
        {"against the head cushion", kNineBall, false, {1.8f, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctx.referee.CurrentGame.GameType = c.gameType;
        ctx.referee.Breakshot = c.breakshot;
        EXPECT_EQ(validwhitepositiom(c.p), c.valid);
    }
}

// The point asked for is good in all three games when the frame is set, so the refusal comes from
// the empty frame alone.
TEST_F(WhitePlacementTest, NothingIsValidWithoutATableFrame) {
    ctx.inPlay.TableFrame = TableFrame{};
    for (int32_t type : {kFullSnooker, kPool, kNineBall}) {
        ctx.referee.CurrentGame.GameType = type;
        EXPECT_FALSE(validwhitepositiom({-1.2f, 0.1f, 0})) << type;
    }
}

TEST_F(WhitePlacementTest, TheRefereeAsksTheSameRule) {
    ctx.referee.CurrentGame.GameType = kFullSnooker;
    // One accepted and one refused point show that the referee passes the rule's answer on instead
    // of giving a fixed one.
    EXPECT_TRUE(ctx.shotReferee.validwhitepositiom({-1.2f, 0.1f, 0}));
    EXPECT_FALSE(ctx.shotReferee.validwhitepositiom({0.5f, 0, 0}));
}

}  // namespace
