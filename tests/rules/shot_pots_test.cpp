/*
 * Drives the referee through scripted shots of snooker, pool and 9 Ball and checks its verdicts on
 * pots, first contacts and cushions. A typical case starts a new game, strikes, writes the turn's
 * state into ctx.referee, reports contacts and pots through the driver, and reads the verdict back
 * from the same ctx.referee. The turn's state is written after the strike, so whatever the strike
 * does to it cannot reach the case. The last test lets the physics roll the balls instead.
 */
#include <gtest/gtest.h>

#include <vector>

#include "rules/cushion_rules.h"
#include "rules/referee_calls.h"
#include "foul_sounds.h"
#include "shot_driver.h"
#include "physics/physics_world.h"

namespace {

// Full snooker: reds 2..16, then yellow 17 (2) .. black 22 (7).
constexpr int16_t Red = 2, Red2 = 3, Yellow = 17, Green = 18, Brown = 19, Blue = 20, Pink = 21,
                  Black = 22;

// TEST_F builds one fixture per test, not per case, so the loops below have to start a fresh game
// for every case themselves.
class ShotPotsTest : public ::testing::Test, protected ShotDriver {
protected:
    // A snooker shot of the open game, past the break, player 1 on turn.
    void SnookerShot(int16_t ballOn, bool freeBall = false, int16_t nominated = 0) {
        NewGame(kFullSnooker);
        PlaceWhite();
        ctx.referee.Breakshot = false;
        Strike();
        P(1).BallOn = ballOn;
        ctx.referee.FreeBallFlag = freeBall;
        ctx.referee.NominatedBall = nominated;
    }

    // Collects the balls whose Respot is set in ascending ball number, whatever order they were
    // potted in, so an expected list has to be sorted too. The white is ball 1 and is included.
    std::vector<int16_t> Flagged() {
        std::vector<int16_t> out;
        for (int16_t i = 1; i <= ctx.table.NumBalls; ++i)
            if (Ball(i).Respot) out.push_back(i);
        return out;
    }

    // The first ball of a pool group.
    int16_t OfGroup(int16_t group) {
        for (int16_t i = 2; i <= ctx.table.NumBalls; ++i)
            if (Ball(i).Group == group) return i;
        // No ball of that group. The callers hand the number straight to Hit or Pot without
        // looking at it, so a case must name a group that is on the table.
        return 0;
    }
};

struct PotCase {
    const char* name;
    // A ball number, or 32 when the reds are on and 33 when any colour is.
    int16_t ballOn;
    bool freeBall;
    int16_t nominated;
    int16_t firstHit;  // 0: nothing hit
    std::vector<int16_t> pots;
    std::vector<int16_t> outcomes;
    bool fouled;
    int16_t worstfoul;
    int16_t points;
    std::vector<int16_t> flagged;
    bool redPotted;
};

TEST_F(ShotPotsTest, SnookerPots) {
    // Penalties start at 4: the yellow, worth 2, costs 4, while the black costs 7. Potting the
    // white costs the value of the ball on, but no less than 4: 6 on the pink, 4 on a red. Points
    // made before a foul stay. A free ball scores as the ball it stands for: the blue on reds
    // gives 1, not 5, and the pink on the green gives 3, not 6.
    const PotCase cases[] = {
        {"on the pink, the pink", Pink, false, 0, Pink, {Pink}, {0}, false, 0, 6, {}, false},
        {"on the pink, the pink then the white", Pink, false, 0, Pink, {Pink, 1}, {0, 6}, true,
         6, 6, {1}, false},
        {"on the pink, the white then the pink", Pink, false, 0, Pink, {1, Pink}, {6, 0}, true,
         6, 0, {1}, false},
        {"white alone, nothing hit", Red, false, 0, 0, {1}, {6}, true, 4, 0, {1}, false},
        {"on reds, two reds", 32, false, 0, Red, {Red, Red2}, {0, 0}, false, 0, 2, {}, true},
        {"on reds, the black", 32, false, 0, Red, {Black}, {0}, true, 7, 0, {Black}, true},
        {"on reds, a red and the yellow", 32, false, 0, Red, {Red, Yellow}, {0, 0}, true, 4, 1,
         {Yellow}, true},
        {"any colour, the yellow hit and potted", 33, false, 0, Yellow, {Yellow}, {0}, false, 4,
         2, {Yellow}, false},
        {"any colour, the green hit, the yellow potted", 33, false, 0, Green, {Yellow}, {8},
         true, 4, 0, {Yellow}, false},
        {"any colour, the blue hit, the black potted", 33, false, 0, Blue, {Black}, {8}, true, 7,
         0, {Black}, false},
        {"any colour, the blue hit, a red potted", 33, false, 0, Blue, {Red}, {7}, true, 4, 0, {},
         false},
        {"on the green, the brown potted", Green, false, 0, Green, {Brown}, {7}, true, 4, 0,
         {Brown}, false},
        {"on the green, the brown hit, the green potted", Green, false, 0, Brown, {Green}, {8},
         true, 4, 0, {Green}, false},
        {"on the black, the black", Black, false, 0, Black, {Black}, {0}, false, 0, 7, {}, false},
        {"free ball on reds, the nominated blue", 32, true, Blue, Blue, {Blue}, {0}, false, 0, 1,
         {Blue}, false},
        {"free ball on reds, the nominated blue and a red", 32, true, Blue, Blue, {Blue, Red},
         {0, 0}, false, 0, 2, {Blue}, false},
        {"free ball on reds, the pink", 32, true, Blue, Blue, {Pink}, {0}, true, 6, 0, {}, false},
        {"free ball on the green, the nominated pink", Green, true, Pink, Pink, {Pink}, {0},
         false, 0, 3, {Pink}, false},
        {"free ball on the green, the blue", Green, true, Pink, Pink, {Blue}, {0}, true, 5, 0,
         {Blue}, false},
    };
    for (const PotCase& c : cases) {
        SCOPED_TRACE(c.name);
        SnookerShot(c.ballOn, c.freeBall, c.nominated);
        if (c.firstHit > 0) Hit(c.firstHit);
        std::vector<int16_t> outcomes;
        for (int16_t b : c.pots) outcomes.push_back(Pot(b));
        EXPECT_EQ(outcomes, c.outcomes);
        EXPECT_EQ(ctx.referee.ShotFouled, c.fouled);
        EXPECT_EQ(ctx.referee.worstfoul, c.worstfoul);
        EXPECT_EQ(ctx.referee.ShotPoints, c.points);
        EXPECT_EQ(Flagged(), c.flagged);
        EXPECT_EQ(ctx.referee.RedPotted, c.redPotted);
        EXPECT_EQ(ctx.referee.PottedCount, static_cast<int16_t>(c.pots.size()));
        // PottedBalls is filled from slot 1, so the first pot, i = 0, is looked up at 1.
        for (size_t i = 0; i < c.pots.size(); ++i) {
            EXPECT_EQ(ctx.referee.PottedBalls[i + 1], c.pots[i]);
            EXPECT_FALSE(Ball(c.pots[i]).OnTable);
            EXPECT_EQ(Vec3Length(Ball(c.pots[i]).Velocity), 0.0f);
        }
    }
}

// The two reds straddle the limit: 0.00199 per tick at 50 ticks a second is 0.0995 m/s and gives
// 22, while 0.00201 is 0.1005 m/s and gives 0. At 0.05 m/s the white still returns 6, so 22 fills
// in only where the outcome would otherwise be 0, as for the pink.
TEST_F(ShotPotsTest, APotIsParkedAtItsPocketAndASlowOneReported) {
    struct Case {
        const char* name;
        int16_t ball;
        float velocity;  // metres per tick; 50 frames a second
        int16_t outcome;
    } const cases[] = {
        {"a red just under 0.1 m/s", Red, 0.00199f, 22},
        {"a red just over 0.1 m/s", Red, 0.00201f, 0},
        {"the white slowly keeps its own outcome", 1, 0.001f, 6},
        {"a slow colour on the reds: a foul with no outcome of its own", Pink, 0.001f, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SnookerShot(32);
        Hit(Red);
        EXPECT_EQ(Pot(c.ball, c.velocity, 4), c.outcome);
        EXPECT_EQ(Ball(c.ball).Position.x, ctx.table.Pockets[4].Centre.x);
        EXPECT_EQ(Ball(c.ball).Position.y, ctx.table.Pockets[4].Centre.y);
        EXPECT_TRUE(Ball(c.ball).AtRest);
    }
}

// Both pots belong to one shot, with no reset between them. The target going down changes nothing;
// the next ball, although a red with reds on, differs from the target and so clears it to 0 and
// raises the flag.
TEST_F(ShotPotsTest, TrialBookkeepingMarksAStrayPot) {
    SnookerShot(32);
    ctx.referee.TrialTargetBall = Red;
    ctx.referee.TrialStrayPot = false;
    Pot(Red);
    EXPECT_EQ(ctx.referee.TrialTargetBall, Red);
    EXPECT_FALSE(ctx.referee.TrialStrayPot);
    Pot(Red2);
    EXPECT_EQ(ctx.referee.TrialTargetBall, 0);
    EXPECT_TRUE(ctx.referee.TrialStrayPot);
}

// The black adds 7, so the breaks end at 147, 102, 102, 146 and 99. Only 147 cheers, and it leaves
// PlayedRipple false; 102 and 146 ripple unless PlayedRipple is already set, and 99 stays silent.
TEST_F(ShotPotsTest, TheCrowdCheersAMaximumAndRipplesOncePerFrame) {
    struct Case {
        const char* name;
        int16_t breakBefore;
        bool rippled;
        QStringList heard;
        bool rippledAfter;
    } const cases[] = {
        {"a maximum", 140, false, {"sounds\\crowd\\cheer.wav"}, false},
        {"a century", 95, false, {"sounds\\crowd\\ripple.wav"}, true},
        {"a second century in the frame", 95, true, {}, true},
        {"one short of the maximum", 139, false, {"sounds\\crowd\\ripple.wav"}, true},
        {"ninety-nine", 92, false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeardSounds heard(ctx);
        SnookerShot(Black);
        ctx.referee.CurrentBreak = c.breakBefore;
        ctx.referee.PlayedRipple = c.rippled;
        Hit(Black);
        Pot(Black);
        EXPECT_EQ(heard.files.filter(QStringLiteral("crowd")), c.heard);
        EXPECT_EQ(ctx.referee.PlayedRipple, c.rippledAfter);
    }
}

struct ContactCase {
    const char* name;
    int16_t ballOn;
    bool freeBall;
    int16_t nominated;
    int16_t first;
    // A 0 does not mean a legal contact: with the black nominated, hitting the blue returns 0 and
    // is still a foul.
    int16_t outcome;
    bool fouled;
    bool miss;
    int16_t worstfoul;
    // Changes only where any colour was on and a red was hit: 33 becomes 32, with or without a
    // nomination.
    int16_t ballOnAfter;
};

TEST_F(ShotPotsTest, SnookerFirstContacts) {
    // The penalty is the highest of 4, the ball hit and the ball that was on or nominated. With
    // the black nominated, hitting the blue costs 7, not 5; with the pink as free ball, hitting a
    // red costs 6. In the two free ball fouls the miss flag stays false.
    const ContactCase cases[] = {
        {"on reds, a red", 32, false, 0, Red, 0, false, false, 0, 32},
        {"on reds, the pink", 32, false, 0, Pink, 5, true, true, 6, 32},
        {"on reds, the yellow is worth 4", 32, false, 0, Yellow, 5, true, true, 4, 32},
        {"any colour, a red", 33, false, 0, Red, 5, true, true, 4, 32},
        {"any colour, the black nominated, the blue hit", 33, false, Black, Blue, 0, true, true,
         7, 33},
        {"any colour, the black nominated and hit", 33, false, Black, Black, 0, false, false, 0,
         33},
        {"any colour, the black nominated, a red hit", 33, false, Black, Red, 5, true, true, 7,
         32},
        {"on the green, the blue", Green, false, 0, Blue, 5, true, true, 5, Green},
        {"on the green, the green", Green, false, 0, Green, 0, false, false, 0, Green},
        {"free ball, the nominated blue", 32, true, Blue, Blue, 0, false, false, 0, 32},
        {"free ball, a red instead of the yellow", 32, true, Yellow, Red, 5, true, false, 4, 32},
        {"free ball, a red instead of the pink", 32, true, Pink, Red, 5, true, false, 6, 32},
    };
    for (const ContactCase& c : cases) {
        SCOPED_TRACE(c.name);
        SnookerShot(c.ballOn, c.freeBall, c.nominated);
        ctx.referee.MissFlag = false;
        EXPECT_EQ(Hit(c.first), c.outcome);
        EXPECT_EQ(ctx.referee.FirstBallHit, c.first);
        EXPECT_EQ(ctx.referee.ShotFouled, c.fouled);
        EXPECT_EQ(ctx.referee.MissFlag, c.miss);
        EXPECT_EQ(ctx.referee.worstfoul, c.worstfoul);
        EXPECT_EQ(P(1).BallOn, c.ballOnAfter);
    }
}

TEST_F(ShotPotsTest, OnlyTheWhitesFirstContactIsJudgedButEveryContactCounts) {
    SnookerShot(32);
    ctx.referee.ContactCount = 0;
    EXPECT_EQ(ShotReferee().FirstContact(Live(), Red, Red2), 0);
    EXPECT_EQ(ctx.referee.FirstBallHit, 0);
    EXPECT_EQ(Hit(Red), 0);
    // With reds on, the pink would return 5 as a first contact, so the 0 shows that the red before
    // it had settled the matter.
    EXPECT_EQ(Hit(Pink), 0);  // the second ball the white meets is not judged
    EXPECT_FALSE(ctx.referee.ShotFouled);
    EXPECT_EQ(ctx.referee.FirstBallHit, Red);
    // One direct call and two Hits bring the count from 0 to 5, so it does not rise by one for
    // each call.
    EXPECT_EQ(ctx.referee.ContactCount, 5);
}

TEST_F(ShotPotsTest, PoolPotsAndFirstContacts) {
    struct Case {
        const char* name;
        uint8_t playerGroup;
        // With the free shot pending, a player on stripes may meet a spot first: the contact
        // returns 0 instead of 5, and the stripe potted after it still scores 1.
        bool freeShot;
        int16_t firstGroup;  // group of the first ball hit
        int16_t potGroup;    // 0: no pot
        int16_t contactOutcome;
        // 20 for a ball of the other group, 21 for the black on an open table, 6 for the white,
        // and 0 for a legal pot or none at all.
        int16_t potOutcome;
        bool fouled;
        int16_t points;
    } const cases[] = {
        {"open table, a spot", kOpenTable, false, kSpots, kSpots, 0, 0, false, 1},
        {"open table, the black first and potted", kOpenTable, false, kOnTheBlack, kOnTheBlack,
         5, 21, true, 0},
        {"spots, a stripe potted", kSpots, false, kSpots, kStripes, 0, 20, true, 0},
        {"stripes, a spot first", kStripes, false, kSpots, 0, 5, 0, true, 0},
        {"stripes, a spot first on the free shot", kStripes, true, kSpots, kStripes, 0, 0, false,
         1},
        {"on the black, the black", kOnTheBlack, false, kOnTheBlack, kOnTheBlack, 0, 0, false, 1},
        {"on the black, a spot first", kOnTheBlack, false, kSpots, 0, 5, 0, true, 0},
        {"the white", kSpots, false, kSpots, kTheWhite, 0, 6, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewGame(kPool);
        PlaceWhite();
        ctx.referee.Breakshot = false;
        Strike();
        P(1).Group = c.playerGroup;
        ctx.referee.FreeShotPending = c.freeShot;
        EXPECT_EQ(Hit(OfGroup(c.firstGroup)), c.contactOutcome);
        if (c.potGroup == kTheWhite) {
            EXPECT_EQ(Pot(1), c.potOutcome);
            EXPECT_TRUE(Ball(1).Respot);
        } else if (c.potGroup != 0) {
            EXPECT_EQ(Pot(OfGroup(c.potGroup)), c.potOutcome);
        }
        EXPECT_EQ(ctx.referee.ShotFouled, c.fouled);
        EXPECT_EQ(ctx.referee.ShotPoints, c.points);
        // Pool fouls show in ShotFouled alone; none of these cases leaves a penalty value.
        EXPECT_EQ(ctx.referee.worstfoul, 0);
    }
}

TEST_F(ShotPotsTest, NineBallPotsAndFirstContacts) {
    struct Case {
        const char* name;
        bool pushout;
        int16_t first;
        std::vector<int16_t> pots;
        int16_t contactOutcome;
        bool fouled;
        // Each ball adds 1, but the 9 sets the score to 10: balls 2 and 10 give 10, not 11, while
        // 10 and then 3 give 10 + 1 = 11.
        int16_t points;
    } const cases[] = {
        {"the lowest ball, two pots", false, 2, {2, 3}, 0, false, 2},
        {"the 2 and the 9: the 9 sets ten", false, 2, {2, 10}, 0, false, 10},
        {"the 9 then the 3: one added", false, 2, {10, 3}, 0, false, 11},
        {"not the lowest ball", false, 5, {}, 5, true, 0},
        {"not the lowest ball on a push-out", true, 5, {}, 0, false, 0},
        {"the white", false, 2, {1}, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewGame(kNineBall);
        PlaceWhite();
        ctx.referee.Breakshot = false;
        Strike();
        // BallOn carries the number on the ball, one below its index: with 1 on, the legal first
        // hit is ball 2, and the 9 is ball 10.
        EXPECT_EQ(P(1).BallOn, 1);
        ctx.referee.PushoutShot = c.pushout;
        EXPECT_EQ(Hit(c.first), c.contactOutcome);
        for (int16_t b : c.pots) Pot(b);
        EXPECT_EQ(ctx.referee.ShotFouled, c.fouled);
        EXPECT_EQ(ctx.referee.ShotPoints, c.points);
    }
}

// On the break the white does not count towards the four balls of 9 Ball or the two of pool, and
// in 9 Ball a pot makes up for them. After the break 9 Ball accepts the white alone, while pool
// asks for nothing; a push-out is exempt. When the computer breaks illegally, 9 Ball holds the box
// back but pool still shows it.
TEST_F(ShotPotsTest, CushionRules) {
    struct Case {
        const char* name;
        int32_t game;
        bool breakshot;
        bool pushout;
        bool computer;
        bool pot;
        std::vector<int16_t> cushions;
        bool fouled;
        QStringList boxes;
    } const cases[] = {
        {"9 Ball break, four object balls", kNineBall, true, false, false, false, {2, 3, 4, 5},
         false, {}},
        {"9 Ball break, three object balls and the white", kNineBall, true, false, false, false,
         {1, 2, 3, 4}, true,
         {"Illegal break | At least four balls must hit a cushion for a legal break | 0 0 0 0 0"}},
        {"9 Ball break by the computer: no box", kNineBall, true, false, true, false, {2}, true,
         {}},
        {"9 Ball break that pots", kNineBall, true, false, false, true, {}, false, {}},
        {"9 Ball push-out", kNineBall, false, true, false, false, {}, false, {}},
        {"9 Ball, only the white", kNineBall, false, false, false, false, {1}, false, {}},
        {"9 Ball, no cushion", kNineBall, false, false, false, false, {}, true,
         {"Illegal shot | In 9 ball, at least one ball must hit a cushion per shot | 0 0 0 3 0"}},
        {"Pool break, two balls", kPool, true, false, false, false, {5, 9}, false, {}},
        {"Pool break, one ball and the white", kPool, true, false, false, false, {1, 9}, true,
         {"Illegal Pool Break | At least two balls must hit a cushion for a legal break | 0 0 0 3 "
          "0"}},
        {"Pool break by the computer: the box all the same", kPool, true, false, true, false, {},
         true,
         {"Illegal Pool Break | At least two balls must hit a cushion for a legal break | 0 0 0 3 "
          "0"}},
        {"Pool, after the break", kPool, false, false, false, false, {}, false, {}},
        {"Snooker: no cushion rule", kFullSnooker, true, false, false, false, {}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewGame(c.game, 1, c.computer);
        if (c.computer) ctx.referee.CurrentPlayer = 2;
        ctx.referee.Breakshot = c.breakshot;
        Strike();
        ctx.referee.PushoutShot = c.pushout;
        if (c.pot) Pot(3);
        Cushion(std::initializer_list<int16_t>{});
        for (int16_t b : c.cushions) Ball(b).CushionTouched = true;
        ResetRecords();
        CheckCushionRules(Live(), ctx.referee);
        EXPECT_EQ(ctx.referee.ShotFouled, c.fouled);
        EXPECT_EQ(Boxes(), c.boxes);
    }
}

TEST_F(ShotPotsTest, RealStrikesFeedTheCushionRule) {
    struct Case {
        const char* name;
        float speed;  // metres per second
        bool fouled;
        QStringList boxes;
    } const cases[] = {
        {"the 1 driven to the head cushion", 3.0f, false, {}},
        {"a touch that reaches no cushion", 0.4f, true,
         {"Illegal shot | In 9 ball, at least one ball must hit a cushion per shot | 0 0 0 3 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewGame(kNineBall);
        ctx.referee.Breakshot = false;
        PlaceWhite(-1.0f, 0.0f);
        Place(2, -0.6f, 0.0f);
        // Lines balls 3 to 10 up 0.6 m beside the shot, at x from -1.5 to 0.6, so that the white
        // first meets ball 2, 0.4 m straight ahead of it.
        for (int i = 3; i <= 10; ++i) Place(i, -1.5f + 0.3f * (i - 3), 0.6f);
        ResetRecords();
        ASSERT_TRUE(StrikeReal({c.speed, 0, 0}));
        EXPECT_EQ(ctx.referee.FirstBallHit, 2);
        // Compares only as many leading boxes as the case expects; for the legal strike that is
        // none, and FoulsInARow below decides it.
        EXPECT_EQ(Boxes().mid(0, c.boxes.size()), c.boxes);
        EXPECT_EQ(P(1).FoulsInARow, c.fouled ? 1 : 0);
    }
}

}  // namespace
