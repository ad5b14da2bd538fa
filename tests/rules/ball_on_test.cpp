#include <gtest/gtest.h>

#include "rules/ball_on.h"
#include "rules/cue_ball_paths.h"
#include "rules/racks.h"
#include "rules/referee_state.h"
#include "rules_recorders.h"
#include "physics/physics_world.h"
#include "snooker_balls.h"

namespace {

class BallOnTest : public ::testing::Test, protected RulesFixture {
protected:
    void Rack(int32_t type) {
        ctx.referee.CurrentGame.GameType = type;
        Setupballs(type);
    }
    BallRecord& Ball(int i) { return ctx.table.Ball(i); }
    PlayerRecord& OnTurn() { return ctx.referee.Player(ctx.referee.CurrentPlayer); }
    // Balls 2..NumBalls that IsBallOn answers 1 for.
    QList<int> BallsOn() {
        QList<int> on;
        for (int i = 1; i <= ctx.table.NumBalls; ++i)
            if (IsBallOn(Live(), static_cast<int16_t>(i)) == 1) on << i;
        return on;
    }
    // Only the white and the given balls stay on the table, on the long axis.
    void KeepOnly(std::initializer_list<int> balls) {
        for (int i = 2; i <= ctx.table.NumBalls; ++i) Ball(i).OnTable = false;
        for (int i : balls) Ball(i).OnTable = true;
    }
};

TEST_F(BallOnTest, TheBreakByRack) {
    ctx.referee.Breakshot = true;
    Rack(kFullSnooker);
    EXPECT_EQ(BallsOn(), (QList<int>{12, 16}));
    Rack(kShortSnooker);
    EXPECT_EQ(BallsOn(), (QList<int>{8, 11}));
    Ball(5).OnTable = false;  // not all ten reds: the apex red
    EXPECT_EQ(BallsOn(), (QList<int>{2}));
    Rack(kTestSnooker);
    EXPECT_EQ(BallsOn(), (QList<int>{2}));
    Rack(kMegaSnooker);
    EXPECT_EQ(BallsOn(), (QList<int>{17, 22}));
}

TEST_F(BallOnTest, RedsThenColoursThenANamedBall) {
    Rack(kFullSnooker);
    QList<int> reds, colours;
    for (int i = 2; i <= 16; ++i) reds << i;
    for (int i = 17; i <= 22; ++i) colours << i;
    EXPECT_EQ(BallsOn(), reds);
    OnTurn().BallOn = 33;
    EXPECT_EQ(BallsOn(), colours);
    OnTurn().BallOn = 19;
    EXPECT_EQ(BallsOn(), QList<int>{19});
    Ball(19).OnTable = false;
    EXPECT_TRUE(BallsOn().isEmpty());
}

TEST_F(BallOnTest, NineBallLowestBallAndPoolGroups) {
    Rack(kNineBall);
    KeepOnly({3, 5});
    EXPECT_EQ(IsBallOn(Live(), 3), 1);
    EXPECT_EQ(IsBallOn(Live(), 5), -1);
    EXPECT_EQ(IsBallOn(Live(), 4), 0);

    Rack(kPool);
    QList<int> spotsAndStripes;
    for (int i = 2; i <= 16; ++i)
        if (i != 9) spotsAndStripes << i;
    OnTurn().Group = kOpenTable;
    EXPECT_EQ(BallsOn(), spotsAndStripes);
    OnTurn().Group = kOnTheBlack;
    EXPECT_EQ(BallsOn(), QList<int>{9});
    OnTurn().Group = kStripes;
    EXPECT_EQ(BallsOn(), (QList<int>{5, 10, 11, 12, 14, 15, 16}));
    EXPECT_FALSE(GroupCleared(Live()));
    for (int i : {5, 10, 11, 12, 14, 15, 16}) Ball(i).OnTable = false;
    EXPECT_TRUE(GroupCleared(Live()));
}

TEST_F(BallOnTest, SequenceAndLowestBallOn) {
    Rack(kFullSnooker);
    EXPECT_TRUE(BallOnInSequence(Live(), Referee(), 5));
    EXPECT_FALSE(BallOnInSequence(Live(), Referee(), 17));  // reds remain
    for (int i = 2; i <= 16; ++i) Ball(i).OnTable = false;
    EXPECT_TRUE(BallOnInSequence(Live(), Referee(), 17));
    EXPECT_FALSE(BallOnInSequence(Live(), Referee(), 18));
    SetLowestBallOn(Live(), Referee());
    EXPECT_EQ(OnTurn().BallOn, 17);
    Ball(17).OnTable = false;
    SetLowestBallOn(Live(), Referee());
    EXPECT_EQ(OnTurn().BallOn, 18);
    KeepOnly({22});
    SetLowestBallOn(Live(), Referee());
    EXPECT_EQ(OnTurn().BallOn, 22);
    EXPECT_TRUE(OnLastBlack(Live(), Referee()));
    KeepOnly({});
    SetLowestBallOn(Live(), Referee());
    EXPECT_EQ(OnTurn().BallOn, 0);
    Ball(7).OnTable = true;
    SetLowestBallOn(Live(), Referee());
    EXPECT_EQ(OnTurn().BallOn, 32);

    ctx.referee.CurrentGame.GameType = kPool;  // Pool leaves it alone
    OnTurn().BallOn = 5;
    SetLowestBallOn(Live(), Referee());
    EXPECT_EQ(OnTurn().BallOn, 5);
}

TEST_F(BallOnTest, PointsLeftAndSnookersNeeded) {
    Rack(kFullSnooker);
    EXPECT_EQ(PointsLeftOnTable(Live(), Referee()), 147);
    Ball(9).OnTable = false;
    EXPECT_EQ(PointsLeftOnTable(Live(), Referee()), 139);
    OnTurn().BallOn = 33;
    EXPECT_EQ(PointsLeftOnTable(Live(), Referee()), 146);

    ctx.referee.Player(2).Score = 150;
    ctx.referee.Player(1).Score = 2;
    ctx.referee.CurrentBreak = 2;  // deficit 146: exactly the points left
    EXPECT_TRUE(NeedSnookers(Live(), Referee(), 1));
    EXPECT_FALSE(NeedSnookers(Live(), Referee(), 2));
    ctx.referee.CurrentBreak = 3;
    EXPECT_FALSE(NeedSnookers(Live(), Referee(), 1));
    EXPECT_TRUE(NeedSnookers(Live(), Referee(), 1, false));

    ctx.referee.CurrentGame.GameType = kPool;
    EXPECT_FALSE(NeedSnookers(Live(), Referee(), 1, false));
}

TEST_F(BallOnTest, OnlyPinkAndBlackStopTheFreeBallSnooker) {
    Rack(kFullSnooker);
    KeepOnly({21, 22});
    EXPECT_TRUE(OnlyPinkAndBlackLeft(Live(), Referee()));
    ctx.referee.NominatedBall = 21;
    EXPECT_FALSE(SnookeredBehindFreeBall(Live(), Referee()));
    Ball(20).OnTable = true;
    EXPECT_FALSE(OnlyPinkAndBlackLeft(Live(), Referee()));
}

// The white at the origin, balls placed along x.
class SightTest : public BallOnTest {
protected:
    SightTest() {
        Rack(kFullSnooker);
        KeepOnly({});
        Ball(1).Position = {0, 0, r};
    }
    void Put(int ball, float x, float y) {
        Ball(ball).OnTable = true;
        Ball(ball).Position = {x, y, r};
    }
};

TEST_F(SightTest, SideOffsetPointLiesRightOfTheLineOfSight) {
    const Vec3 p = SideOffsetPoint({0, 0, 0}, {1, 0, 0}, 0.1f);
    EXPECT_TRUE(Vec3Equal(p, {1, -0.1f, 0}));
}

TEST_F(SightTest, PathIsClearOnlyForBallsBetweenAndNearTheLine) {
    Put(5, 1, 0);
    Put(6, 0.5f, 0.05f);  // within 2r of the line, between the ends
    EXPECT_FALSE(PathIsClear(Live(), Ball(5).Position, 5, false, 2, 0, -1));
    EXPECT_TRUE(PathIsClear(Live(), Ball(5).Position, 6, false, 2, 0, -1));  // excepted
    EXPECT_TRUE(PathIsClear(Live(), Ball(5).Position, 5, true, 2, 0, -1));   // a ball on never blocks
    Put(6, 0.5f, 0.07f);  // more than 2r off the line
    EXPECT_TRUE(PathIsClear(Live(), Ball(5).Position, 5, false, 2, 0, -1));
    Put(6, 1.02f, 0);  // just beyond the end, which the -1 shift pulls one radius short
    EXPECT_TRUE(PathIsClear(Live(), {1, 0, r}, 5, false, 2, 0, -1));
    EXPECT_FALSE(PathIsClear(Live(), {1, 0, r}, 5, false, 2, 0, 2));
}

TEST_F(SightTest, SeeingAndBeingSnookered) {
    Put(5, 1, 0);  // a red
    EXPECT_TRUE(CanSeeBall(Live(), 5));
    EXPECT_TRUE(BallOnFullyVisible(Live()));
    Put(17, 0.5f, 0);  // the yellow straight in the way
    EXPECT_FALSE(CanSeeBall(Live(), 5));
    EXPECT_FALSE(BallOnFullyVisible(Live()));
    Put(17, 0.5f, 0.05f);  // half in the way: one side still seen
    EXPECT_TRUE(CanSeeBall(Live(), 5));
    EXPECT_FALSE(BallOnFullyVisible(Live()));
    Put(17, 2, 2);
    Put(6, 0.5f, 0);  // another red, itself on: no obstacle for the full view
    EXPECT_TRUE(BallOnFullyVisible(Live()));
    EXPECT_FALSE(CanSeeBall(Live(), 5));
}

TEST_F(SightTest, OnlyTheFreeBallSnookers) {
    Put(5, 1, 0);      // the one red: in sequence
    Put(17, 0.5f, 0);  // the free ball straight in the way
    Put(18, 0.5f, 0.06f);
    ctx.referee.NominatedBall = 17;
    Put(19, -1.09f, 0);
    Put(20, 0, 0.5f);
    Put(21, 0.9f, 0);
    Put(22, 1.5f, 0);
    EXPECT_TRUE(SnookeredBehindFreeBall(Live(), Referee()));
    Put(17, 0.5f, 0.05f);  // one side blocked is enough
    EXPECT_TRUE(SnookeredBehindFreeBall(Live(), Referee()));
    Put(17, 0.5f, 0);
    Put(18, -0.5f, 0.5f);
    ctx.referee.NominatedBall = 18;  // the ball in the way is not the free ball
    EXPECT_FALSE(SnookeredBehindFreeBall(Live(), Referee()));
    ctx.referee.NominatedBall = 17;
    Ball(17).OnTable = false;
    EXPECT_FALSE(SnookeredBehindFreeBall(Live(), Referee()));
}

TEST_F(SightTest, CanHitBallOnCountsWhatIsSeenAndAsksForPots) {
    Put(5, 1, 0);
    Put(6, -1, 0);
    Put(7, 0, 1);
    Put(8, 0, 0.5f);  // hides 7
    opponent.scores = {{5, 0.4f}, {6, 0.9f}};
    int16_t potValue = -1;
    float best = -1;
    EXPECT_EQ(CanHitBallOn(Live(), potValue, 0.3f, best), 3);  // 5, 6 and 8
    EXPECT_EQ(potValue, 1);
    EXPECT_EQ(best, 0.9f);
    EXPECT_EQ(opponent.tolerances.value(0), 0.3f);

    // On a colour: from the black down; every colour is asked, seen or not,
    // until the first pot.
    OnTurn().BallOn = 33;
    Put(22, 0.5f, 0.5f);
    Put(21, -0.5f, 0.5f);
    Put(20, 0, -1);
    Put(19, 0, -0.5f);  // hides the blue
    opponent.asked.clear();
    opponent.scores = {{20, 0.7f}};
    EXPECT_EQ(CanHitBallOn(Live(), potValue, 0.3f, best), 2);
    EXPECT_EQ(opponent.asked, (QList<int>{22, 21, 20}));
    EXPECT_EQ(potValue, 5);
    EXPECT_EQ(best, 0.7f);

    // No ball on in sight: 0, and nothing found.
    OnTurn().BallOn = 20;
    opponent.scores.clear();
    EXPECT_EQ(CanHitBallOn(Live(), potValue, 0.3f, best), 0);
    EXPECT_EQ(potValue, 0);
    EXPECT_EQ(best, 0);
}

}  // namespace
