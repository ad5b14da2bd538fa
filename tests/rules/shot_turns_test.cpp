/*
 * Checks what happens between shots: who plays next, what becomes of a potted white, which
 * nominations are kept and sent, and how far the pack of reds has been opened. A typical case
 * starts a game on the driver, overwrites the few fields the rule reads, clears the driver's
 * records and makes one call. The result is read from ctx and from what the driver's ui, link and
 * opponent recorded. Clearing comes after the set-up, because several records are compared as
 * whole lists.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include "foundation/random.h"
#include "physics/cue_ball_placement.h"
#include "physics/physics_world.h"
#include "rules/ball_in_hand.h"
#include "rules/next_player.h"
#include "rules/pack_development.h"
#include "rules/referee_calls.h"
#include "shot_driver.h"

namespace {

class ShotTurnsTest : public ::testing::Test, protected ShotDriver {
protected:
    // Snooker with every ball off the table but the white.
    void EmptySnookerTable() {
        NewGame(kFullSnooker);
        ctx.referee.Breakshot = false;
        for (int i = 2; i <= 22; ++i) Remove(i);
        PlaceWhite(-0.5f, 0.0f);
        P(1).BallOn = 32;
    }
    // Measured from the D's centre, not from its edge, and in the table plane only. A result up to
    // DRadius says nothing about the side of the baulk line.
    float DistanceFromD(const Vec3& p) {
        const float dx = p.x - ctx.table.BaulkPoint.x;
        const float dy = p.y - ctx.table.BaulkPoint.y;
        return std::sqrt(dx * dx + dy * dy);
    }
};

// Other tests lean on these defaults, such as balls numbered up to 22 and a break still to be
// played, which they switch off by hand.
TEST_F(ShotTurnsTest, TheDriverPlaysOnItsStartTable) {
    NewGame(kFullSnooker);
    EXPECT_EQ(ctx.referee.CurrentTable, QStringLiteral("Snooker7.scn"));
    EXPECT_EQ(ctx.table.NumBalls, 22);
    EXPECT_EQ(ctx.table.Pockets.size(), 7u);
    EXPECT_TRUE(ctx.referee.Breakshot);
    EXPECT_EQ(ErrorFormText(), QString());
}

TEST_F(ShotTurnsTest, NextPlayerSetsTheModeForWhoeverPlaysNow) {
    struct Case {
        const char* name;
        int16_t current;
        bool computer2;
        int32_t opponentIndex;
        int16_t iAm;
        int16_t next;
        QString mode;
    } const cases[] = {
        {"hot seat, 2 to 1", 2, false, 0, 1, 1, "1 1 1"},
        {"hot seat, 1 to 2", 1, false, 0, 1, 2, "1 1 1"},
        {"the person hands to the computer", 1, true, 0, 1, 2, "110 1 1"},
        {"the computer hands to the person", 2, true, 0, 1, 1, "1 1 1"},
        {"on line, to this machine's player", 2, false, 7, 1, 1, "1 1 1"},
        {"on line, to the remote player", 1, false, 7, 1, 2, "110 1 1"},
        {"on line as player 2, to the remote player", 2, false, 7, 2, 1, "110 1 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewGame(kFullSnooker, 1, c.computer2, c.opponentIndex, c.iAm);
        ctx.referee.CurrentPlayer = c.current;
        ctx.referee.CurrentBreak = 3;
        ResetRecords();
        const int refreshes = ui.panelRefreshes;
        NextPlayer(Referee());
        EXPECT_EQ(ctx.referee.CurrentPlayer, c.next);
        EXPECT_EQ(ui.modes, QStringList{c.mode});
        EXPECT_GT(ui.panelRefreshes, refreshes);
    }
}

// Only a flagged white is touched. A person gets it in hand and Respot stays set; the computer has
// it put on the table at once and Respot cleared; on the remote player's turn it stays off the
// table, still flagged.
TEST_F(ShotTurnsTest, SetupBallInHandByWhoIsOnTurn) {
    struct Case {
        const char* name;
        int32_t game;
        bool flagged;
        int16_t onTurn;  // 2 is the computer off line, the remote player on line
        int32_t opponentIndex;
        int32_t modeBefore;
        bool inHand;
        QStringList modes;
        bool respotAfter;
        bool onTableAfter;
        // Counted for 9 Ball only; in snooker the computer's white goes back without the
        // opponent's auto-placement, and the next test checks where it lands.
        int autoPlacements;
    } const cases[] = {
        {"not flagged: nothing at all", kFullSnooker, false, 1, 0, 1, false, {}, false, false, 0},
        {"a person", kFullSnooker, true, 1, 0, 1, true, {"3 0 1"}, true, true, 0},
        {"a person at the opening question", kFullSnooker, true, 1, 0, 116, true, {}, true, true,
         0},
        {"on line, the remote player's turn", kFullSnooker, true, 2, 7, 110, false, {}, true,
         false, 0},
        {"the computer in 9 Ball", kNineBall, true, 2, 0, 110, false, {}, false, true, 1},
        {"the computer in snooker", kFullSnooker, true, 2, 0, 110, false, {}, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewGame(c.game, 1, c.opponentIndex == 0, c.opponentIndex, 1);
        Place(1, 0.5f, 0.3f);
        // Puts the white in the state of a potted ball; without this the checks of OnTable and
        // RestingInPocket could pass with nothing done.
        Ball(1).OnTable = false;
        Ball(1).RestingInPocket = true;
        Ball(1).Respot = c.flagged;
        ctx.referee.CurrentPlayer = c.onTurn;
        ctx.referee.CueBallInHand = false;
        ui.currentMode = c.modeBefore;
        ResetRecords();
        opponent.autoPlacements = 0;
        SetupBallInHand(Live(), Referee());
        EXPECT_EQ(ctx.referee.CueBallInHand, c.inHand);
        EXPECT_EQ(ui.modes, c.modes);
        EXPECT_EQ(Ball(1).Respot, c.respotAfter);
        EXPECT_EQ(Ball(1).OnTable, c.onTableAfter);
        EXPECT_EQ(Ball(1).RestingInPocket, c.onTableAfter ? false : true);
        EXPECT_EQ(opponent.autoPlacements, c.autoPlacements);
        if (c.inHand) EXPECT_EQ(ui.pointers, QList<int>{1});
    }
}

TEST_F(ShotTurnsTest, TheComputersWhiteInHandLandsInTheD) {
    // A short table's D is narrower than the random step beside its centre,
    // and a red lies on the first spot tried: the white still ends in the D.
    struct Case {
        const char* name;
        float dRadius;
        bool blocker;
    } const cases[] = {
        {"a full-size D", 0.29f, false},
        {"a narrow D", 0.08f, false},
        {"a ball beside the D's centre", 0.29f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
            NewGame(kFullSnooker, 1, true);
            ctx.referee.Breakshot = false;
            ctx.table.DRadius = c.dRadius;
            Place(2, 0.5f, 0.0f);  // a red on, in sight
            if (c.blocker) {
                Rng().Seed(seed);
                // Repeats the arithmetic of the first spot tried, so it has to change along with
                // the placement rule. A draw of 0.5 gives 0.3 * 0.29 + 0.1 = 0.187 m, inside a
                // full-size D; with a radius of 0.08 the same draw gives 0.124 m, outside it.
                const float side = 0.3f * c.dRadius + Rnd() * 0.2f;
                Place(18, ctx.table.BaulkPoint.x - ctx.physics.BallRadius,
                      ctx.table.BaulkPoint.y - side);
            }
            // Seeds again because the blocker used up a draw; the placement must start from the
            // same number, or its first spot would miss the blocker.
            Rng().Seed(seed);
            Ball(1).Respot = true;
            ctx.referee.CurrentPlayer = 2;
            SetupBallInHand(Live(), Referee());
            EXPECT_LE(DistanceFromD(Ball(1).Position), c.dRadius + 1e-5f) << "seed " << seed;
            EXPECT_FALSE(CueBallOverlaps()) << "seed " << seed;
            // The D is half a circle, so the distance alone would also accept a spot on the far
            // side of the baulk line.
            EXPECT_LT(Ball(1).Position.x, ctx.table.BaulkPoint.x + 1e-5f);
            EXPECT_TRUE(Ball(1).OnTable);
            EXPECT_FALSE(Ball(1).Respot);
        }
    }
}

TEST_F(ShotTurnsTest, BallInHandLineTestFindsTheWhiteSnookered) {
    struct Case {
        const char* name;
        bool blocker;
        bool secondRedInSight;
        bool snookered;
    } const cases[] = {
        {"a red in plain sight", false, false, false},
        {"the only red behind the green", true, false, true},
        {"one red hidden, another in sight", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmptySnookerTable();
        // The red lies 1 m straight ahead of the white. Ball 18 at x = 0 sits exactly between
        // them, while ball 3 lies off to the side with nothing in the way.
        Place(2, 0.5f, 0.0f);
        if (c.blocker) Place(18, 0.0f, 0.0f);
        if (c.secondRedInSight) Place(3, -0.5f, 0.5f);
        EXPECT_EQ(BallInHandLineTest(Live()), c.snookered);
    }
}

TEST_F(ShotTurnsTest, Nominations) {
    struct Case {
        const char* name;
        int32_t opponentIndex;
        int16_t onTurn;
        // A nomination goes out only on line, on this player's turn, and when it differs from the
        // last one sent; 0, which clears it, follows the same rule.
        int16_t lastSent;
        int16_t ball;
        int16_t stored;
        QStringList sends;
        QString error;
    } const cases[] = {
        {"off line", 0, 1, 0, 20, 20, {}, {}},
        {"on line, this player's turn", 7, 1, 0, 20, 20, {"opponent: NOMINATE^20]"}, {}},
        {"on line, unchanged", 7, 1, 20, 20, 20, {}, {}},
        {"on line, cleared", 7, 1, 20, 0, 0, {"opponent: NOMINATE^0]"}, {}},
        {"on line, cleared again", 7, 1, 0, 0, 0, {}, {}},
        {"on line, the opponent's turn", 7, 2, 0, 20, 20, {}, {}},
        {"the black", 7, 1, 0, 22, 22, {"opponent: NOMINATE^22]"}, {}},
        {"past the black: kept and reported", 7, 1, 0, 23, 5, {}, "Invalid Nomination 23"},
        {"below 0: kept and reported", 7, 1, 0, -1, 5, {}, "Invalid Nomination -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewGame(kFullSnooker, 1, false, c.opponentIndex, 1);
        ctx.referee.CurrentPlayer = c.onTurn;
        // No case nominates 5, so finding it afterwards proves that 23 or -1 was turned away.
        ctx.referee.NominatedBall = 5;
        ctx.referee.LastNominationSent = c.lastSent;
        ResetRecords();
        ShotReferee().NominateBall(c.ball);
        EXPECT_EQ(ctx.referee.NominatedBall, c.stored);
        EXPECT_EQ(link.sends, c.sends);
        if (c.error.isEmpty()) {
            EXPECT_EQ(ErrorFormText(), QString());
        } else {
            EXPECT_TRUE(ErrorFormText().contains(c.error));
            ASSERT_NE(ErrorFormWindow(), nullptr);
            EXPECT_TRUE(ErrorFormWindow()->isVisible());
        }
    }
}

TEST_F(ShotTurnsTest, PackDevelopment) {
    struct Case {
        const char* name;
        int32_t game;
        int moved;
        // Share of the reds that have moved, in whole percent: 3 of 15 is 20, and 1 of 21 is 4.76,
        // rounded to 5. Reds taken off the table count as moved.
        int16_t expected;
    } const cases[] = {
        {"15 reds, 3 moved", kFullSnooker, 3, 20},
        {"15 reds, none moved", kFullSnooker, 0, 0},
        {"10 reds, 1 moved", kShortSnooker, 1, 10},
        {"21 reds, 1 moved: 4.76 is 5", kMegaSnooker, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewGame(c.game);
        for (int i = 2; i < 2 + c.moved; ++i) Remove(i);
        // Just inside two radii of its spot a red has not moved.
        BallRecord& still = Ball(2 + c.moved);
        still.Position.x = still.Spot.x + 1.99f * ctx.physics.BallRadius;
        // Counting the nudged red as well would give 4 of 15, or 27, instead of 20 in the first
        // case.
        EXPECT_EQ(PackDeveloped(Live()), c.expected);
    }
    // The physics reads the value the verdict stores.
    NewGame(kFullSnooker);
    PlaceWhite();
    ctx.referee.Breakshot = false;
    for (int i = 2; i < 5; ++i) Remove(i);
    Shot(5);
    EXPECT_EQ(ShotOpponent().packDevelopment(), 20);
}

}  // namespace
