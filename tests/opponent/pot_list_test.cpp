// Candidate pots on a small fixture: one pocket at a time, balls placed by
// hand at the height of the pockets' aim points.
#include <gtest/gtest.h>

#include <cmath>

#include "opponent/computer_turn.h"
#include "opponent/pot_list.h"
#include "rules/rules_recorders.h"
#include "physics/physics_world.h"

namespace {

class PotListTest : public ::testing::Test, protected RulesFixture {
protected:
    PotListTest() {
        R = ctx.physics.BallRadius;
        ctx.table.NumBalls = 5;
        for (int i = 1; i <= 5; ++i) {
            ctx.table.Ball(i).OnTable = false;
            ctx.table.Ball(i).Value = static_cast<int16_t>(i);
        }
        // A corner pocket straight along +x from the middle of the table.
        OnePocket({2.0f, 0, R}, {1.9f, 0, R});
    }
    void OnePocket(const Vec3& centre, const Vec3& aim) {
        ctx.table.Pockets.assign(2, PocketRecord{});
        ctx.table.Pockets[1].Centre = centre;
        ctx.table.Pockets[1].AimPoint = aim;
    }
    void Put(int i, float x, float y) {
        BallRecord& b = ctx.table.Ball(i);
        b.Position = {x, y, R};
        b.OnTable = true;
    }
    int16_t Evaluate(ClsPotlist& list, int16_t ball, float minCos, int16_t cueBall = 1) {
        int16_t found = 0;
        EvaluatePotLine(Live(), list, ball, minCos, cueBall, 1, found);
        EXPECT_EQ(found, list.count);
        return found;
    }
    float R = 0;
};

TEST_F(PotListTest, AStraightPotScoresByItsValueDistanceAndCut) {
    Put(1, 0, 0);
    Put(2, 1, 0);
    ClsPotlist list;
    ASSERT_EQ(Evaluate(list, 2, 0.9f), 1);
    // Target 0.4 of the jaws' depth in front of the aim point: x = 1.86.
    // The aim position is one radius short of the ball: the white travels
    // 1 - R, the red 0.86.
    const float distance = (1 - R) + 0.86f;
    EXPECT_FLOAT_EQ(list.Entry(1).Distance, distance);
    EXPECT_FLOAT_EQ(list.v(1), static_cast<float>(0.8 * 2 + 1 / (distance + 0.5) + 0.2));
    EXPECT_EQ(list.BallAt(1), 2);
    EXPECT_FLOAT_EQ(list.PositionAt(1).x, 1 - R);

    ClsPotlist exact;  // a cut of exactly minCos is too thin
    EXPECT_EQ(Evaluate(exact, 2, 1.0f), 0);
}

TEST_F(PotListTest, NearThePocketAThinCutStillCounts) {
    // The red 0.05 m in front of the aim point (within 3R); the white at a
    // cut whose cosine is c.
    struct Case {
        float c;
        float minCos;
        int16_t found;
    } cases[] = {{0.06f, 0.342f, 1}, {0.04f, 0.342f, 0}, {0.5f, 0.342f, 1}};
    for (const Case& k : cases) {
        ctx.table.Ball(1).OnTable = false;
        Put(2, 1.85f, 0);
        const float s = std::sqrt(1 - k.c * k.c);
        Put(1, 1.85f - 0.5f * k.c, -0.5f * s);
        ClsPotlist list;
        EXPECT_EQ(Evaluate(list, 2, k.minCos), k.found) << k.c;
        if (k.found) {
            // Near the pocket: the target is the pocket's centre, plus 0.5.
            EXPECT_FLOAT_EQ(list.Entry(1).Distance,
                            std::hypot(list.PositionAt(1).x - 1.85f + 0.5f * k.c,
                                       list.PositionAt(1).y + 0.5f * s) +
                                0.15f)
                << k.c;
        }
    }
}

TEST_F(PotListTest, OnlyBallsBetweenTheBallAndTheTargetBlockItsWay) {
    // The red at x = 1 goes to the target at x = 1.86.
    struct Case {
        const char* name;
        float x, y;
        int16_t found;
    } cases[] = {
        {"on the line half way", 1.43f, 0, 0},
        {"1.9 radii beside the line", 1.43f, 1.9f, 0},
        {"2.1 radii beside the line", 1.43f, 2.1f, 1},
        {"beyond the target", 1.95f, 0, 1},
        {"behind the red, off the white's way", 0.9f, 3.0f, 1},
    };
    for (const Case& c : cases) {
        Put(1, 0, 0);
        Put(2, 1, 0);
        Put(3, c.x, c.y * R);
        ClsPotlist list;
        EXPECT_EQ(Evaluate(list, 2, 0.5f), c.found) << c.name;
    }
}

TEST_F(PotListTest, TheStrikingBallNeedsAClearWayToTheContact) {
    struct Case {
        const char* name;
        int16_t cueBall;
        int blocker;
        float x, y;
        int16_t found;
    } cases[] = {
        {"a ball between white and red", 1, 3, 0.5f, 0, 0},
        {"a ball well off the white's way", 1, 3, 0.5f, 0.3f, 1},
        // Played from the lowest ball: the white is not tested on the way ...
        {"the white on the way from the lowest ball", 4, 1, 0.5f, 0, 1},
        // ... but still blocks the object ball's way to the pocket.
        {"the white on the object ball's way", 4, 1, 1.5f, 0, 0},
    };
    for (const Case& c : cases) {
        for (int i = 1; i <= 5; ++i) ctx.table.Ball(i).OnTable = false;
        Put(c.cueBall, 0, 0);
        Put(2, 1, 0);
        Put(c.blocker, c.x, c.y);
        ClsPotlist list;
        EXPECT_EQ(Evaluate(list, 2, 0.5f, c.cueBall), c.found) << c.name;
        if (c.found) EXPECT_FLOAT_EQ(list.Entry(1).Distance, (1 - R) + 0.86f) << c.name;
    }
}

TEST_F(PotListTest, AtExactlyOneMetreThePocketIsACornerNearAndAMiddleFar) {
    // Aim point at x = 1 exactly, the pocket behind it along +y.
    OnePocket({1.0f, 1.0f, R}, {1.0f, 0.9f, R});
    struct Case {
        const char* name;
        float redY;
        float targetY;  // corner near: the centre; middle far: 0.1 of D behind the aim point
    } cases[] = {{"near", 0.85f, 1.0f}, {"far", 0.3f, 0.91f}};
    for (const Case& c : cases) {
        Put(1, 1.0f, c.redY - 0.5f);
        Put(2, 1.0f, c.redY);
        ClsPotlist list;
        ASSERT_EQ(Evaluate(list, 2, 0.5f), 1) << c.name;
        EXPECT_FLOAT_EQ(list.Entry(1).Distance, (0.5f - R) + (c.targetY - c.redY)) << c.name;
    }
}

TEST_F(PotListTest, EqualScoresKeepTheOrderOfAdding) {
    ClsPotlist list;
    const auto& balls = ctx.table.Balls;
    list.Add(3, 1.0f, 0.5f, {}, false, balls, 3);  // 0.8 + 1/1.5 + 0.1
    list.Add(2, 1.0f, 0.5f, {}, false, balls, 2);  // the same score
    list.Add(4, 1.0f, 0.5f, {}, true, balls, 4);   // 0.5 more
    list.Add(1, 5.0f, 0.0f, {}, false, balls, 1);  // 0.8 + 1/5.5
    EXPECT_EQ(list.count, 4);
    EXPECT_EQ((std::vector<int>{list.BallAt(1), list.BallAt(2), list.BallAt(3), list.BallAt(4)}),
              (std::vector<int>{1, 3, 2, 4}));
    EXPECT_THROW(list.Add(2, 1.0f, 0.5f, {}, false, balls, 0), ProgramError);
    EXPECT_THROW(list.v(5), ProgramError);
}

TEST_F(PotListTest, TheWhitesSpotScoresItsLowestPot) {
    // Two pockets: straight along +x and a cut into one along +y.
    ctx.table.Pockets.assign(3, PocketRecord{});
    ctx.table.Pockets[1].Centre = {2.0f, 0, R};
    ctx.table.Pockets[1].AimPoint = {1.9f, 0, R};
    ctx.table.Pockets[2].Centre = {1.0f, 1.0f, R};
    ctx.table.Pockets[2].AimPoint = {1.0f, 0.9f, R};
    Put(1, 0.5f, -0.6f);
    Put(2, 1, 0);
    ComputerCalls computer;
    float value = -7;
    bool found = false;
    computer.ScoreCueBallSpot(Live(), 2, 0, value, found);
    ClsPotlist list;
    int16_t n = 0;
    EvaluatePotLine(Live(), list, 2, 0, 1, 1, n);
    ASSERT_EQ(n, 2);
    EXPECT_TRUE(found);
    EXPECT_EQ(value, list.v(1));

    value = -7;
    computer.ScoreCueBallSpot(Live(), 2, 0.9999f, value, found);
    EXPECT_FALSE(found);
    EXPECT_EQ(value, -7);
}

}  // namespace
