#include <gtest/gtest.h>

#include "rules/ball_on.h"
#include "rules/fouls.h"
#include "rules/referee_calls.h"
#include "foul_sounds.h"
#include "shot_driver.h"
#include "snooker_balls.h"

namespace {

class FoulTest : public ::testing::Test, protected ShotDriver {
protected:
    // A snooker game after the break, Ann (1) on turn; only the white and
    // the given balls stay on the table.
    void Snooker(const std::vector<int>& keep, bool computer2 = false, int32_t opponentIndex = 0) {
        NewGame(kFullSnooker, 1, computer2, opponentIndex);
        P(1).Name = "Ann";
        P(2).Name = "Bob";
        ctx.referee.Breakshot = false;
        for (int i = 2; i <= 22; ++i) Remove(i);
        Place(1, -1.0f, 0.3f);
        float x = 0.0f;
        for (int i : keep) {
            Place(i, x, 0.3f);
            x += 0.2f;
        }
        SetLowestBallOn(Live(), Referee());
        ui.Setmode(1, 1, true);
        ResetRecords();
    }
    // The white at (-1, 0), the only red at (1, 0) and the pink between:
    // whoever is on the reds is snookered.
    void SnookeredOnTheRed(bool computer2 = false, int32_t opponentIndex = 0) {
        Snooker({2, kPink}, computer2, opponentIndex);
        Place(1, -1.0f, 0);
        Place(kPink, 0, 0);
        Place(2, 1.0f, 0);
        SetLowestBallOn(Live(), Referee());
    }
    // The referee's voice heard so far.
    QStringList Voice() const { return sounds.files.filter(QStringLiteral("sounds\\ref\\")); }
    // Ann strikes and touches nothing; the foul sound was already called
    // during the shot, so the voice after it is heard whole.
    void MissEverything() {
        Strike();
        Ref().FoulSoundPlayed = true;
        EndShot();
    }
    RefereeState& Ref() { return ctx.referee; }

    HeardSounds sounds{ctx};
};

TEST_F(FoulTest, FoulValuesAndTheMissRule) {
    struct Case {
        const char* what;
        std::vector<int> keep;
        int16_t ballOn;      // 0: the lowest ball on
        int16_t nominated;
        bool redCloseToWhite;
        int16_t annScore, bobScore;
        int16_t foul;
        bool miss;
    };
    const std::vector<Case> cases = {
        {"nothing hit on the reds", {2, 3}, 0, 0, false, 0, 0, 4, true},
        {"a red within 4R of the white", {2, 3}, 0, 0, true, 0, 0, 4, false},
        {"on the pink", {kPink, kBlack}, 0, 0, false, 0, 0, 6, true},
        {"on a colour with the black nominated", {2, kYellow, kBlack}, 33, kBlack, false, 0, 0, 7, true},
        {"on any colour, nothing nominated", {2, kYellow, kBlack}, 33, 0, false, 0, 0, 4, true},
        {"Ann needs snookers", {kBlack}, 0, 0, false, 0, 20, 7, false},
        {"Bob needs snookers once the foul is his", {kPink, kBlack}, 0, 0, false, 30, 0, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Snooker(c.keep);
        if (c.redCloseToWhite) Place(2, -1.0f + 3.9f * r, 0.3f);
        if (c.ballOn != 0) P(1).BallOn = c.ballOn;
        if (c.nominated != 0) NominateBall(Referee(), c.nominated);
        P(1).Score = c.annScore;
        P(2).Score = c.bobScore;
        sounds.files.clear();
        clock.Advance(10);  // past the quiet time of the last foul call
        const double before = clock.MonotonicSeconds();
        Shot(0);
        EXPECT_EQ(Ref().worstfoul, c.foul);
        EXPECT_EQ(Ref().MissFlag, c.miss);
        EXPECT_EQ(P(1).Score, c.annScore);
        EXPECT_EQ(P(2).Score, c.bobScore + c.foul);
        EXPECT_EQ(Ref().CurrentPlayer, 2);
        EXPECT_EQ(Ref().CurrentBreak, 0);
        // The foul call, then a second's pause (the number that follows
        // falls in the fallback player's quiet time).
        EXPECT_EQ(Voice(), QStringList{"sounds\\ref\\foul.wav"});
        EXPECT_DOUBLE_EQ(clock.MonotonicSeconds() - before, 1.0);
    }
}

TEST_F(FoulTest, AFoulSoundAlreadyPlayedIsNotRepeated) {
    for (bool nearRed : {false, true}) {
        SCOPED_TRACE(nearRed);
        Snooker({2, 3});
        if (nearRed) Place(2, -1.0f + 3.9f * r, 0.3f);
        sounds.files.clear();
        const double before = clock.MonotonicSeconds();
        Strike();
        Ref().FoulSoundPlayed = true;  // called during the shot
        EndShot();
        QStringList expected{"sounds\\ref\\Four.wav"};
        if (!nearRed) expected << "sounds\\ref\\miss.wav";
        EXPECT_EQ(Voice(), expected);
        EXPECT_DOUBLE_EQ(clock.MonotonicSeconds(), before);
        EXPECT_FALSE(Ref().FoulSoundPlayed);  // ready for the next shot
    }
}

TEST_F(FoulTest, ABreakGrowsWhilePotsGoOnAndIsBankedWhenTheVisitEnds) {
    Snooker({2, 3, kPink});
    Shot(2, {2});
    EXPECT_EQ(Ref().CurrentBreak, 1);
    EXPECT_EQ(P(1).BallOn, 33);
    EXPECT_EQ(Ref().CurrentPlayer, 1);
    EXPECT_EQ(ui.modes.last(), "1 1 1");
    Place(kPink, 0.5f, 0.5f);
    Shot(kPink, {kPink});
    EXPECT_EQ(Ref().CurrentBreak, 7);
    EXPECT_EQ(P(1).BallOn, 32);
    EXPECT_EQ(Voice(), (QStringList{"sounds\\ref\\One.wav", "sounds\\ref\\Seven.wav"}));
    EXPECT_EQ(P(1).Score, 0);

    Shot(3);  // a red hit, nothing potted
    EXPECT_EQ(P(1).Score, 7);
    EXPECT_EQ(P(1).HighBreak, 7);
    EXPECT_EQ(Ref().CurrentBreak, 0);
    EXPECT_EQ(Ref().CurrentPlayer, 2);
    EXPECT_EQ(P(2).BallOn, 32);
    EXPECT_TRUE(window.boxes.empty());

    // Against the computer the person keeps the table after a pot; the
    // computer's own visit waits.
    Snooker({2, 3}, true);
    Shot(2, {2});
    EXPECT_EQ(ui.modes.last(), "1 1 1");
    Ref().CurrentPlayer = 2;
    P(2).BallOn = 32;
    Shot(3, {3});
    EXPECT_EQ(ui.modes.last(), "110 1 1");
}

TEST_F(FoulTest, TheNonOffenderIsAskedByTheFoul) {
    struct Case {
        const char* what;
        std::function<void()> shot;
        QString box;
        int32_t modeAfterYes;  // 3: the white in hand
    };
    const std::vector<Case> cases = {
        {"the white potted", [&] { Shot(2, {1}); },
         "Message for Bob | Ann has potted the white - would you like them to take the next shot ? | 4 10 3 0 1", 3},
        {"a colour potted off a red", [&] { Shot(2, {kPink}); },
         "Fouled | Ann has fouled - would you like them to take the next shot ? | 4 10 3 0 0", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Snooker({2, 3, kPink});
        c.shot();
        EXPECT_EQ(Boxes(), QStringList{c.box});
        EXPECT_TRUE(ui.threeButtonBoxes.empty());
        // Yes: Ann plays again, with the white in hand when it went down.
        ResetRecords();
        Press(10);
        EXPECT_EQ(Ref().CurrentPlayer, 1);
        EXPECT_EQ(link.sends, QStringList{"opponent: PLAYNEXT]"});
        EXPECT_EQ(Mode(), c.modeAfterYes);
    }

    // Nothing is asked of the computer, of a remote player or after the game.
    for (int who : {0, 1, 2}) {
        SCOPED_TRACE(who);
        Snooker({2, 3, kPink}, who == 0, who == 1 ? 7 : 0);
        if (who == 2) Ref().gameover = true;
        Shot(2, {1});
        EXPECT_TRUE(Boxes().isEmpty());
    }
}

TEST_F(FoulTest, AMissOffersThreeAnswers) {
    Snooker({2, 3});
    P(1).Name = "Annabelle-Christabel Smith";
    const Vec3 whiteAtStroke = Ball(1).Position;
    Strike();
    Place(1, 1.5f, -0.6f);  // the white ran on
    EndShot();
    ASSERT_EQ(ui.threeButtonBoxes.size(), 1u);
    const auto& box = ui.threeButtonBoxes[0];
    EXPECT_EQ(box.prompt, "Your opponent has fouled, a miss has been called.");
    EXPECT_EQ(box.title, "Message for Bob");
    EXPECT_EQ(box.ops, (QList<long>{10, 15, 16}));
    EXPECT_EQ(box.captions, (QStringList{"Have Annabelle-Christabel play the next shot",
                                         "Have the balls reset and Annabelle-Christabel play again",
                                         "You play the next shot"}));
    EXPECT_TRUE(Boxes().isEmpty());

    // 15: the position of the stroke comes back and the offender plays.
    ResetRecords();
    Ref().CueBallInHand = true;
    Press(15);
    EXPECT_EQ(Ref().CurrentPlayer, 1);
    EXPECT_FLOAT_EQ(Ball(1).Position.x, whiteAtStroke.x);
    EXPECT_FLOAT_EQ(Ball(1).Position.y, whiteAtStroke.y);
    EXPECT_EQ(P(1).BallOn, 32);
    EXPECT_FALSE(Ref().CueBallInHand);
    EXPECT_EQ(link.sends, QStringList{"opponent: REPLAYMISS]"});
    EXPECT_EQ(Mode(), 1);

    // 16: Bob plays on from where the balls lie.
    Shot(0);
    ResetRecords();
    Press(16);
    EXPECT_FALSE(Ref().MissFlag);
    EXPECT_EQ(Ref().CurrentPlayer, 2);
    EXPECT_TRUE(link.sends.isEmpty());
    EXPECT_TRUE(ui.modes.isEmpty());  // the white was never in hand

    // 10: Ann plays the next shot from here.
    Ref().CurrentPlayer = 1;
    Shot(0);
    ResetRecords();
    Press(10);
    EXPECT_EQ(Ref().CurrentPlayer, 1);
    EXPECT_EQ(link.sends, QStringList{"opponent: PLAYNEXT]"});
}

TEST_F(FoulTest, AFoulThatLeavesTheOpponentSnookeredOffersAFreeBall) {
    const QString freeBall = "Message for Bob - FREE BALL | Your opponent has fouled leaving you snookered\r\n"
                             "Would you like to play a free ball ?\r\n(You may play any ball as if it were %1) \r\n"
                             "Answer 'No' to make Ann play the next shot instead. | 4 3 10 0 1";
    SnookeredOnTheRed();
    MissEverything();
    EXPECT_EQ(Boxes(), QStringList{freeBall.arg("a red")});
    EXPECT_EQ(Voice().last(), "sounds\\ref\\freeball.wav");
    EXPECT_TRUE(Ref().FreeBallFlag);
    EXPECT_FALSE(Ref().MissFlag);
    EXPECT_TRUE(ui.threeButtonBoxes.empty());
    // No: the offender plays, and the free ball is gone with the turn.
    Press(10);
    EXPECT_EQ(Ref().CurrentPlayer, 1);
    EXPECT_FALSE(Ref().FreeBallFlag);

    // On the yellow the question names it.
    SnookeredOnTheRed();
    Remove(2);
    Place(kYellow, 1.0f, 0);
    SetLowestBallOn(Live(), Referee());
    MissEverything();
    EXPECT_EQ(Boxes(), QStringList{freeBall.arg("the Yellow")});

    // A remote non-offender gets the sound and the flag; the question is
    // asked on the other machine.
    SnookeredOnTheRed(false, 7);
    MissEverything();
    EXPECT_TRUE(Boxes().isEmpty());
    EXPECT_TRUE(Ref().FreeBallFlag);
    EXPECT_EQ(Voice().last(), "sounds\\ref\\freeball.wav");
}

TEST_F(FoulTest, TheComputerNeverTakesAFreeBall) {
    SnookeredOnTheRed(true);
    Shot(0);
    EXPECT_EQ(Boxes(), QStringList{"Foul | You have fouled leaving the computer snookered, Please take the next "
                                   "shot | 0 0 0 0 0"});
    EXPECT_EQ(Ref().CurrentPlayer, 1);
    EXPECT_FALSE(Ref().MissFlag);
    EXPECT_FALSE(Ref().FreeBallFlag);
    EXPECT_EQ(Mode(), 1);
}

TEST_F(FoulTest, AFreeBallSnookerLeavingTheComputerSnookeredHandsTheTableBackWithoutAFreeBall) {
    // Ann plays the pink as her free ball and leaves it between the white
    // and the last red: a snooker behind the free ball.
    SnookeredOnTheRed(true);
    Ref().FreeBallFlag = true;
    NominateBall(Referee(), kPink);
    Shot(kPink);
    EXPECT_EQ(Boxes(), (QStringList{
                           "Foul | Playing a Snooker behind a free ball is a foul\r\n\r\n(Unless only Black and "
                           "Pink remain) | 0 0 0 0 0",
                           "Foul | You have fouled leaving the computer snookered, Please take the next shot | 0 "
                           "0 0 0 0"}));
    EXPECT_EQ(P(2).Score, 6);
    EXPECT_EQ(Ref().CurrentPlayer, 1);
    EXPECT_FALSE(Ref().FreeBallFlag);
}

// The computer judges a miss alone: the balls come back only when the
// offender was snookered at the stroke and the computer is snookered now.
TEST_F(FoulTest, TheComputerDecidesAMissByBothPositions) {
    for (bool openAtStroke : {true, false}) {
        SCOPED_TRACE(openAtStroke);
        Snooker({2, 3, kYellow, kGreen}, true);
        // Red 2 hides behind red 3, and the yellow and the green close the
        // thin edges of red 3: no red can be hit, yet red 2 is free of
        // every ball but a red.
        Place(1, -1.0f, 0);
        Place(3, 0, 0);
        Place(2, 1.0f, 0);
        Place(kYellow, -0.1f, 2.7f * r);
        Place(kGreen, -0.1f, -2.7f * r);
        if (openAtStroke) Place(1, -1.0f, 0.5f);
        ResetRecords();
        Strike();
        Place(1, -1.0f, 0);
        EndShot();
        EXPECT_TRUE(ui.threeButtonBoxes.empty());
        if (openAtStroke) {
            EXPECT_TRUE(Boxes().isEmpty());
            EXPECT_EQ(Ref().CurrentPlayer, 2);
            EXPECT_FLOAT_EQ(Ball(1).Position.y, 0);
        } else {
            EXPECT_EQ(Boxes(), QStringList{"Miss | You have missed from a snookered (or starting) position, "
                                           "Please take the shot again. | 0 0 0 0 0"});
            EXPECT_EQ(Ref().CurrentPlayer, 1);
            EXPECT_EQ(Mode(), 1);
        }
    }
}

TEST_F(FoulTest, AnUnderValuedFoulIsPatchedAndLogged) {
    Snooker({2, 3});
    Strike();
    Hit(2);
    Ref().ShotFouled = true;  // a foul whose value nobody set
    EndShot();
    EXPECT_EQ(Ref().worstfoul, 4);
    EXPECT_EQ(P(2).Score, 4);
    EXPECT_TRUE(ErrorFormText().contains("warn: worstfoul was <4 patched it from :0"));
}

}  // namespace
