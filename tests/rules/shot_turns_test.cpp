#include <gtest/gtest.h>

#include "rules/ball_in_hand.h"
#include "rules/next_player.h"
#include "rules/referee_calls.h"
#include "shot_driver.h"

namespace {

class ShotTurnsTest : public ::testing::Test, protected ShotDriver {};

TEST_F(ShotTurnsTest, DriverStartsASnookerGame) {
    NewGame(kFullSnooker);
    EXPECT_EQ(ctx.referee.CurrentTable, QStringLiteral("Snooker7.scn"));
    EXPECT_EQ(ctx.table.NumBalls, 22);
    EXPECT_TRUE(ctx.referee.Breakshot);
    EXPECT_EQ(ErrorFormText(), QString());
    EXPECT_EQ(Mode(), 3);
}

}  // namespace

namespace {

TEST_F(ShotTurnsTest, DriverStrikesForReal) {
    NewGame(kFullSnooker);
    for (int i = 3; i <= 22; ++i) Remove(i);
    Place(1, -1.0f, 0.3f);
    Place(2, 0.0f, 0.3f);
    ctx.referee.Breakshot = false;
    ASSERT_TRUE(StrikeReal({2.0f, 0, 0}));
    EXPECT_EQ(ctx.referee.FirstBallHit, 2);
    EXPECT_GT(ctx.referee.ContactCount, 0);
    EXPECT_TRUE(Ball(2).CushionTouched);
}

}  // namespace
