/*
 * Checks where balls return to after leaving the table: RespotColours for snooker, RespotBalls for
 * 9 Ball, and Respotinfo for the text that announces it. A test racks a game first, because
 * Setupballs records the Spot that everything else is measured from. It then edits ball records
 * directly to pot balls or cover spots, and calls the rule code on the result. A potted ball comes
 * back when its Respot flag is set; otherwise it stays away and leaves its spot vacant.
 */
#include <gtest/gtest.h>

#include "foundation/vector_math.h"
#include "rules/racks.h"
#include "rules/referee_state.h"
#include "rules/respotting.h"
#include "rules_recorders.h"
#include "physics/physics_world.h"
#include "snooker_balls.h"

namespace {

class RespotTest : public ::testing::Test, protected RulesFixture {
protected:
    // Setupballs takes the type as an argument, so the game type in the referee state has to be
    // stored separately.
    void Rack(int32_t type) {
        ctx.referee.CurrentGame.GameType = type;
        Setupballs(type);
    }
    BallRecord& Ball(int i) { return ctx.table.Ball(i); }
    // The ball drops into a pocket, flagged to come back.
    void Pot(int i, bool respot = true) {
        // The place is a table corner below the cloth, far from the spots. That matters because a
        // ball off the table still blocks a position it lies on.
        Ball(i).OnTable = false;
        Ball(i).Position = {-1.83f, -0.915f, -0.05f};
        Ball(i).RestingInPocket = true;
        Ball(i).Supported = false;
        Ball(i).Respot = respot;
    }
    // Ball i is moved onto the own spot of owner.
    void Cover(int owner, int i) { Ball(i).Position = Ball(owner).Spot; }
    float Gap(int a, const Vec3& p) { return Vec3Length(Vec3Sub(Ball(a).Position, p)); }
    // Height is not checked here, since it depends on the game; the callers compare it themselves.
    void ExpectOnSpotOf(int ball, int owner) {
        EXPECT_FLOAT_EQ(Ball(ball).Position.x, Ball(owner).Spot.x) << ball << " on " << owner;
        EXPECT_FLOAT_EQ(Ball(ball).Position.y, Ball(owner).Spot.y) << ball << " on " << owner;
        EXPECT_TRUE(Ball(ball).OnTable);
        EXPECT_FALSE(Ball(ball).Respot);
        EXPECT_FALSE(Ball(ball).RestingInPocket);
    }
};

TEST_F(RespotTest, ColoursTakeTheirSpotThenTheHighestFreeOneBlackFirst) {
    struct Case {
        const char* what;
        std::vector<int> potted;                    // flagged to come back
        std::vector<int> off;                       // gone for good
        std::vector<std::pair<int, int>> covered;   // spot owner, red on it
        std::vector<std::pair<int, int>> expected;  // ball, spot owner
    };
    // A colour listed as off would otherwise sit on its own spot and cover it. In the fourth case
    // the black is placed first and takes the pink's spot, so the pink has to move on to the
    // blue's; the other order would give a different result.
    const std::vector<Case> cases = {
        {"free own spot", {kBlue}, {}, {}, {{kBlue, kBlue}}},
        {"black spot covered: the pink spot", {kBlack}, {kPink}, {{kBlack, 2}}, {{kBlack, kPink}}},
        {"black and pink spots covered: the blue spot", {kBlack}, {kPink, kBlue}, {{kBlack, 2}, {kPink, 3}},
         {{kBlack, kBlue}}},
        {"black and pink potted, black spot covered", {kBlack, kPink}, {kBlue}, {{kBlack, 2}},
         {{kBlack, kPink}, {kPink, kBlue}}},
        {"yellow's spot covered, the black gone: the black's", {kYellow}, {kBlack}, {{kYellow, 2}},
         {{kYellow, kBlack}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Racking again for each case puts every ball back on its spot, so no case sees the
        // changes of the one before.
        Rack(kFullSnooker);
        for (int i : c.potted) Pot(i);
        for (int i : c.off) Pot(i, false);
        for (auto [owner, red] : c.covered) Cover(owner, red);
        RespotColours(Live(), false);
        for (auto [ball, owner] : c.expected) {
            ExpectOnSpotOf(ball, owner);
            EXPECT_FLOAT_EQ(Ball(ball).Position.z, r + 0.0001f);
            EXPECT_TRUE(Ball(ball).Supported);
            EXPECT_FLOAT_EQ(Vec3Length(Ball(ball).Velocity), 0);
        }
        // A free spot was found in every case, so no warning may appear even though quiet is
        // false.
        EXPECT_TRUE(window.boxes.empty());
    }
}

TEST_F(RespotTest, AllSpotsCoveredTheColourStepsTowardsTheHeadWithAWarningUnlessQuiet) {
    for (bool quiet : {false, true}) {
        SCOPED_TRACE(quiet);
        // The window outlives the rounds, so boxes from an earlier one must not be counted.
        window.boxes.clear();
        Rack(kFullSnooker);
        // This leaves reds 2 to 7, exactly one for each of the six colour spots.
        for (int red = 8; red <= 16; ++red) Pot(red, false);
        Pot(kBlack);
        int red = 2;
        // Pairs owners and reds in order: red 2 on the yellow's spot, and so on up to red 7 on the
        // black's.
        for (int owner = kYellow; owner <= kBlack; ++owner) Cover(owner, red++);
        // Red 7 sits on the black's spot: the black stops just clear of it,
        // on the line of the table axis towards the head.
        RespotColours(Live(), quiet);
        const Vec3 spot = Ball(kBlack).Spot;
        EXPECT_TRUE(Ball(kBlack).OnTable);
        EXPECT_FALSE(Ball(kBlack).Respot);
        EXPECT_TRUE(Ball(kBlack).Supported);
        EXPECT_GT(Ball(kBlack).Position.x, spot.x);
        EXPECT_FLOAT_EQ(Ball(kBlack).Position.y, spot.y);
        EXPECT_FLOAT_EQ(Ball(kBlack).Position.z, r + 0.0001f);
        EXPECT_GE(Gap(7, Ball(kBlack).Position), 2 * r);
        // The upper limit keeps the search fine-grained: the black must stop within a tenth of a
        // radius of first being clear.
        EXPECT_LT(Gap(7, Ball(kBlack).Position), 2 * r + r / 10);
        if (quiet) {
            EXPECT_TRUE(window.boxes.empty());
        } else {
            // Has to be an ASSERT, because the lines below index the first box.
            ASSERT_EQ(window.boxes.size(), 1u);
            EXPECT_EQ(window.boxes[0].prompt,
                      "Black spot and all other spots are covered - positioning Black as close as possible");
            EXPECT_EQ(window.boxes[0].buttons, 680);
            EXPECT_EQ(window.boxes[0].title, "Respotting a colour");
        }
    }
}

TEST_F(RespotTest, ExactlyTwoRadiiCoversASpotButLeavesAPositionFree) {
    Rack(kFullSnooker);
    // The blue is taken away so that the distance to ball 2 alone decides the answers.
    Pot(kBlue, false);
    const Vec3 spot = Ball(kBlue).Spot;
    Ball(2).Position = Vec3Add(spot, {2 * r, 0, 0});
    // The two checks treat the limit differently: a spot counts as covered at a distance of 2r,
    // while a position is blocked only below 2r.
    EXPECT_FALSE(IsSpotFree(Live(), kBlue, 0));
    EXPECT_TRUE(IsSpotFree(Live(), kBlue, 2));  // the excepted ball
    EXPECT_TRUE(IsPositionFree(Live(), spot, kBlue));
    Ball(2).Position = Vec3Add(spot, {2 * r - 0.001f, 0, 0});
    EXPECT_FALSE(IsPositionFree(Live(), spot, kBlue));
    // A ball off the table never covers a spot but still takes its place.
    Ball(2).OnTable = false;
    EXPECT_TRUE(IsSpotFree(Live(), kBlue, 0));
    EXPECT_FALSE(IsPositionFree(Live(), spot, kBlue));
}

TEST_F(RespotTest, TheNineGoesToItsSpotOrTheNextFreeOneDownwards) {
    struct Case {
        const char* what;
        bool whiteOnNineSpot;
        std::vector<int> alsoOff;  // balls off the table, not respotted
        int expectedOwner;         // 0: no spot free
    };
    // Owners are ball indexes, one above the printed number, so 10 is the 9. With the white on the
    // 9's spot and ball 7 off, balls 9 and 8 still cover theirs, and the search going down first
    // finds spot 7.
    const std::vector<Case> cases = {
        {"own spot free", false, {}, 10},
        {"own spot covered: the 8's spot", true, {9}, 9},
        {"own, 8's and 7's spots covered: the 6's", true, {7}, 7},
        {"down to the 1's spot", true, {2}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rack(kNineBall);
        Pot(10);
        for (int i : c.alsoOff) Pot(i, false);
        if (c.whiteOnNineSpot) Cover(10, 1);
        RespotBalls(Live());
        ExpectOnSpotOf(10, c.expectedOwner);
        // The height comes from the spot, which lies at r + 0.001 in this game.
        EXPECT_FLOAT_EQ(Ball(10).Position.z, Ball(c.expectedOwner).Spot.z);
    }

    // Every spot covered: the 9 steps along -x from its own spot.
    Rack(kNineBall);
    Pot(10);
    // Balls 2 to 9 already stand on their own spots, so the white on the 9's spot covers the last
    // numbered one. By moving, though, it has left its own spot vacant, which the next line has to
    // close.
    Cover(10, 1);
    Ball(1).Spot = Ball(2).Spot;  // the white's own spot is taken too
    RespotBalls(Live());
    const Vec3 spot = Ball(10).Spot;
    // The 9 steps towards -x, whereas a snooker colour in the same position steps towards +x.
    EXPECT_LT(Ball(10).Position.x, spot.x);
    EXPECT_FLOAT_EQ(Ball(10).Position.y, spot.y);
    // The last argument excepts the 9 itself, which would otherwise block the place it stands on.
    EXPECT_TRUE(IsPositionFree(Live(), Ball(10).Position, 10));
    EXPECT_TRUE(Ball(10).OnTable);
    EXPECT_FALSE(Ball(10).Respot);
}

TEST_F(RespotTest, RespotinfoTellsTheHelpLineRule) {
    struct Case {
        const char* what;
        int ball;
        std::vector<int> off;
        std::vector<std::pair<int, int>> covered;
        QString expected;
    };
    // The search for the text runs from pink down to yellow. With all colours on, pink, blue and
    // brown cover their spots, so the green's own vacant one comes first. The last case leaves the
    // black's spot vacant and still expects the near-its-own-spot text, so that spot is not
    // considered.
    const std::vector<Case> cases = {
        {"the white", 1, {}, {}, ""},
        {"a red", 5, {}, {}, ""},
        {"away, the pink potted: the pink's spot", kGreen, {kPink}, {}, "Green would be respotted on the Pink spot."},
        {"away, all colours on: its own spot is the first free", kGreen, {}, {},
         "Green would be respotted on the Green spot."},
        {"pink's spot covered by a red: the blue's", kBrown, {kPink, kBlue}, {{kPink, 2}},
         "Brown would be respotted on the Blue spot."},
        {"pink to yellow covered, the black's spot free", kYellow, {kBlack}, {{kYellow, 6}},
         "Yellow would be respotted as near as possible to its own spot."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rack(kFullSnooker);
        // Moving the ball off its spot matters: left there, it would be reported as being on it,
        // as the check after the loop shows.
        Ball(c.ball).Position = {1.0f, 0.5f, r};
        for (int i : c.off) Pot(i, false);
        for (auto [owner, red] : c.covered) Cover(owner, red);
        EXPECT_EQ(Respotinfo(static_cast<int16_t>(c.ball)), c.expected);
    }
    Rack(kFullSnooker);
    EXPECT_EQ(Respotinfo(kGreen), "Green is on (and would go back on) its own spot");
}

}  // namespace
