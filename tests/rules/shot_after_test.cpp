/*
 * Plays scripted shots through the referee and checks the verdict at the end of each: turn, score,
 * groups, balls put back, boxes opened and messages sent. A test starts a frame with NewGame, puts
 * the white down, adjusts the referee's state to the situation wanted, then feeds contacts and
 * pots between Strike and EndShot, or all at once through Shot. No simulation runs, so balls stand
 * where the script or the referee puts them. Results are read back from the game context and from
 * the recorders. Loops over cases share one fixture, so each case starts a new frame and clears
 * the counters that ResetRecords leaves alone.
 */
#include <gtest/gtest.h>

#include <QWidget>
#include <vector>

#include "rules/after_shot.h"
#include "rules/referee_calls.h"
#include "shot_driver.h"

namespace {

class ShotAfterTest : public ::testing::Test, protected ShotDriver {
protected:
    // Returns the nth ball of a group by ball number, counting from 0, or 0 when there is none.
    // Potted balls still count, because only Group is looked at: after the first spot has gone
    // down, OfGroup(kSpots, 1) is still the same ball as before.
    int16_t OfGroup(int16_t group, int nth = 0) {
        for (int16_t i = 2; i <= ctx.table.NumBalls; ++i)
            if (Ball(i).Group == group && nth-- == 0) return i;
        return 0;
    }
    // Pool past the break, player 1 with spots and player 2 with stripes.
    void PoolWithGroups(bool computer2 = false) {
        NewGame(kPool, 1, computer2);
        // The white has to be on the table and out of hand before a scripted shot; PlaceWhite does
        // both.
        PlaceWhite();
        // With the break flag down the next shot is judged by the ordinary rules instead of as an
        // opening break.
        ctx.referee.Breakshot = false;
        P(1).Group = kSpots;
        P(2).Group = kStripes;
        // Comes last so that the modes, boxes and sends caused by starting the frame are not
        // mistaken for those of the shot under test.
        ResetRecords();
    }
    // 9 Ball past the break, the 2 lowest on the table.
    void NineBallInPlay(int16_t whostarts = 1, bool computer2 = false, int32_t opponentIndex = 0,
                        int16_t iAm = 1) {
        // Ball numbers here are one above the number painted on the ball, since the white is 1:
        // index 2 is the lowest ball and index 10 is the 9.
        NewGame(kNineBall, whostarts, computer2, opponentIndex, iAm);
        PlaceWhite();
        ctx.referee.Breakshot = false;
        ctx.referee.CurrentPlayer = whostarts;
        ResetRecords();
    }
    QString Name(int n) { return P(n).Name; }
};

// While the table is open, a shot that pots balls of one kind only gives that kind to the striker
// and the other to the opponent; one of each decides nothing.
TEST_F(ShotAfterTest, PoolGroupsAreGivenByTheFirstOneKindPot) {
    struct Case {
        const char* name;
        std::vector<int> spots;    // nth spot potted
        std::vector<int> stripes;  // nth stripe potted
        bool white;
        uint8_t group1, group2;
    } const cases[] = {
        {"one spot and one stripe: still open", {0}, {0}, false, kOpenTable, kOpenTable},
        {"two spots", {0, 1}, {}, false, kSpots, kStripes},
        {"a stripe", {}, {0}, false, kStripes, kSpots},
        {"a stripe with the white: a foul gives groups too", {}, {0}, true, kStripes, kSpots},
        {"nothing", {}, {}, false, kOpenTable, kOpenTable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewGame(kPool);
        PlaceWhite();
        ctx.referee.Breakshot = false;
        Strike();
        // The sixth spot is in no case's pot list, so the first contact is the same throughout and
        // only the pots decide the groups.
        Hit(OfGroup(kSpots, 5));
        for (int n : c.spots) Pot(OfGroup(kSpots, n));
        for (int n : c.stripes) Pot(OfGroup(kStripes, n));
        if (c.white) Pot(1);
        EndShot();
        EXPECT_EQ(P(1).Group, c.group1);
        EXPECT_EQ(P(2).Group, c.group2);
    }
}

// The break pots one of each kind: the striker stays on but the table stays open. The next shot
// pots two spots and settles the groups, which shows that the pots of the break are not carried
// over into that decision.
TEST_F(ShotAfterTest, PoolMixedBreakThenTwoSpots) {
    NewGame(kPool);
    PlaceWhite();
    Shot(OfGroup(kSpots, 0), {OfGroup(kSpots, 0), OfGroup(kStripes, 0)});
    EXPECT_FALSE(ctx.referee.Breakshot);
    EXPECT_EQ(P(1).Group, kOpenTable);
    EXPECT_EQ(P(2).Group, kOpenTable);
    EXPECT_EQ(ctx.referee.CurrentPlayer, 1);
    EXPECT_EQ(Mode(), 1);

    Shot(OfGroup(kSpots, 1), {OfGroup(kSpots, 1), OfGroup(kSpots, 2)});
    EXPECT_EQ(P(1).Group, kSpots);
    EXPECT_EQ(P(2).Group, kStripes);
    EXPECT_EQ(ctx.referee.CurrentPlayer, 1);
    // A recorded mode reads "mode pointer undo", so this is mode 1 with pointer 1 and the undo
    // state saved.
    EXPECT_EQ(ui.modes.last(), QStringLiteral("1 1 1"));
}

TEST_F(ShotAfterTest, PoolTwoVisitsAfterAFoul) {
    PoolWithGroups();
    // Player 1 hits a stripe first: the foul gives player 2 two visits.
    Shot(OfGroup(kStripes));
    EXPECT_EQ(ctx.referee.CurrentPlayer, 2);
    // The foul is turned into a pending free shot for player 2, and ShotFouled is already cleared
    // when the verdict ends. The white was not potted, so it stays where it lies.
    EXPECT_TRUE(ctx.referee.FreeShotPending);
    EXPECT_FALSE(ctx.referee.ShotFouled);
    EXPECT_EQ(Mode(), 1);
    EXPECT_FALSE(ctx.referee.CueBallInHand);

    // Any ball first on the free shot; potting nothing keeps the table once.
    Shot(OfGroup(kSpots));
    EXPECT_EQ(ctx.referee.CurrentPlayer, 2);
    EXPECT_FALSE(ctx.referee.FreeShotPending);
    EXPECT_EQ(ui.modes.last(), QStringLiteral("1 1 1"));

    // The second empty visit passes the turn. The verdict is marked while it
    // runs (its modes let events run), and only then.
    ui.modesWhileJudging = 0;
    Shot(OfGroup(kStripes));
    EXPECT_EQ(ctx.referee.CurrentPlayer, 1);
    EXPECT_FALSE(ctx.referee.FreeShotPending);
    EXPECT_GT(ui.modesWhileJudging, 0);
    EXPECT_FALSE(ctx.referee.JudgingShot);
}

// The first contact is fair in both shots, so potting the white is the only foul. What follows
// depends on who comes in: for the computer the white is already back on the table, while the
// person gets it in hand.
TEST_F(ShotAfterTest, PoolWhitePottedGivesTheOpponentTheWhiteInHand) {
    PoolWithGroups(true);
    // Against the computer: the person's foul hands over to the computer...
    Shot(OfGroup(kSpots), {1});
    EXPECT_EQ(ctx.referee.CurrentPlayer, 2);
    EXPECT_EQ(Mode(), 110);
    EXPECT_FALSE(Ball(1).Respot);
    EXPECT_TRUE(Ball(1).OnTable);
    // ...and the computer's gives the person the white to place.
    Shot(OfGroup(kStripes), {1});
    EXPECT_EQ(ctx.referee.CurrentPlayer, 1);
    EXPECT_TRUE(ctx.referee.CueBallInHand);
    EXPECT_EQ(ui.modes.last(), QStringLiteral("3 0 1"));
}

TEST_F(ShotAfterTest, AShotStillRunningWhenTheFrameIsConcededDecidesNothing) {
    PoolWithGroups(true);
    ctx.referee.CurrentPlayer = 2;
    Strike();
    // Taken after Strike, which itself sets mode 22 and adds a record; from here on the verdict
    // must add none.
    const int32_t mode = Mode();
    const auto modes = ui.modes.size();
    Hit(OfGroup(kStripes));
    Pot(OfGroup(kStripes));
    // In a live frame this pot would be a foul and hand the white to player 1, so an unchanged
    // turn and CueBallInHand show that the verdict was skipped.
    Pot(1);
    // The person concedes while the computer's balls run: the frame is theirs.
    ctx.referee.Winner = 2;
    ctx.referee.gameover = true;
    EndShot();
    EXPECT_EQ(ctx.referee.CurrentPlayer, 2);
    EXPECT_EQ(P(2).Score, 0);
    EXPECT_FALSE(ctx.referee.CueBallInHand);
    EXPECT_EQ(Mode(), mode);
    EXPECT_EQ(ui.modes.size(), modes);
    EXPECT_TRUE(ctx.referee.gameover);
    EXPECT_EQ(ctx.referee.Winner, 2);
}

TEST_F(ShotAfterTest, PoolLastOfTheGroupPutsThePlayerOnTheBlack) {
    PoolWithGroups();
    // Takes six of the seven spots off and leaves the one at index 0. The indices do not shift
    // during the loop, because OfGroup counts balls that are off the table too.
    for (int n = 1; n < 7; ++n) Remove(OfGroup(kSpots, n));
    const int16_t last = OfGroup(kSpots, 0);
    Shot(last, {last});
    EXPECT_EQ(P(1).Group, kOnTheBlack);
    EXPECT_EQ(ctx.referee.CurrentPlayer, 1);
}

TEST_F(ShotAfterTest, NineBallPushOuts) {
    struct Case {
        const char* name;
        int16_t pusher;
        bool computer2;
        int32_t opponentIndex;
        int16_t iAm;
        QStringList boxes;
        int16_t onTurn;
        int32_t mode;
        bool shootAgainAsked;
    };
    const QString again = QStringLiteral(" | would you like %1 to shoot again? | 4 %2 %3 0 0");
    std::vector<Case> cases = {
        {"off line, the person pushes against the computer", 1, true, 0, 1, {}, 2, 110, true},
        {"off line, the computer pushes", 2, true, 0, 1, {}, 1, 1, true},
        {"on line, this machine's player pushes", 1, false, 7, 1, {}, 2, 110, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NineBallInPlay(c.pusher, c.computer2, c.opponentIndex, c.iAm);
        // Set directly instead of through the claim box. Strike does not touch this flag, so it is
        // still up when the shot is judged, and the verdict has to lower it.
        ctx.referee.PushoutShot = true;
        // Without the push-out this shot would be a foul, as ball 5 is hit first while ball 2 is
        // the lowest on the table.
        Shot(5, {10}, {1});
        EXPECT_EQ(Boxes(), c.boxes);
        EXPECT_EQ(ctx.referee.CurrentPlayer, c.onTurn);
        EXPECT_EQ(Mode(), c.mode);
        EXPECT_EQ(ctx.referee.ShootAgainAsked, c.shootAgainAsked);
        EXPECT_FALSE(ctx.referee.PushoutShot);
        // A push-out is never a foul, and the 9 it potted comes back.
        EXPECT_EQ(P(c.pusher).FoulsInARow, 0);
        EXPECT_TRUE(Ball(10).OnTable);
        EXPECT_FALSE(Ball(10).Respot);
        EXPECT_FALSE(ctx.referee.gameover);
    }
}

TEST_F(ShotAfterTest, NineBallPushOutAnsweredByTheOtherPerson) {
    struct Case {
        const char* name;
        int32_t opponentIndex;
        int16_t iAm;
        int16_t answer;
        int16_t onTurn;
        int32_t modeAfter;
    } const cases[] = {
        {"hot seat, shoot again", 0, 1, 5, 1, 1},
        {"hot seat, no", 0, 1, 6, 2, 1},
        {"on line, the other machine: shoot again only travels", 7, 2, 5, 1, 110},
        {"on line, the other machine: no, it plays", 7, 2, 6, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NineBallInPlay(1, false, c.opponentIndex, c.iAm);
        ctx.referee.PushoutShot = true;
        Shot(5, {}, {1});
        // The names are read from the player records because they differ between hot seat and
        // on-line frames. The tail "4 5 6 0 0" gives button set 4, code 5 for yes and code 6 for
        // no, the two codes pressed below.
        EXPECT_EQ(Boxes(),
                  QStringList{QStringLiteral("Message for %1 | would you like %2 to shoot "
                                             "again? | 4 5 6 0 0")
                                  .arg(Name(2), Name(1))});
        // While the question is open the turn has not moved: player 1 is still current, and the
        // answer decides who plays.
        EXPECT_EQ(Mode(), 110);
        EXPECT_EQ(ctx.referee.CurrentPlayer, 1);
        // Drops what the shot itself sent, so that the last check sees only what the answer sends.
        link.sends.clear();
        Press(c.answer);
        EXPECT_EQ(ctx.referee.CurrentPlayer, c.onTurn);
        EXPECT_EQ(Mode(), c.modeAfter);
        // Yes hands the message to the link in the hot seat as well as on line; no sends nothing
        // in either.
        EXPECT_EQ(link.sends, c.answer == 5 ? QStringList{"opponent: SHOOTAGAIN]"} : QStringList{});
    }
}

TEST_F(ShotAfterTest, NineBallPushOutClaim) {
    NineBallInPlay();
    // Codes 7 and 3 are the yes and no of the claim box, which shows as "4 7 3 0 0". A code the
    // referee does not know, such as 99, comes back false.
    EXPECT_TRUE(Press(7));
    EXPECT_TRUE(ctx.referee.PushoutShot);
    EXPECT_EQ(link.sends, QStringList{"opponent: PUSHOUT]"});
    EXPECT_TRUE(Press(3));
    EXPECT_FALSE(Press(99));
}

TEST_F(ShotAfterTest, NineBallClaimAfterALegalBreak) {
    struct Case {
        const char* name;
        int16_t breaker;
        bool computer2;
        QStringList boxes;
        bool computerMayPushout;
        int16_t onTurn;
    } const cases[] = {
        {"the computer breaks, the person is asked", 2, true,
         {"Message for Me | Do you wish to claim a pushout? | 4 7 3 0 0"}, false, 1},
        {"the person breaks, the computer may push out", 1, true, {}, true, 2},
        {"hot seat", 1, false, {"Message for Guest | Do you wish to claim a pushout? | 4 7 3 0 0"},
         false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // NineBallInPlay would not do here, since it lowers the break flag that this test needs.
        NewGame(kNineBall, c.breaker, c.computer2);
        PlaceWhite();
        ctx.referee.CurrentPlayer = c.breaker;
        ResetRecords();
        // Lowest ball first, four object balls to a cushion and no pot: a legal break that passes
        // the turn, so the incoming player is the one offered the push-out.
        Shot(2, {}, {2, 3, 4, 5});
        EXPECT_FALSE(ctx.referee.Breakshot);
        EXPECT_EQ(Boxes(), c.boxes);
        EXPECT_EQ(ctx.referee.ComputerMayPushout, c.computerMayPushout);
        EXPECT_EQ(ctx.referee.CurrentPlayer, c.onTurn);
        // Where a person is asked, the table is already in mode 1 behind the box. The computer
        // gets no box, only ComputerMayPushout.
        if (!c.boxes.isEmpty()) EXPECT_EQ(ui.modes.last(), QStringLiteral("1 1 1"));
    }
}

TEST_F(ShotAfterTest, NineBallFoulsInARow) {
    struct Case {
        const char* name;
        uint8_t before;
        bool foul;
        uint8_t after;
        QStringList boxes;
    } const cases[] = {
        {"a first foul", 0, true, 1, {}},
        {"a second foul", 1, true, 2, {"Danger of fouling out | Me has made 2 fouls in a row | 680 0 0 0 0"}},
        {"a third foul", 2, true, 3, {"Fouled out | Me has made 3 fouls in a row | 680 0 0 0 0"}},
        {"a fair shot clears the count", 2, false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NineBallInPlay(1, true);
        // The count is preset so that one shot reaches each step: starting from 1, a foul makes it
        // 2 and opens the warning, and starting from 2 it makes 3 and opens the "Fouled out" box.
        P(1).FoulsInARow = c.before;
        const double before = clock.MonotonicSeconds();
        // The foul: the white potted after a fair contact.
        Strike();
        Hit(2);
        Cushion({2});
        if (c.foul) Pot(1);
        EndShot();
        EXPECT_EQ(P(1).FoulsInARow, c.after);
        // Compares only the leading boxes, so others opened later by the same verdict do not
        // matter.
        EXPECT_EQ(Boxes().mid(0, c.boxes.size()), c.boxes);
        // The foul call and the pause after it run on the program's clock.
        EXPECT_EQ(clock.MonotonicSeconds() - before, c.foul ? 2.0 : 0.0);
        // The handover to the computer is checked for the first and second foul only, as the third
        // has fouled the player out.
        if (c.foul && c.after < 3) {
            EXPECT_EQ(ctx.referee.CurrentPlayer, 2);
            EXPECT_EQ(opponent.autoPlacements, 1);
            EXPECT_FALSE(Ball(1).Respot);
        }
        // ResetRecords does not clear the opponent's counters, so the next case would otherwise
        // start at 1.
        opponent.autoPlacements = 0;
    }
}

TEST_F(ShotAfterTest, NineBallFoulThatPotsTheNineRespotsIt) {
    NineBallInPlay();
    Strike();
    Hit(5);  // not the lowest ball
    Pot(10);
    Cushion({1});
    EndShot();
    EXPECT_TRUE(Ball(10).OnTable);
    EXPECT_FALSE(ctx.referee.gameover);
    EXPECT_EQ(ctx.referee.CurrentPlayer, 2);
    // The white was not potted, yet it is in hand: the foul alone gives it to the incoming person.
    EXPECT_TRUE(ctx.referee.CueBallInHand);
}

TEST_F(ShotAfterTest, SnookerFoulRespotsColoursButNotReds) {
    NewGame(kFullSnooker);
    PlaceWhite();
    ctx.referee.Breakshot = false;
    // 32 stands for being on the reds, so hitting ball 2, a red, is a fair first contact and the
    // fouls come from the pots.
    P(1).BallOn = 32;
    Strike();
    Hit(2);
    Pot(21);  // the pink
    Pot(3);   // a red
    Pot(1);
    EndShot();
    EXPECT_TRUE(Ball(21).OnTable);
    EXPECT_EQ(Ball(21).Position.x, Ball(21).Spot.x);
    EXPECT_FALSE(Ball(3).OnTable);
    EXPECT_EQ(ctx.referee.CurrentPlayer, 2);
    EXPECT_TRUE(ctx.referee.CueBallInHand);
    // Respot stays set on the white because the incoming person has yet to put it down.
    EXPECT_TRUE(Ball(1).Respot);
    EXPECT_FALSE(ctx.referee.ShotFouled);
    EXPECT_EQ(ctx.referee.NominatedBall, 0);
    EXPECT_EQ(ui.pointers.first(), 1);
    // A lower bound, because the counter runs from the start of the test and ResetRecords leaves
    // it alone.
    EXPECT_GE(ui.clipReleases, 1);
}

TEST_F(ShotAfterTest, AVerdictOnCopiesChangesOnlyTheCopies) {
    NewGame(kFullSnooker);
    PlaceWhite();
    ctx.referee.Breakshot = false;
    P(1).BallOn = 32;
    Strike();
    Hit(21);  // a colour first while on the reds
    Pot(1);
    // The shot as it stands, judged on a copy of the world that a copy of the
    // referee judges: the foul, the turn and the white in hand land there.
    RefereeState judged = ctx.referee;
    RulesReferee judge(judged);
    PhysicsWorld world = ctx.world;
    // Points the copied world at its own judge, so that referee calls made through it reach the
    // copied state and not the game's. The judge is declared before the world and so outlives it.
    world.links.referee = &judge;
    // The same two steps in the same order as EndShot, only on the copies.
    EndOfShotFouls(world, judged);
    EndShotAtRest(world, judged);
    EXPECT_EQ(judged.CurrentPlayer, 2);
    // Six points for the pink, ball 21, hit first while on the reds.
    EXPECT_EQ(judged.Player(2).Score, 6);
    EXPECT_TRUE(judged.CueBallInHand);
    EXPECT_TRUE(world.table.Ball(1).OnTable);
    EXPECT_FALSE(judged.ShotFouled);
    // The game's own referee and table still hold the unjudged shot.
    EXPECT_EQ(ctx.referee.CurrentPlayer, 1);
    EXPECT_EQ(P(2).Score, 0);
    EXPECT_FALSE(ctx.referee.CueBallInHand);
    // Still raised because Hit and Pot mark the foul as it happens; only the verdict clears it,
    // and that ran on the copy.
    EXPECT_TRUE(ctx.referee.ShotFouled);
    EXPECT_FALSE(Ball(1).OnTable);
    EXPECT_EQ(P(1).BallOn, 32);
}

TEST_F(ShotAfterTest, SnookerBreakEndsAndTheBreakerIsRemembered) {
    struct Case {
        const char* name;
        int32_t opponentIndex;
        int16_t iAm;
        int32_t whoBroke;
    } const cases[] = {
        {"off line", 0, 1, 0},
        {"on line, this machine broke", 7, 1, 1000},
        {"on line, the opponent broke", 7, 2, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewGame(kFullSnooker, 1, false, c.opponentIndex, c.iAm);
        PlaceWhite();
        // Cleared first, so that a value found afterwards was written by the end of the break.
        ctx.referee.WhoBroke = 0;
        ctx.referee.CurrentPlayer = 1;
        Shot(12);
        EXPECT_FALSE(ctx.referee.Breakshot);
        // The breaker is kept by user id: NewGame gives this machine 1000 and the opponent 2000.
        // Player 1 breaks in each case, so iAm 1 yields 1000 and iAm 2 yields 2000; off line it
        // stays 0.
        EXPECT_EQ(ctx.referee.WhoBroke, c.whoBroke);
        EXPECT_TRUE(link.sends.contains(QStringLiteral("connected for game: 0")));
    }
}

TEST_F(ShotAfterTest, SnookerFreeBallSnookerIsAFoulAndPassesTheFreeBall) {
    struct Case {
        const char* name;
        bool pinkAndBlackOnly;
        bool fouled;
    } const cases[] = {
        {"a red hidden behind the free ball", false, true},
        {"only pink and black left", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewGame(kFullSnooker);
        ctx.referee.Breakshot = false;
        // Clears the table of everything but the white, so only the balls placed below can hide
        // one another.
        for (int i = 2; i <= 22; ++i) Remove(i);
        PlaceWhite(-0.5f, 0.0f);
        if (c.pinkAndBlackOnly) {
            // On the pink; the black nominated hides it.
            P(1).BallOn = 21;
            Place(22, 0.0f, 0.0f);
            Place(21, 0.5f, 0.0f);
            ctx.referee.NominatedBall = 22;
        } else {
            P(1).BallOn = 32;
            // White at -0.5, green at 0 and red at 0.5 all lie on y = 0, so the green fully covers
            // the red. The black stands off that line.
            Place(2, 0.5f, 0.0f);
            Place(18, 0.0f, 0.0f);  // the green, nominated
            Place(22, 1.5f, 0.5f);
            ctx.referee.NominatedBall = 18;
        }
        // Strike leaves both the flag and the nomination alone, so they still hold when the shot
        // is judged.
        ctx.referee.FreeBallFlag = true;
        ResetRecords();
        Strike();
        Hit(ctx.referee.NominatedBall);
        EndShot();
        const QString box = QStringLiteral(
            "Foul | Playing a Snooker behind a free ball is a foul\r\n\r\n(Unless only Black and Pink "
            "remain) | 0 0 0 0 0");
        EXPECT_EQ(Boxes().contains(box), c.fouled);
        // After the foul the flag is up for the opponent; without one it is used up. The turn
        // passes either way, since nothing was potted.
        EXPECT_EQ(ctx.referee.FreeBallFlag, c.fouled);
        EXPECT_EQ(ctx.referee.CurrentPlayer, 2);
    }
}

TEST_F(ShotAfterTest, AnActionReplayScoresTheFoulButAsksNothing) {
    QStringList asked[2];
    for (bool replay : {false, true}) {
        NewGame(kFullSnooker);
        PlaceWhite();
        ctx.referee.Breakshot = false;
        ctx.loop.ActionReplay = replay;
        Shot(21);  // a colour first while on the reds
        asked[replay ? 1 : 0] = Boxes();
        // Three-button boxes go to a separate recorder that Boxes() does not read and ResetRecords
        // does not clear, so they are added and emptied by hand.
        for (const auto& box : ui.threeButtonBoxes) asked[replay ? 1 : 0] << box.title;
        ui.threeButtonBoxes.clear();
        EXPECT_EQ(P(2).Score, 6);
    }
    // The live shot must have asked something, or the silence of the replay would prove nothing.
    EXPECT_FALSE(asked[0].isEmpty());
    EXPECT_TRUE(asked[1].isEmpty()) << asked[1].join("\n").toStdString();
}

TEST_F(ShotAfterTest, TheStrikersMachineAloneUploadsForSpectators) {
    struct Case {
        const char* name;
        bool spectating;
        bool strikeWaiting;
        int16_t iAm;
        int32_t opponentIndex;
        int32_t spectateId;
        bool sends;
    } const cases[] = {
        {"the striker's machine", false, false, 1, 7, 55, true},
        // The opponent's next strike came during the shot: its upload will be newer.
        {"the striker's machine, the opponent struck again", false, true, 1, 7, 55, false},
        {"the other machine", false, false, 2, 7, 55, false},
        {"a watcher", true, false, 1, 7, 55, false},
        {"no spectator id", false, false, 1, 7, 0, false},
        {"off line", false, false, 1, 0, 55, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewGame(kPool, 1, false, c.opponentIndex, c.iAm);
        PlaceWhite();
        link.myIndex = 9;
        link.spectating = c.spectating;
        link.strikeWaiting = c.strikeWaiting;
        ctx.referee.SpectateGameID = c.spectateId;
        ctx.referee.CurrentPlayer = 1;
        ResetRecords();
        // Not covered by ResetRecords, so a state saved in an earlier case would be found again
        // here.
        ui.savedStates.clear();
        Shot(2, {2});
        const QString file = Shared().temppath + QStringLiteral("spectate.dat");
        // The message carries the spectator id and this machine's index, 55 and 9. It, the sent
        // state and the saved file must appear together or not at all.
        EXPECT_EQ(link.sends.contains(QStringLiteral("relay: FETCH^55^9")), c.sends);
        EXPECT_EQ(link.sends.contains(QStringLiteral("game state: 55 ") + file), c.sends);
        EXPECT_EQ(ui.savedStates.contains(file), c.sends);
    }
}

TEST_F(ShotAfterTest, TheTaskbarFlashesForTheLocalPlayerWhenMinimised) {
    for (bool minimised : {false, true}) {
        NewGame(kFullSnooker, 2, true);
        PlaceWhite();
        ctx.referee.Breakshot = false;
        ctx.referee.CurrentPlayer = 2;
        ui.minimised = minimised;
        // Zeroed after the frame has started, so only flashes from the shot count.
        ui.taskbarFlashes = 0;
        Shot(12);  // the computer misses the reds' pots: the person is on turn
        EXPECT_EQ(ctx.referee.CurrentPlayer, 1);
        EXPECT_EQ(ui.taskbarFlashes, minimised ? 1 : 0);
    }
}

TEST_F(ShotAfterTest, AFaultIsReportedWithTheStepReached) {
    NewGame(kPool);
    PlaceWhite();
    Strike();
    // Set after Strike, so the shot starts with a real shooter and only the verdict meets player
    // 0, who does not exist.
    ctx.referee.CurrentPlayer = 0;
    ResetLogForTests();
    // Called directly, without the end-of-shot fouls, so the step in the report is one of
    // AfterShot's own. The fault ends up in the error form and does not leave the call.
    AfterShot(ctx.world, ctx.referee);
    EXPECT_TRUE(ErrorFormText().contains(QStringLiteral("Subscript out of range AT 202 OF AFTERSHOT")));
    // ASSERT stops the test here on null, before the next line uses the pointer.
    ASSERT_NE(ErrorFormWindow(), nullptr);
    EXPECT_TRUE(ErrorFormWindow()->isVisible());
}

}  // namespace
