/*
 * Checks how frames, legs and matches come to an end in snooker, pool and 9 Ball, and what follows
 * from it: winner, scores, message boxes, commands sent, counters and sounds. A test sets up table
 * and players through Start, then plays a scripted shot or calls a rule function such as
 * checkforgameover or ProcessConcession directly, and compares the recorded effects. Game state is
 * shared through ctx, while effects gather in ui, link and sounds, so old records have to be
 * cleared before the step under test. Coin tosses are made repeatable by seeding the fixture's
 * generator.
 */
#include <gtest/gtest.h>

#include "foundation/hive.h"
#include "foundation/random.h"
#include "rules/ball_on.h"
#include "rules/frames.h"
#include "rules/referee_calls.h"
#include "foul_sounds.h"
#include "shot_driver.h"
#include "snooker_balls.h"

namespace {

// A generator whose first number is below 0.5 (heads) or not.
uint64_t SeedFor(bool heads) {
    // The search has no upper bound: it tries 1, 2, 3 and so on, and ends only when a seed's first
    // draw falls on the wanted side.
    for (uint64_t seed = 1;; ++seed) {
        RandomSource probe(seed);
        // With heads wanted, a first draw of 0.3 gives true == true and the seed is taken. A draw
        // of exactly 0.5 counts as tails.
        if ((probe.Rnd() < 0.5f) == heads) return seed;
    }
}

// ShotDriver supplies the table, the players and the recorders; this fixture adds the random
// source and the sounds, and the setups that several tests share.
class FrameTest : public ::testing::Test, protected ShotDriver {
protected:
    // Members are built before the constructor body runs, so the address handed out here already
    // belongs to a finished generator.
    FrameTest() { SetRandomSource(&rng); }
    // Takes the pointer back while rng still exists; members are destroyed after this body, and
    // the global source would otherwise be left dangling.
    ~FrameTest() override { SetRandomSource(nullptr); }

    // Begins a game between Ann (1) and Bob (2) with clean records. The tests of play on line pass
    // 5 as opponentIndex, and iAm says which of the two players this program stands for. It may be
    // called repeatedly within one test, as the loops over cases do.
    void Start(int32_t type, bool computer2 = false, int32_t opponentIndex = 0, int16_t iAm = 1) {
        NewGame(type, 1, computer2, opponentIndex, iAm);
        P(1).Name = "Ann";
        P(2).Name = "Bob";
        // Makes the next shot an ordinary one instead of the opening break.
        ctx.referee.Breakshot = false;
        // Must come after NewGame, so that whatever the setup itself recorded does not show up in
        // a test's expectations.
        ResetRecords();
        sounds.files.clear();
        // The counters start from a known value, so an expected "1" means exactly one more win or
        // loss since Start.
        ctx.hive.SetValue("wins", "0");
        ctx.hive.SetValue("losses", "0");
    }
    // Snooker with only the white and the black left, Ann on turn on it.
    void OnTheBlack(int16_t ann, int16_t bob, int16_t currentBreak = 0, bool computer2 = false) {
        Start(kFullSnooker, computer2);
        // Ball 1 is the white, so the loop begins at 2 and stops short of the black.
        for (int i = 2; i < kBlack; ++i) Remove(i);
        P(1).Score = ann;
        P(2).Score = bob;
        P(1).BallOn = kBlack;
        P(2).BallOn = kBlack;
        ctx.referee.CurrentBreak = currentBreak;
    }
    QString Counter(const char* key) { return ctx.hive.GetValue(key, "0"); }
    RefereeState& Ref() { return ctx.referee; }
    QStringList Heard() const { return sounds.files; }

    RandomSource rng{SeedFor(true)};
    // Built from ctx, which belongs to the ShotDriver base and therefore exists before this
    // member.
    HeardSounds sounds{ctx};
};

TEST_F(FrameTest, SnookerFrameEnds) {
    // A ballOn of 0 means that the black has gone as well. A winner of 0 means that nobody has
    // won, either because the frame goes on or because it ended null and void.
    struct Case {
        const char* what;
        int16_t ann, bob, currentBreak;
        int16_t ballOn;  // Ann's
        bool computer2, forPoints;
        bool over;
        int16_t winner;
        QStringList boxes, sends;
        QString losses;
        bool applause;
    };
    const QString nullAndVoid =
        "Game Over | The frame was conceded before any points were scored - it is null and void | 0 0 0 0 0";
    // The first two rows mark the limit set by the 7 points of the last black: 60-52 is a lead of
    // 8 and ends the frame, 60-53 is a lead of 7 and does not. With a break running, the frame
    // goes on while the breaker leads (60 + 20 against 40), but ends when the breaker is too far
    // behind (30 + 5 against 60).
    const std::vector<Case> cases = {
        {"on the black, no break, 60-52", 60, 52, 0, kBlack, false, false, true, 1, {}, {"reportwin: 1"}, "0", true},
        {"on the black, no break, 60-53", 60, 53, 0, kBlack, false, false, false, 0, {}, {}, "0", false},
        {"on the black, 60 and a break of 20 against 40", 60, 40, 20, kBlack, false, false, false, 0, {}, {}, "0",
         false},
        {"on the black, 30 and a break of 5 against 60", 30, 60, 5, kBlack, false, false, true, 2, {}, {}, "1",
         false},
        {"the black gone, the computer ahead", 40, 50, 0, 0, true, false, true, 2, {}, {"reportwin: 2"}, "0", false},
        {"nothing scored between people", 0, 0, 0, 0, false, false, true, 0, {nullAndVoid}, {}, "0", false},
        {"nothing scored against the computer, ranked", 0, 0, 0, 0, true, true, true, 2,
         {"Game Over | Conceding a 'for points' game against the computer counts as a loss (regardless of the "
          "scores) | 0 0 0 0 0"},
         {"reportwin: 2"}, "0", false},
        {"nothing scored against the computer, unranked", 0, 0, 0, 0, true, false, true, 0, {}, {}, "0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OnTheBlack(c.ann, c.bob, c.currentBreak, c.computer2);
        // OnTheBlack leaves the black on the table, so the rows where the colours are finished
        // have to take it off themselves.
        if (c.ballOn == 0) Remove(kBlack);
        P(1).BallOn = c.ballOn;
        Ref().CurrentGame.ForPoints = c.forPoints;
        // False means that the check is an ordinary one after play; the concession test passes
        // true.
        checkforgameover(Live(), Referee(), false);
        EXPECT_EQ(Ref().gameover, c.over);
        EXPECT_EQ(Ref().Winner, c.winner);
        EXPECT_EQ(Boxes(), c.boxes);
        // Filtering keeps just the reports of a result, so other commands sent on the way do not
        // matter here. A win by the computer is reported from here, whereas a win by Bob as a
        // person only adds to the local losses.
        EXPECT_EQ(link.sends.filter("reportwin"), c.sends);
        EXPECT_EQ(Counter("losses"), c.losses);
        EXPECT_EQ(Counter("wins"), "0");  // a snooker frame is never counted
        EXPECT_EQ(Heard().contains("sounds\\crowd\\applause.wav"), c.applause);
        // The break is banked only when the frame ends.
        EXPECT_EQ(P(1).Score, c.over ? c.ann + c.currentBreak : c.ann);
    }
}

TEST_F(FrameTest, ATiedFrameGoesToTheRespottedBlackAndAFoulOnItEndsTheFrame) {
    for (bool heads : {true, false}) {
        SCOPED_TRACE(heads);
        // Seeded before the shot because the toss happens inside it. The test relies on the toss
        // using the first number drawn after this, so a new draw in between could change the
        // starter.
        rng.Seed(SeedFor(heads));
        // Ann pots the last black to tie the frame.
        OnTheBlack(43, 50);
        // The black is worth 7, so 43 becomes 50 and levels the score with Bob.
        Shot(kBlack, {kBlack});
        EXPECT_FALSE(Ref().gameover);
        EXPECT_EQ(P(1).Score, 50);
        EXPECT_TRUE(Ref().RespottedBlack);
        EXPECT_TRUE(Ball(kBlack).OnTable);
        EXPECT_FLOAT_EQ(Ball(kBlack).Position.x, Ball(kBlack).Spot.x);
        EXPECT_EQ(P(1).BallOn, kBlack);
        EXPECT_EQ(P(2).BallOn, kBlack);
        // Heads gives the start to player 1. Below, 3 - starter is the other player: 1 becomes 2
        // and 2 becomes 1.
        const int16_t starter = heads ? 1 : 2;
        EXPECT_EQ(Ref().CurrentPlayer, starter);
        EXPECT_EQ(Boxes(), QStringList{QString("Tie break | A coin has been tossed, %1 will start. | 0 0 0 0 0")
                                           .arg(P(starter).Name)});
        // The white comes back in hand for the starter.
        EXPECT_TRUE(Ball(1).Respot);
        EXPECT_TRUE(Ref().CueBallInHand);
        EXPECT_EQ(Mode(), 3);

        // The starter misses the black: the other player wins at once.
        Place(1, -1.2f, 0.1f);
        ResetRecords();
        // Hitting no ball is a foul worth 7 to the other player, 50 + 7 = 57, and on the
        // re-spotted black that settles the frame.
        Shot(0);
        EXPECT_TRUE(Ref().gameover);
        EXPECT_EQ(Ref().Winner, 3 - starter);
        EXPECT_EQ(P(3 - starter).Score, 57);
    }
}

// Player 1's program tosses, shows the result and tells the other program who starts. Player 2's
// program shows and sends nothing, puts player 1 on turn and waits in the same mode that player
// 1's program enters after losing the toss.
TEST_F(FrameTest, TheTossOnLineIsPlayer1sAndTravels) {
    struct Case {
        int16_t iAm;
        int16_t tiedBy;  // on turn when the black tied the frame
        bool heads;
        int16_t starter;
        QStringList boxes, sends;
        QString mode;
    };
    const std::vector<Case> cases = {
        {1, 1, true, 1, {"Tie break | A coin has been tossed, you start. | 0 0 0 0 0"}, {"opponent: IHITOFF]"}, ""},
        {1, 1, false, 2, {"Tie break | A coin has been tossed, your opponent will start. | 0 0 0 0 0"},
         {"opponent: YOUHITOFF]"}, "110 1 1"},
        // Player 2's program waits for the command, even when its player
        // tied the frame and would be on turn.
        {2, 1, true, 1, {}, {}, "110 1 1"},
        {2, 2, true, 1, {}, {}, "110 1 1"},
    };
    for (const Case& c : cases) {
        // Packs the case into one number for the failure message: iAm 1, tiedBy 2 and heads would
        // read 121.
        SCOPED_TRACE(c.iAm * 100 + c.tiedBy * 10 + c.heads);
        Start(kFullSnooker, false, 5, c.iAm);
        // TieBreakToss is called directly here, so the black has to be taken off by hand; the
        // later check that it is on the table then shows that the toss put it back.
        Remove(kBlack);  // potted to tie the frame
        clock.Advance(10);
        rng.Seed(SeedFor(c.heads));
        Ref().CurrentPlayer = c.tiedBy;
        TieBreakToss(Live(), Referee());
        EXPECT_EQ(Ref().CurrentPlayer, c.starter);
        EXPECT_EQ(Boxes(), c.boxes);
        EXPECT_EQ(link.sends, c.sends);
        // An empty string stands for no mode having been set, which is what happens when the local
        // player wins the toss.
        EXPECT_EQ(ui.modes.isEmpty() ? QString() : ui.modes.last(), c.mode);
        EXPECT_TRUE(Ref().RespottedBlack);
        EXPECT_TRUE(Ball(kBlack).OnTable);
        EXPECT_EQ(Heard(), QStringList{"sounds\\table\\toss.wav"});
    }
}

// SetupDraw has to leave just the white and the black, with Ann on 100 and Bob 7 behind, so that
// Bob's pot makes it 100 all.
TEST_F(FrameTest, SetupDrawThenTheBlackTies) {
    Start(kFullSnooker);
    SetupDraw();
    for (int i = 2; i < kBlack; ++i) EXPECT_FALSE(Ball(i).OnTable) << i;
    EXPECT_TRUE(Ball(1).OnTable);
    EXPECT_TRUE(Ball(kBlack).OnTable);
    Ref().CurrentPlayer = 2;
    Shot(kBlack, {kBlack});
    EXPECT_EQ(P(1).Score, 100);
    EXPECT_EQ(P(2).Score, 100);
    EXPECT_FALSE(Ref().gameover);
    EXPECT_TRUE(Ref().RespottedBlack);
    // Only the start of the message is compared, so the test holds whoever wins the toss. value(0)
    // yields an empty string if there is no box, which fails the check without reading past the
    // end of the list.
    EXPECT_TRUE(Boxes().value(0).startsWith("Tie break | A coin has been tossed,"));
}

TEST_F(FrameTest, PoolOverThreeLegs) {
    Start(kPool);
    Ref().Legs = 3;
    Ref().StartingPlayer = 1;
    // Rebuilds the end of a leg from any state, so it can be called again after a new leg has been
    // racked. It must reset Breakshot and the player on turn, because the new leg has set Bob to
    // break. Ball 9 is the black.
    auto annPotsTheBlack = [&] {
        Ref().Breakshot = false;
        for (int i = 2; i <= 16; ++i)
            if (i != 9) Remove(i);
        Place(9, 0.5f, 0.2f);
        Ref().CurrentPlayer = 1;
        P(1).Group = kOnTheBlack;
        P(2).Group = kStripes;
        ResetRecords();
        Shot(9, {9});
    };
    // Read before the shot, because the pause between legs passes on the test clock inside the
    // shot.
    const double before = clock.MonotonicSeconds();
    annPotsTheBlack();
    // 1 of 3 legs does not exceed 1.5: a new leg 3 s later, Bob breaking.
    EXPECT_EQ(P(1).Score, 1);
    EXPECT_EQ(P(2).Score, 0);
    EXPECT_EQ(ui.redraws, QList<bool>{false});
    EXPECT_DOUBLE_EQ(clock.MonotonicSeconds() - before, 3.0);
    EXPECT_EQ(Ref().StartingPlayer, 2);
    EXPECT_EQ(Ref().CurrentPlayer, 2);
    EXPECT_TRUE(Ref().Breakshot);
    EXPECT_FALSE(Ref().gameover);
    EXPECT_TRUE(Ball(9).OnTable);
    EXPECT_TRUE(Boxes().isEmpty());

    // Emptied so that a list still empty after the second pot proves that no further leg was laid
    // out. Two legs exceed 1.5, which ends the match.
    ui.redraws.clear();
    annPotsTheBlack();
    EXPECT_EQ(P(1).Score, 2);
    EXPECT_TRUE(Ref().gameover);
    EXPECT_EQ(Ref().Winner, 1);
    EXPECT_TRUE(ui.redraws.isEmpty());
    EXPECT_EQ(Counter("wins"), "1");
    EXPECT_EQ(link.sends.filter("reportwin"), QStringList{"reportwin: 1"});
    EXPECT_TRUE(Heard().contains("sounds\\crowd\\applause.wav"));
    EXPECT_TRUE(ui.modes.contains("3 0 1"));

    // The black down with a foul gives the leg to the other player.
    Start(kPool);
    // With a single leg, one point exceeds 0.5, so this leg also decides the match.
    Ref().Legs = 1;
    for (int i = 2; i <= 16; ++i)
        if (i != 9) Remove(i);
    P(1).Group = kOnTheBlack;
    // Ball 1 among the potted balls is the white, which turns the winning pot into a foul.
    Shot(9, {9, 1});
    EXPECT_EQ(Ref().Winner, 2);
    EXPECT_EQ(P(2).Score, 1);
    EXPECT_EQ(Counter("losses"), "1");
    EXPECT_TRUE(link.sends.filter("reportwin").isEmpty());  // Bob's program reports
}

TEST_F(FrameTest, NineBallLegsAndTheThirdFoul) {
    Start(kNineBall);
    Ref().Legs = 3;
    Ref().StartingPlayer = 1;
    // Ann hits the 1 and the 9 drops.
    auto annPotsTheNine = [&] {
        Ref().Breakshot = false;
        for (int i = 3; i <= 9; ++i) Remove(i);
        Place(2, 0.3f, 0.2f);
        Place(10, 0.6f, 0.2f);
        Ref().CurrentPlayer = 1;
        ResetRecords();
        Shot(2, {10});
    };
    annPotsTheNine();
    EXPECT_EQ(P(1).Score, 1);
    EXPECT_EQ(Boxes(), QStringList{"End of Leg | Ann wins this leg | 0 0 0 0 0"});
    EXPECT_EQ(Ref().StartingPlayer, 2);
    EXPECT_FALSE(Ref().gameover);
    EXPECT_TRUE(Ball(10).OnTable);

    annPotsTheNine();
    EXPECT_EQ(P(1).Score, 2);
    EXPECT_TRUE(Ref().gameover);
    EXPECT_EQ(Ref().Winner, 1);
    EXPECT_EQ(Boxes(), QStringList{QString("Game over | Game over - %1 wins the match | 0 0 0 0 0").arg(P(1).Name)});
    EXPECT_EQ(Counter("wins"), "1");
    EXPECT_EQ(link.sends.filter("reportwin"), QStringList{"reportwin: 1"});

    // Bob fouls for the third time in a row: the leg is Ann's with the 9
    // still on the table.
    Start(kNineBall);
    Ref().Legs = 3;
    Ref().CurrentPlayer = 2;
    // Two fouls are already on record, so the miss that follows is the third.
    P(2).FoulsInARow = 2;
    Shot(0);
    EXPECT_EQ(P(1).Score, 1);
    EXPECT_TRUE(Boxes().contains("End of Leg | Ann wins this leg | 0 0 0 0 0"));

    // Nothing ends on a push-out.
    Start(kNineBall);
    // With the 9 gone the leg would normally be decided, so the push-out flag is what keeps the
    // score at 0.
    Remove(10);
    Ref().PushoutShot = true;
    checkforgameover(Live(), Referee(), false);
    EXPECT_EQ(P(1).Score, 0);
    EXPECT_TRUE(Boxes().isEmpty());
}

// A concession ends the game for the winner the conceding code named,
// whoever is on turn, push-out or not.
TEST_F(FrameTest, TheConcessionEntryEndsEveryGameForTheNamedWinner) {
    // The onTurn and pushout columns vary while the winner stays Bob, which shows that neither of
    // them may override the winner named beforehand.
    struct Case {
        const char* what;
        int32_t type;
        int16_t onTurn;
        bool pushout;
        QStringList boxes;
        int16_t winnerScore;
    };
    const QString bobWins = "Game over | Game over - Bob wins the match | 0 0 0 0 0";
    const std::vector<Case> cases = {
        {"snooker, the computer's turn", kFullSnooker, 2, false, {}, 5},
        {"snooker, Ann's turn", kFullSnooker, 1, false, {}, 5},
        {"Pool, the computer's turn", kPool, 2, false, {}, 3},
        {"Pool, Ann's turn", kPool, 1, false, {}, 3},
        {"9 Ball, the computer's turn", kNineBall, 2, false, {bobWins}, 3},
        {"9 Ball after a push-out", kNineBall, 1, true, {bobWins}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(c.type, true);
        Ref().Legs = 3;
        // The comparison yields 0 or 1, so snooker starts at 10-5 and the other games at 0-0. Bob
        // is behind in snooker and still has to win, with his 5 points untouched.
        P(1).Score = 10 * (c.type != kNineBall && c.type != kPool);
        P(2).Score = 5 * (c.type != kNineBall && c.type != kPool);
        Ref().CurrentPlayer = c.onTurn;
        Ref().PushoutShot = c.pushout;
        // What the concession does before it asks for the end.
        Ref().Winner = 2;
        P(c.onTurn).BallOn = (c.type == kPool || c.type == kNineBall) ? -1 : 0;
        checkforgameover(Live(), Referee(), true);
        EXPECT_TRUE(Ref().gameover);
        EXPECT_EQ(Ref().Winner, 2);
        // In pool and 9 Ball the winner's score is raised to the number of legs, 3 here; snooker
        // points stay as they were.
        EXPECT_EQ(P(2).Score, c.winnerScore);
        EXPECT_EQ(Boxes(), c.boxes);
        EXPECT_EQ(link.sends.filter("reportwin"), QStringList{"reportwin: 2"});
        EXPECT_TRUE(ui.redraws.isEmpty());  // no next leg
        EXPECT_FALSE(Heard().contains("sounds\\crowd\\applause.wav"));
    }
}

TEST_F(FrameTest, AnOpponentWhoConcededOrWentLosesOnTheirTurn) {
    // The acts column is both the return value expected and whether the game ends. A winner of 0
    // with acts set is a game that ends without a winner.
    struct Case {
        const char* what;
        int16_t onTurn;
        bool force, noResponse;
        int16_t mine, theirs;
        bool acts;
        int16_t winner;
    };
    // A concession wins even from behind (0 against 30). If the opponent has gone silent the score
    // decides: leading 30-20 wins, while trailing 20-30 ends the game with no win counted or
    // reported. On my own turn nothing happens unless it is forced.
    const std::vector<Case> cases = {
        {"their turn", 2, false, false, 0, 30, true, 1},
        {"my turn", 1, false, false, 0, 0, false, 0},
        {"gone silent, I lead", 2, false, true, 30, 20, true, 1},
        {"gone silent, I trail", 2, false, true, 20, 30, true, 0},
        {"forced on my turn", 1, true, false, 0, 0, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(kFullSnooker, false, 5, 1);
        ctx.hive.SetValue("wins", "0");
        // The forced case starts without the flag, so that the force argument alone has to bring
        // about the end.
        Ref().CurrentGame.OpponentConceded = c.force ? 0 : 1;
        link.noResponseWarned = c.noResponse;
        Ref().CurrentPlayer = c.onTurn;
        P(1).Score = c.mine;
        P(2).Score = c.theirs;
        EXPECT_EQ(ProcessConcession(Referee(), c.force), c.acts);
        EXPECT_EQ(Ref().gameover, c.acts);
        EXPECT_EQ(Ref().Winner, c.winner);
        EXPECT_EQ(Counter("wins"), c.winner ? "1" : "0");
        EXPECT_EQ(link.sends.filter("reportwin"), c.winner ? QStringList{"reportwin: 1"} : QStringList{});
        // The flag is used up once it has been acted on. In the "my turn" row it stays 1, so the
        // concession can still take effect when the turn passes to the opponent.
        EXPECT_EQ(Ref().CurrentGame.OpponentConceded, c.acts || c.force ? 0 : 1);
    }

    // A frame or leg that goes on still ends when the opponent has conceded
    // out of turn and the turn has passed to them, in every game.
    for (const int32_t type : {kFullSnooker, kPool, kNineBall}) {
        SCOPED_TRACE(type);
        Start(type, false, 5, 1);
        Ref().CurrentGame.OpponentConceded = 1;
        Ref().CurrentPlayer = 2;
        // The third argument is false: the ordinary end-of-game check has to notice the pending
        // concession by itself.
        checkforgameover(Live(), Referee(), false);
        EXPECT_TRUE(Ref().gameover);
        EXPECT_EQ(Ref().Winner, 1);
    }

    ResetRecords();
    // The loop's last pass left the game over, and in that state the menu leads to a single quit
    // confirmation with false.
    mnuConcede_Click();
    EXPECT_EQ(ui.quitConfirmations, QList<bool>{false});
}

TEST_F(FrameTest, TheHighestBreak) {
    // The stored value is the record kept in the hive, while HighBreak belongs to the player in
    // this game; the two are checked separately.
    struct Case {
        const char* what;
        int16_t currentBreak;
        QString stored;
        int16_t iAm, onTurn;
        QString after;
        bool celebrated;
    };
    // The record changes for the local player's break, or for either player's when iAm is 0. The 8
    // updates the record without box or applause, so beating it is not by itself enough for a
    // celebration.
    const std::vector<Case> cases = {
        {"a break of 8 beats 5 silently", 8, "5", 1, 1, "8", false},
        {"a break of 12 beats 5", 12, "5", 1, 1, "12", true},
        {"a break of 12 short of 20", 12, "20", 1, 1, "20", false},
        {"the other player's break", 12, "5", 1, 2, "5", false},
        {"two computers", 12, "5", 0, 2, "12", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(kFullSnooker);
        sounds.files.clear();
        ctx.hive.SetValue("HighestBreak", c.stored);
        Ref().IAmPlayer = c.iAm;
        Ref().CurrentPlayer = c.onTurn;
        // Starting from 10, a break of 12 makes HighBreak 12 and moves 10 to PreviousHighBreak,
        // while a break of 8 leaves them at 10 and 0. This holds for the other player's break too,
        // although the stored record is left alone.
        P(c.onTurn).HighBreak = 10;
        Ref().CurrentBreak = c.currentBreak;
        CheckHighestBreak(Referee());
        EXPECT_EQ(Counter("HighestBreak"), c.after);
        EXPECT_EQ(P(c.onTurn).HighBreak, std::max<int16_t>(10, c.currentBreak));
        EXPECT_EQ(P(c.onTurn).PreviousHighBreak, c.currentBreak > 10 ? 10 : 0);
        EXPECT_EQ(Heard().contains("sounds\\crowd\\applause.wav"), c.celebrated);
        EXPECT_EQ(Boxes(), c.celebrated ? QStringList{QString(" | Congratulations you scored a new highest break "
                                                              "of %1 | 627 0 0 0 0")
                                                          .arg(c.currentBreak)}
                                        : QStringList{});
    }
}

}  // namespace
