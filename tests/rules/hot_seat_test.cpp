// Whole games of two people at one machine, played by scripted shots: at
// every turn the player on turn, the mode, the boxes and the commands sent
// are checked, and the game is played until it is over.
#include <gtest/gtest.h>

#include "foundation/hive.h"
#include "foundation/random.h"
#include "rules/ball_on.h"
#include "rules/frames.h"
#include "rules/players.h"
#include "rules/referee_calls.h"
#include "foul_sounds.h"
#include "shot_driver.h"

namespace {

class HotSeatTest : public ::testing::Test, protected ShotDriver {
protected:
    HotSeatTest() { SetRandomSource(&rng); }
    ~HotSeatTest() override { SetRandomSource(nullptr); }

    // A game with a guest at this computer, as its menu sets it up: both
    // players people, nothing at stake, the white in hand for the breaker.
    void GuestGame(int32_t type, int16_t legs = 3) {
        NewGame(type);
        RefereeState& ref = ctx.referee;
        ref.CurrentGame.ForPoints = false;
        ref.CurrentGame.OpponentID = 0;
        P(1).IsComputer = false;
        P(2).IsComputer = false;
        SetLocalPlayernames();
        ref.Legs = legs;
        Ball(1).Respot = true;
        ui.Setmode(3, 0, true);
        SetupBallInHand(Live(), Referee());
        ctx.hive.SetValue("wins", "0");
        ctx.hive.SetValue("losses", "0");
        ResetRecords();
    }

    // The state after a shot: who is on turn, the mode, what was asked and
    // sent. Forgets it for the next turn.
    void Turn(int16_t player, int32_t mode, const QStringList& boxes = {}, const QStringList& sends = {},
              int line = __builtin_LINE()) {
        SCOPED_TRACE(line);
        EXPECT_EQ(ctx.referee.CurrentPlayer, player);
        EXPECT_EQ(Mode(), mode);
        EXPECT_EQ(Boxes(), boxes);
        EXPECT_EQ(link.sends, sends);
        ResetRecords();
    }
    // The white comes to rest at (x, y): placed by the player in hand or
    // left there by the last shot.
    void White(float x, float y) { Place(1, x, y); }
    QString Name(int n) { return ctx.referee.Player(n).Name; }
    QString MessageFor(int n) { return "Message for " + Name(n); }
    RefereeState& Ref() { return ctx.referee; }

    // The lowest red on the table.
    int16_t ARed() {
        for (int16_t i = 2; i <= Ref().NumReds + 1; ++i)
            if (Ball(i).OnTable) return i;
        return 0;
    }
    // The player on turn pots the ball on (the black after a red).
    void PotTheBallOn() {
        const int16_t on = P(Ref().CurrentPlayer).BallOn;
        const int16_t ball = on == kBallOnAnyRed ? ARed() : on == kBallOnAnyColour ? ctx.table.NumBalls : on;
        Shot(ball, {ball});
    }

    RandomSource rng{7};
    HeardSounds sounds{ctx};
};

// The reds on at the break, by the size of the rack.
int16_t BreakRed(int16_t reds) {
    switch (reds) {
    case 1: return 2;
    case 10: return 8;
    case 15: return 12;
    default: return 17;
    }
}

class SnookerHotSeat : public HotSeatTest, public ::testing::WithParamInterface<int32_t> {
public:
    void Play();
};

void SnookerHotSeat::Play() {
    const int32_t type = GetParam();
    GuestGame(type);
    const int16_t black = ctx.table.NumBalls;
    const int16_t yellow = static_cast<int16_t>(Ref().NumReds + 2);
    EXPECT_EQ(Name(2), "Guest");
    EXPECT_EQ(Mode(), 3);

    // 1 breaks without a pot.
    White(-1.2f, 0.1f);
    Shot(BreakRed(Ref().NumReds));
    // The break is over: the menus locked during it open again.
    Turn(2, 1, {}, {"connected for game: 0", "connected for game: 0"});

    // 2 pots a red and the black (which comes back), then goes in-off the
    // ball on: 1 is asked and takes the white in hand.
    PotTheBallOn();
    EXPECT_EQ(Ref().CurrentBreak, 1);
    Turn(2, 1);
    PotTheBallOn();
    EXPECT_TRUE(Ball(black).OnTable);
    EXPECT_EQ(Ref().CurrentBreak, 8);
    Turn(2, 1);
    const int16_t on = ARed() != 0 ? ARed() : yellow;
    Shot(on, {1});
    EXPECT_EQ(P(2).Score, 8);
    EXPECT_EQ(P(2).HighBreak, 8);
    EXPECT_EQ(P(1).Score, 4);
    Turn(1, 3, {MessageFor(1) + " | " + Name(2) +
                " has potted the white - would you like them to take the next shot ? | 4 10 3 0 1"});
    Press(3);
    EXPECT_TRUE(Ref().CueBallInHand);
    Turn(1, 3);

    White(-1.2f, 0.1f);
    // 1 misses everything: 2 chooses to have the balls put back.
    const Vec3 whiteAtStroke = Ball(1).Position;
    Strike();
    White(1.5f, -0.7f);
    EndShot();
    EXPECT_EQ(P(2).Score, 12);
    ASSERT_EQ(ui.threeButtonBoxes.size(), 1u);
    EXPECT_EQ(ui.threeButtonBoxes[0].title, MessageFor(2));
    ui.threeButtonBoxes.clear();
    Turn(2, 1);
    Press(15);
    EXPECT_FLOAT_EQ(Ball(1).Position.x, whiteAtStroke.x);
    Turn(1, 1, {}, {"opponent: REPLAYMISS]"});

    // 1 clears the reds, each with the black.
    while (ARed() != 0) {
        PotTheBallOn();
        PotTheBallOn();
    }
    Turn(1, 1);
    EXPECT_EQ(P(1).BallOn, yellow);

    // On the yellow 1 touches nothing and leaves 2 snookered behind the
    // blue: a free ball, which 2 takes and pots as the yellow.
    Strike();
    White(-1.5f, 0.6f);
    Place(yellow, 1.0f, 0.6f);
    Place(yellow + 3, 0.0f, 0.6f);
    EndShot();
    EXPECT_TRUE(Ref().FreeBallFlag);
    QStringList asked;
    // 1's clearance, the best break so far, is told when the visit ends.
    if (Ref().NumReds > 1) {
        asked << QString(" | Congratulations you scored a new highest break of %1 | 627 0 0 0 0")
                     .arg((Ref().NumReds - 1) * 8);
    }
    asked << MessageFor(2) + " - FREE BALL | Your opponent has fouled leaving you snookered\r\nWould you like to "
                             "play a free ball ?\r\n(You may play any ball as if it were the Yellow) \r\nAnswer "
                             "'No' to make " + Name(1) + " play the next shot instead. | 4 3 10 0 1";
    Turn(2, 1, asked);
    Press(3);
    NominateBall(Referee(), static_cast<int16_t>(yellow + 3));
    const int16_t before = P(2).Score;
    Shot(static_cast<int16_t>(yellow + 3), {static_cast<int16_t>(yellow + 3)});
    EXPECT_EQ(P(2).Score, before);
    EXPECT_EQ(Ref().CurrentBreak, 2);
    EXPECT_TRUE(Ball(yellow + 3).OnTable);  // the free ball comes back
    EXPECT_FALSE(Ref().FreeBallFlag);
    Turn(2, 1);

    // 2 clears the colours and the frame ends.
    while (!Ref().gameover && !Ref().RespottedBlack) PotTheBallOn();
    if (Ref().RespottedBlack) {
        // A tie: the starter fouls the re-spotted black and loses.
        const int16_t starter = Ref().CurrentPlayer;
        White(-1.2f, 0.1f);
        ResetRecords();
        Shot(0);
        EXPECT_EQ(Ref().Winner, 3 - starter);
    }
    EXPECT_TRUE(Ref().gameover);
    const int16_t winner = P(1).Score > P(2).Score ? 1 : 2;
    EXPECT_EQ(Ref().Winner, winner);
    // The local user (1) reports a win; a loss to the guest counts.
    EXPECT_EQ(link.sends.filter("reportwin"), winner == 1 ? QStringList{"reportwin: 1"} : QStringList{});
    EXPECT_EQ(ctx.hive.GetValue("losses", "0"), winner == 1 ? "0" : "1");
}

TEST_P(SnookerHotSeat, AFrameToTheEnd) { Play(); }

INSTANTIATE_TEST_SUITE_P(EverySnookerGame, SnookerHotSeat,
                         ::testing::Values(kShortSnooker, kFullSnooker, kMegaSnooker, kTestSnooker));

// Test Snooker's one red and six colours, shared so that the frame ties on
// the last black and is settled on the re-spotted one.
TEST_F(HotSeatTest, TestSnookerTiesAndIsSettledOnTheRespottedBlack) {
    GuestGame(kTestSnooker);
    const int16_t yellow = 3, green = 4, brown = 5, blue = 6, pink = 7, black = 8;
    White(-1.2f, 0.1f);
    // 1: the red, the yellow twice and the green, 8; the brown stays.
    Shot(2, {2});
    Turn(1, 1, {}, {"connected for game: 0", "connected for game: 0"});
    Shot(yellow, {yellow});
    EXPECT_TRUE(Ball(yellow).OnTable);
    for (int16_t colour : {yellow, green}) {
        EXPECT_EQ(P(1).BallOn, colour);
        Shot(colour, {colour});
        Turn(1, 1);
    }
    Shot(brown);
    EXPECT_EQ(P(1).Score, 8);
    Turn(2, 1);
    // 2: brown, blue and pink, 15; the black stays.
    for (int16_t colour : {brown, blue, pink}) {
        Shot(colour, {colour});
        Turn(2, 1);
    }
    Shot(black);
    EXPECT_EQ(P(2).Score, 15);
    Turn(1, 1);
    // 1 pots the black: 15 all. The coin decides who plays the re-spotted
    // black, with the white in hand.
    rng.Seed(3);
    RandomSource probe(3);
    const int16_t starter = probe.Rnd() < 0.5f ? 1 : 2;
    Shot(black, {black});
    EXPECT_EQ(P(1).Score, 15);
    EXPECT_TRUE(Ref().RespottedBlack);
    EXPECT_TRUE(Ball(black).OnTable);
    EXPECT_FALSE(Ref().gameover);
    Turn(starter, 3, {"Tie break | A coin has been tossed, " + Name(starter) + " will start. | 0 0 0 0 0"});
    // The starter misses the black: the other player wins the frame.
    White(-1.2f, 0.1f);
    Shot(0);
    EXPECT_TRUE(Ref().gameover);
    EXPECT_EQ(Ref().Winner, 3 - starter);
    EXPECT_EQ(P(3 - starter).Score, 22);
    EXPECT_EQ(link.sends.filter("reportwin"), starter == 2 ? QStringList{"reportwin: 1"} : QStringList{});
    EXPECT_EQ(ctx.hive.GetValue("losses", "0"), starter == 2 ? "0" : "1");
}

// Pool over three legs: groups after the break, a foul and the two visits
// it gives, the black to win each leg.
TEST_F(HotSeatTest, PoolMatchOverThreeLegs) {
    GuestGame(kPool, 3);
    const std::vector<int16_t> spots{2, 3, 4, 6, 7, 8, 13}, stripes{5, 10, 11, 12, 14, 15, 16};
    auto clear = [&](const std::vector<int16_t>& group, int16_t player) {
        for (int16_t ball : group) {
            if (!Ball(ball).OnTable) continue;
            Shot(ball, {ball});
            Turn(player, 1);
        }
        EXPECT_EQ(P(player).Group, kOnTheBlack);
    };

    // Leg 1: 1 breaks and pots a spot: spots for 1, stripes for 2.
    White(-1.2f, 0);
    Shot(2, {3});
    EXPECT_EQ(P(1).Group, kSpots);
    EXPECT_EQ(P(2).Group, kStripes);
    Turn(1, 1, {}, {"connected for game: 0", "connected for game: 0"});
    // 1 hits a stripe first: 2 has two visits.
    Shot(5);
    EXPECT_TRUE(Ref().FreeShotPending);
    Turn(2, 1);
    Shot(10);
    Turn(2, 1);
    Shot(10);
    Turn(1, 1);
    clear(spots, 1);
    const double before = clock.MonotonicSeconds();
    Shot(9, {9});
    // 1 of 3 legs: the next leg begins 3 s later, 2 breaking with the white in hand.
    EXPECT_EQ(P(1).Score, 1);
    EXPECT_DOUBLE_EQ(clock.MonotonicSeconds() - before, 3.0);
    EXPECT_EQ(ui.redraws, QList<bool>{false});
    ui.redraws.clear();
    EXPECT_TRUE(Ref().Breakshot);
    EXPECT_EQ(P(1).Group, kOpenTable);
    // The next leg asks the result server about the stakes again.
    Turn(2, 3, {}, {"connected for game: 0", "result: STAKES^1000^0^4^3^1^0]", "connected for game: 0"});

    // Leg 2: 2 breaks without a pot; 1 takes the stripes and the match.
    White(-1.2f, 0);
    Shot(2, {}, {2, 3});
    Turn(1, 1, {}, {"connected for game: 0", "connected for game: 0"});
    Shot(10, {10});
    EXPECT_EQ(P(1).Group, kStripes);
    Turn(1, 1);
    clear(stripes, 1);
    Shot(9, {9});
    EXPECT_TRUE(Ref().gameover);
    EXPECT_EQ(Ref().Winner, 1);
    EXPECT_EQ(P(1).Score, 2);
    EXPECT_TRUE(ui.redraws.isEmpty());
    EXPECT_TRUE(ui.modes.contains("3 0 1"));
    EXPECT_EQ(link.sends.filter("reportwin"), QStringList{"reportwin: 1"});
    EXPECT_EQ(ctx.hive.GetValue("wins", "0"), "1");
}

// 9 Ball over three legs: the pushout question after a legal break, three
// fouls in a row, a push-out handed back, the 9 on a combination.
TEST_F(HotSeatTest, NineBallMatchOverThreeLegs) {
    GuestGame(kNineBall, 3);
    const QString pushoutQuestion = MessageFor(1) + " | Do you wish to claim a pushout? | 4 7 3 0 0";

    // Leg 1: 1 breaks and pots the 2; 1 may claim a push-out and does not.
    White(-1.2f, 0);
    Shot(2, {3});
    Turn(1, 1, {pushoutQuestion}, {"connected for game: 0", "connected for game: 0"});
    Press(3);
    // Three fouls in a row by 1, with 2 playing safe between them.
    const QStringList warnings{"",
                               "Danger of fouling out | " + Name(1) + " has made 2 fouls in a row | 680 0 0 0 0",
                               "Fouled out | " + Name(1) + " has made 3 fouls in a row | 680 0 0 0 0"};
    for (int foul = 1; foul <= 3; ++foul) {
        SCOPED_TRACE(foul);
        Shot(0, {}, {1});  // the white runs into a cushion and nothing else
        EXPECT_EQ(P(1).FoulsInARow, foul == 3 ? 0 : foul);  // the next leg starts afresh
        if (foul < 3) {
            Turn(2, 3, warnings[foul - 1].isEmpty() ? QStringList{} : QStringList{warnings[foul - 1]});
            White(-1.2f, 0);
            Shot(2, {}, {2});  // the lowest ball to a cushion, nothing potted
            Turn(1, 1);
        }
    }
    // Fouled out: the leg is 2's, and 2 breaks the next one.
    EXPECT_EQ(P(2).Score, 1);
    Turn(2, 3, {warnings[2], "End of Leg | " + Name(2) + " wins this leg | 0 0 0 0 0"},
         {"result: STAKES^1000^0^5^3^1^0]", "connected for game: 0"});

    // Leg 2: a legal break without a pot; 1 claims the push-out.
    White(-1.2f, 0);
    Shot(2, {}, {2, 3, 4, 5});
    Turn(1, 1, {pushoutQuestion}, {"connected for game: 0", "connected for game: 0"});
    Press(7);
    EXPECT_TRUE(Ref().PushoutShot);
    Turn(1, 1, {}, {"opponent: PUSHOUT]"});
    // The push-out hits any ball: 2 is asked whether 1 shoots again, says
    // no and plays.
    Shot(6);
    Turn(1, 110, {MessageFor(2) + " | would you like " + Name(1) + " to shoot again? | 4 5 6 0 0"});
    Press(6);
    Turn(2, 1);
    // 2 pots the 9 off the 1: the second leg and the match.
    Shot(2, {10});
    EXPECT_TRUE(Ref().gameover);
    EXPECT_EQ(Ref().Winner, 2);
    EXPECT_EQ(P(2).Score, 2);
    EXPECT_EQ(Boxes(), QStringList{"Game over | Game over - " + Name(2) + " wins the match | 0 0 0 0 0"});
    EXPECT_EQ(ctx.hive.GetValue("losses", "0"), "1");
    EXPECT_TRUE(link.sends.filter("reportwin").isEmpty());  // the winner's program reports
}

}  // namespace
