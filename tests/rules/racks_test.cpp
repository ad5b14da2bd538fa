/*
 * Checks how Setupballs racks the balls of each game type: positions, names, values, colours,
 * groups and physical state. Setupballs writes into the current game context, and the tests
 * compare that with coordinates worked out here from the ball radius r and a 3.66 long table
 * centred on the origin, with its ends at x = -1.83 and 1.83. 9 Ball has two paths: random slots
 * off line, and slots derived from names and scores when an opponent index is set. The context is
 * not cleared between racks, so values a game type leaves alone carry over to the next.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <cstdlib>

#include "foundation/random.h"
#include "physics/ball_colours.h"
#include "rules/racks.h"
#include "rules/referee_state.h"
#include "rules_recorders.h"
#include "snooker_balls.h"

namespace {

class RacksTest : public ::testing::Test, protected RulesFixture {
protected:
    BallRecord& Ball(int i) { return ctx.table.Ball(i); }

    // Height is left out because it differs by game: r + 0.0001 in snooker, r + 0.001 in Pool and
    // 9 Ball.
    void ExpectAt(int ball, float x, float y) {
        EXPECT_NEAR(Ball(ball).Position.x, x, 1e-5f) << "ball " << ball;
        EXPECT_NEAR(Ball(ball).Position.y, y, 1e-5f) << "ball " << ball;
    }

    // Every pair of balls 1..NumBalls at least 2r apart (centre to centre).
    void ExpectNoOverlap() {
        // No tolerance is given, so the small spacing factors of the racks must keep neighbours
        // apart. In snooker, rows lie 1.732r apart and neighbours 1.005r to the side, which makes
        // about 2.0025r between centres.
        for (int i = 1; i <= ctx.table.NumBalls; ++i)
            for (int j = i + 1; j <= ctx.table.NumBalls; ++j)
                EXPECT_GE(Vec3Dist(Ball(i).Position, Ball(j).Position), 2 * r)
                    << "balls " << i << " and " << j;
    }

    // Where 9 Ball's slot s (3..9) lies on the frame.
    static Vec3 NineBallSlot(int s) {
        // Each row holds half-steps along the table and to the side, for slots 3 to 9. {0, 0} and
        // {4, 0} are absent because ball 2 at the apex and ball 10 in the middle have fixed
        // places.
        static const int km[7][2] = {{4, 2}, {4, -2}, {6, -1}, {8, 0}, {2, -1}, {6, 1}, {2, 1}};
        const float unit = 1.001f * r;
        const float apexX = -1.83f + 3.66f * 0.75f;
        // The second step is negated because the side axis points to -y. Slot 3 with {4, 2} thus
        // lies 3.48 units behind the apex and at y = -2 units.
        return {apexX + 0.87f * km[s - 3][0] * unit, -km[s - 3][1] * unit, r + 0.001f};
    }
};

TEST_F(RacksTest, FullSnookerOnAThreeSixtySixFrame) {
    Setupballs(kFullSnooker);

    EXPECT_EQ(ctx.physics.BallRadius, r);
    EXPECT_FLOAT_EQ(ctx.inPlay.TableFrame.TableLength, 3.66f);
    EXPECT_EQ(ctx.referee.NumReds, 15);
    ASSERT_EQ(ctx.table.NumBalls, 22);
    EXPECT_NEAR(ctx.table.BaulkPoint.x, -1.09f, 1e-5f);
    EXPECT_NEAR(ctx.table.DRadius, 0.29f, 1e-6f);
    EXPECT_NEAR(ctx.table.YellowSpot.x, -1.09f, 1e-5f);
    EXPECT_NEAR(ctx.table.YellowSpot.y, 0.29f, 1e-6f);
    EXPECT_NEAR(ctx.table.GreenSpot.y, -0.29f, 1e-6f);

    // The white starts a fifth of the length from the end: -1.83 + 0.732 = -1.098, just behind the
    // baulk line and inside the D.
    ExpectAt(1, -1.098f, -0.183f);
    ExpectAt(2, 0.915f, 0);              // apex red
    ExpectAt(17, -1.09f, 0.29f);         // yellow
    ExpectAt(18, -1.09f, -0.29f);        // green
    ExpectAt(19, -1.09f, 0);             // brown
    ExpectAt(20, 0, 0);                  // blue
    // 2.01r instead of 2r leaves a small gap between the pink and the apex red.
    ExpectAt(21, 0.915f - 2.01f * r, 0);  // pink
    ExpectAt(22, 1.506f, 0);             // black
    // Row 4 (reds 12..16), lateral steps +4..-4 on a side axis pointing to -y.
    ExpectAt(12, 0.915f + 0.866f * 8 * r, -4 * 1.005f * r);
    // Rows 0 to 3 use up ten reds, balls 2 to 11, so row 4 begins with ball 12. Ball 16 mirrors it
    // across the centre line.
    ExpectAt(16, 0.915f + 0.866f * 8 * r, 4 * 1.005f * r);

    const QString names[] = {"White", "Red 1", "Red 15", "Yellow", "Green",
                             "Brown", "Blue", "Pink", "Black"};
    // The four arrays run in parallel. Balls 2 and 16 are the first and last red, which share
    // value 1 and colour 2.
    const int balls[] = {1, 2, 16, 17, 18, 19, 20, 21, 22};
    const int values[] = {-4, 1, 1, 2, 3, 4, 5, 6, 7};
    const int colours[] = {1, 2, 2, 3, 4, 5, 6, 7, 8};
    for (int k = 0; k < 9; ++k) {
        const BallRecord& b = Ball(balls[k]);
        EXPECT_EQ(b.Name, names[k]);
        EXPECT_EQ(b.Value, values[k]) << balls[k];
        EXPECT_EQ(b.Colour, colours[k]) << balls[k];
    }
    for (int i = 1; i <= 22; ++i) {
        const BallRecord& b = Ball(i);
        EXPECT_EQ(b.Position.z, r + 0.0001f);
        // Spot is where a ball goes back to later, so it has to match the racked position from the
        // start.
        EXPECT_TRUE(Vec3Equal(b.Spot, b.Position));
        EXPECT_TRUE(b.OnTable && b.AtRest && b.Supported);
        EXPECT_FALSE(b.Respot);
        EXPECT_EQ(b.Group, 0);
        EXPECT_EQ(b.Mass, 0.25f);
        // The inertia of a solid sphere, two fifths of mass times radius squared.
        EXPECT_FLOAT_EQ(b.Inertia, 0.4f * 0.25f * r * r);
        EXPECT_EQ(b.Orientation.m11, 1);
        EXPECT_EQ(b.Orientation.m44, 1);
    }
    EXPECT_EQ(static_cast<uint32_t>(ctx.ballColours[2]), 0xFFD20A14u);
    EXPECT_EQ(static_cast<uint32_t>(ctx.ballColours[8]), 0xFF000000u);
    ExpectNoOverlap();
}

// The table's light changes how bright a ball looks, not its hue: every
// coloured snooker ball must differ from every other in hue, or a pink reads
// as a red in the pack.
TEST_F(RacksTest, EachSnookerColourIsPlainlyItsOwn) {
    Setupballs(kFullSnooker);
    const char* names[] = {"", "", "red", "yellow", "green", "brown", "blue", "pink"};
    // White (1) and black (8) are skipped, since shades of grey have no hue to compare.
    for (int a = 2; a <= 7; ++a) {
        for (int b = a + 1; b <= 7; ++b) {
            const QColor ca = QColor::fromRgba(static_cast<QRgb>(ctx.ballColours[static_cast<size_t>(a)]));
            const QColor cb = QColor::fromRgba(static_cast<QRgb>(ctx.ballColours[static_cast<size_t>(b)]));
            const int apart = std::abs(ca.hsvHue() - cb.hsvHue());
            // Hue is an angle, so the shorter way round counts: 350 and 10 differ by 340 one way
            // but 20 the other, which just passes.
            EXPECT_GE(std::min(apart, 360 - apart), 20) << names[a] << " and " << names[b];
        }
    }
}

TEST_F(RacksTest, BallCountsAndReds) {
    struct Case {
        int32_t type;
        int numBalls;
        int numReds;
    };
    // Ten differs from the 1 that Test Snooker must set, so the first case proves the number is
    // overwritten.
    ctx.referee.NumReds = 10;
    // The order matters: Pool and 9 Ball expect 21 because Mega Snooker ran just before them. In
    // the snooker games the ball count is the reds plus seven, for the white and six colours.
    for (const Case c : {Case{kTestSnooker, 8, 1}, Case{kShortSnooker, 17, 10},
                         Case{kFullSnooker, 22, 15}, Case{kMegaSnooker, 28, 21},
                         Case{kPool, 16, 21}, Case{kNineBall, 10, 21}}) {
        Setupballs(c.type);
        EXPECT_EQ(ctx.table.NumBalls, c.numBalls) << c.type;
        EXPECT_EQ(ctx.referee.NumReds, c.numReds) << c.type;  // Pool and 9 Ball keep it
        if (c.type != kPool) ExpectNoOverlap();
    }
    Setupballs(kTestSnooker);
    ExpectAt(2, 0.915f, 0);  // the one red on the pink point
    Setupballs(kMegaSnooker);
    EXPECT_EQ(Ball(28).Name, QStringLiteral("Black"));
    // Twenty-one reds fill rows 0 to 5 as balls 2 to 22. The last row is ten half-steps deep, and
    // ball 22 closes it at side step 5.
    ExpectAt(22, 0.915f + 0.866f * 10 * r, 5 * 1.005f * r);
}

TEST_F(RacksTest, PoolTriangle) {
    // Marker values show what the rack leaves untouched: ball 7 must still hold 107 afterwards,
    // while the white is given -4.
    for (int i = 2; i <= 16; ++i) Ball(i).Value = static_cast<int16_t>(100 + i);
    Setupballs(kPool);

    ASSERT_EQ(ctx.table.NumBalls, 16);
    ExpectAt(1, -1.83f + 0.2f * 3.66f, 0);
    const float apex = -1.83f + 0.75f * 3.66f;
    ExpectAt(2, apex, 0);
    ExpectAt(9, apex + 0.86f * 4 * 1.005f * r, 0);  // the black in the middle of row 3
    EXPECT_EQ(Ball(1).Name, QStringLiteral("White"));
    // Names are compared character for character: "YellowSpot  1" has two blanks, "RedSpot 3" has
    // one. A ball's index is its number plus one.
    EXPECT_EQ(Ball(2).Name, QStringLiteral("YellowSpot  1"));
    EXPECT_EQ(Ball(4).Name, QStringLiteral("RedSpot 3"));
    EXPECT_EQ(Ball(9).Name, QStringLiteral("BlackSpot  8"));
    EXPECT_EQ(Ball(16).Name, QStringLiteral("BrownStripe  15"));
    // Groups are 1 for spots, 2 for stripes, 4 for the black and 8 for the white.
    EXPECT_EQ(Ball(1).Group, 8);
    EXPECT_EQ(Ball(9).Group, 4);
    EXPECT_EQ(Ball(5).Group, 2);   // purple 4 is a stripe
    EXPECT_EQ(Ball(13).Group, 1);  // purple 12 is a spot
    EXPECT_EQ(Ball(10).Colour, 2);
    EXPECT_EQ(Ball(9).Colour, 9);
    EXPECT_EQ(Ball(1).Value, -4);
    EXPECT_EQ(Ball(7).Value, 107);  // values of the numbered balls stay
    EXPECT_EQ(Ball(1).NumberLabel, QStringLiteral("0"));
    EXPECT_EQ(Ball(16).NumberLabel, QStringLiteral("15"));
    EXPECT_EQ(Ball(3).Position.z, r + 0.001f);
    EXPECT_EQ(Ball(3).Mass, 0.25f);
    EXPECT_EQ(static_cast<uint32_t>(ctx.ballColours[5]), 0xFF9614FAu);
    EXPECT_EQ(static_cast<uint32_t>(ctx.ballColours[1]), 0xFFF0F0F0u);  // the snooker white
}

TEST_F(RacksTest, NineBallOffLineTakesSevenDifferentSlots) {
    // A fixed seed makes the random racks repeatable. The five games draw from the same running
    // sequence, so they are not restarts of one rack.
    RandomSource seeded(7);
    SetRandomSource(&seeded);
    for (int game = 0; game < 5; ++game) {
        Setupballs(kNineBall);
        ASSERT_EQ(ctx.table.NumBalls, 10);
        ExpectNoOverlap();
        QSet<int> used;
        for (int i = 3; i <= 9; ++i) {
            for (int s = 3; s <= 9; ++s) {
                const Vec3 p = NineBallSlot(s);
                if (std::abs(Ball(i).Position.x - p.x) < 1e-5f &&
                    std::abs(Ball(i).Position.y - p.y) < 1e-5f)
                    used.insert(s);
            }
        }
        // Seven balls hitting seven different slots means that no slot is empty or used twice.
        EXPECT_EQ(used.size(), 7);
    }
    SetRandomSource(nullptr);

    EXPECT_EQ(Ball(1).Name, QStringLiteral("White"));
    EXPECT_EQ(Ball(5).Name, QStringLiteral("Purplespot4"));
    EXPECT_EQ(Ball(10).Name, QStringLiteral("9 ball"));
    EXPECT_EQ(Ball(10).Colour, 2);
    EXPECT_EQ(Ball(10).Group, 2);
    EXPECT_EQ(Ball(1).Group, 8);
    // The white counts 1 in this game, against -4 in snooker and Pool.
    EXPECT_EQ(Ball(1).Value, 1);
    EXPECT_EQ(Ball(10).NumberLabel, QStringLiteral("9"));
    ExpectAt(1, -1.83f + 0.25f * 3.66f, 0);
    ExpectAt(2, -1.83f + 0.75f * 3.66f, 0);
    // Four half-steps behind the apex on the centre line is the middle of the diamond.
    ExpectAt(10, -1.83f + 0.75f * 3.66f + 0.87f * 4 * 1.001f * r, 0);
}

// Ball i of an on-line rack lies in slot ((codes) x (legs x score2 + score1) + i) mod 7 + 3,
// on every machine.
TEST_F(RacksTest, NineBallOnLineSlotsAgreeOnTwoGameContexts) {
    struct Leg {
        int16_t score1;
        int16_t score2;
        int16_t legs;
    };
    for (const Leg leg : {Leg{0, 0, 3}, Leg{1, 2, 3}, Leg{7, 7, 15}}) {
        std::vector<Vec3> first;
        for (int machine = 0; machine < 2; ++machine) {
            // While it lives, this context is the one setupplayers and Setupballs work on, not the
            // fixture's ctx. It is created anew for each pass, so nothing carries over from the
            // first machine to the second.
            GameContext other;
            setupplayers();
            UseLongTableFrame(other);
            other.referee.CurrentGame.OpponentIndex = 12;
            // Names are set after setupplayers, which would overwrite them with its placeholders.
            other.referee.Player(1).Name = QStringLiteral("Ann");
            other.referee.Player(2).Name = QString::fromUtf8("\xc3\xa9mile");  // 0xE9
            other.referee.Player(1).Score = leg.score1;
            other.referee.Player(2).Score = leg.score2;
            other.referee.Legs = leg.legs;
            Setupballs(kNineBall);
            // The codes of the two first letters, 65 + 233 = 298. For scores 1 and 2 over 3 legs
            // the factor is 3 x 2 + 1 = 7, and 298 x 7 = 2086 leaves no remainder by 7, so ball 3
            // gets slot 3 + 3 = 6. Seven consecutive values of i leave seven different remainders,
            // so no slot is shared.
            const int64_t codes = 'A' + 0xE9;
            for (int i = 3; i <= 9; ++i) {
                // Computed in 64 bits, because large 16-bit scores and legs would take the product
                // past 32 bits.
                const int slot = static_cast<int>(
                    (codes * (int64_t{leg.legs} * leg.score2 + leg.score1) + i) % 7 + 3);
                const Vec3 expected = NineBallSlot(slot);
                EXPECT_NEAR(other.table.Ball(i).Position.x, expected.x, 1e-5f) << i;
                EXPECT_NEAR(other.table.Ball(i).Position.y, expected.y, 1e-5f) << i;
                if (machine == 0)
                    first.push_back(other.table.Ball(i).Position);
                else
                    EXPECT_TRUE(Vec3Equal(other.table.Ball(i).Position,
                                          first[static_cast<size_t>(i - 3)]));
            }
            // At 0-0 the factor is zero and the names drop out, so the slot depends on i alone.
            if (leg.score1 == 0 && leg.score2 == 0) {
                for (int i = 3; i <= 9; ++i)
                    EXPECT_NEAR(other.table.Ball(i).Position.y, NineBallSlot(i % 7 + 3).y, 1e-6f);
            }
        }
    }
}

TEST_F(RacksTest, NineBallRepairsAFrameWithoutHorizontalAxes) {
    ctx.inPlay.TableFrame.TableAxis = {0, 0, 1};
    ctx.inPlay.TableFrame.SideAxis = {0, 0, 0};
    Setupballs(kNineBall);
    // The repair is written back to the frame itself, so later users of the axes see it too.
    EXPECT_EQ(ctx.inPlay.TableFrame.TableAxis.x, 1);
    EXPECT_EQ(ctx.inPlay.TableFrame.SideAxis.y, 1);
    // With the upright axis still in use the rack would climb instead of lying flat, so equal
    // heights show that the repaired axes were used.
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(Ball(i).Position.z, r + 0.001f);
    EXPECT_GT(Ball(10).Position.x, Ball(2).Position.x);
}

TEST_F(RacksTest, AFaultIsReportedAndTheRackStopsWhereItGot) {
    // An opponent index selects the on-line path, which needs the first letter of both names.
    ctx.referee.CurrentGame.OpponentIndex = 3;
    ctx.referee.Player(1).Name.clear();  // no first character to take
    Setupballs(kNineBall);
    EXPECT_TRUE(ErrorFormText().contains(QStringLiteral(" in Setupballs")));
    // The error is caught inside Setupballs, so the call returns normally. Count and names were
    // set before the slots were worked out and therefore remain.
    EXPECT_EQ(ctx.table.NumBalls, 10);
    EXPECT_EQ(Ball(10).Name, QStringLiteral("9 ball"));
}

}  // namespace
