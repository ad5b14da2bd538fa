/*
 * Exercises the player records and the small rule helpers that work on them: naming, turn order,
 * resetting, scoring, potting and ball contacts. The tests write fields through ctx and call free
 * functions; Referee(), Live() and ShotReferee() lead back to that same context, so results are
 * read from ctx again. Players and balls are numbered from 1, and ball 1 is the white. Within a
 * test the steps build on one another, so reordering calls changes what later expectations see.
 */
#include <gtest/gtest.h>

#include "foundation/log.h"
#include "foundation/window_services.h"
#include "platform/system/program_error.h"
#include "rules/players.h"
#include "rules/referee_calls.h"
#include "context/game_context.h"
#include "support/test_folders.h"
#include "rules_recorders.h"
#include "support/recording_window.h"
#include "physics/physics_world.h"

namespace {

class PlayersTest : public ::testing::Test {
protected:
    // The recording window goes in before setupplayers, so window services are already in place
    // when the records are filled.
    void SetUp() override {
        SetWindowServices(&window);
        ResetLogForTests();
        setupplayers();
    }
    // Runs before the members are destroyed, so the global pointer to window is dropped while the
    // window still exists.
    void TearDown() override {
        ResetLogForTests();
        SetWindowServices(nullptr);
    }

    GameContext ctx;
    TestFolders folders;
    RecordingWindow window;
};

TEST_F(PlayersTest, SetupGivesTwoPlaceholderPlayersOnReds) {
    EXPECT_EQ(ctx.referee.NumPlayers, 2);
    EXPECT_EQ(ctx.referee.CurrentPlayer, 1);
    EXPECT_EQ(ctx.referee.Player(1).Name, QStringLiteral("P 1"));
    EXPECT_EQ(ctx.referee.Player(2).Name, QStringLiteral("P 2"));
    EXPECT_EQ(ctx.referee.Player(2).BallOn, 32);
    EXPECT_THROW(ctx.referee.Player(3), ProgramError);
    EXPECT_THROW(ctx.referee.Player(0), ProgramError);
}

TEST_F(PlayersTest, LocalNamesFromTheComputerFlags) {
    RecordingRulesWindow ui;
    ui.iam = QStringLiteral("Zoe");
    ui.hand = true;
    InstallRulesWindow(&ui);
    PlayerRecord& p1 = ctx.referee.Player(1);
    PlayerRecord& p2 = ctx.referee.Player(2);

    // With two computers there is no local person, so IAmPlayer falls from 1 to 0 and both names
    // carry a number.
    p1.IsComputer = p2.IsComputer = true;
    ctx.referee.IAmPlayer = 1;
    SetLocalPlayernames();
    EXPECT_EQ(p1.Name, QStringLiteral("Computer 1"));
    EXPECT_EQ(p2.Name, QStringLiteral("Computer 2"));
    EXPECT_EQ(ctx.referee.IAmPlayer, 0);

    // StartingPlayer is set to 2 beforehand so that the later 1 proves the call wrote it. The
    // window's handicap flag is already true here, yet p1 gets it only in the next step, when both
    // players are human.
    p1.IsComputer = false;
    ctx.referee.StartingPlayer = 2;
    SetLocalPlayernames();
    EXPECT_EQ(p1.Name, QStringLiteral("Zoe"));
    EXPECT_EQ(p2.Name, QStringLiteral("Computer "));  // the blank is part of the name
    EXPECT_EQ(ctx.referee.IAmPlayer, 1);
    EXPECT_EQ(ctx.referee.StartingPlayer, 1);
    EXPECT_FALSE(p1.Handicap);

    p2.IsComputer = false;
    SetLocalPlayernames();
    EXPECT_EQ(p2.Name, QStringLiteral("Guest"));
    EXPECT_TRUE(p1.Handicap);
    EXPECT_TRUE(BothHumanLocal(Referee()));

    p1.IsComputer = true;  // the computer against a person: nothing changes
    p1.Name = QStringLiteral("A");
    p2.Name = QStringLiteral("B");
    SetLocalPlayernames();
    EXPECT_EQ(p1.Name, QStringLiteral("A"));
    EXPECT_EQ(p2.Name, QStringLiteral("B"));
    EXPECT_FALSE(BothHumanLocal(Referee()));
    // One refresh for each of the four SetLocalPlayernames calls, including the last, which left
    // the names alone.
    EXPECT_EQ(ui.panelRefreshes, 4);

    // Player 1 is renamed although it is flagged as a computer at this point.
    SetPlayerName(QStringLiteral("Zed"));
    EXPECT_EQ(p1.Name, QStringLiteral("Zed"));
    // ui is a local object, so it must be uninstalled before it goes out of scope.
    InstallRulesWindow(nullptr);
}

TEST_F(PlayersTest, ComputerIds) {
    // The border lies between 5 and 6; zero and negative ids count as computers too.
    for (int32_t id : {-3, 0, 1, 5}) EXPECT_TRUE(IsAI(id)) << id;
    for (int32_t id : {6, 42}) EXPECT_FALSE(IsAI(id)) << id;
}

TEST_F(PlayersTest, OtherAndWaitingPlayer) {
    EXPECT_EQ(Otherplayer(1), 2);
    EXPECT_EQ(Otherplayer(2), 1);
    EXPECT_EQ(WaitingPlayer(Referee()), 2);
    ctx.referee.CurrentPlayer = 2;
    EXPECT_EQ(WaitingPlayer(Referee()), 1);
}

TEST_F(PlayersTest, OtherplayerOfNobodyIsReportedAndGivesPlayerOne) {
    // Unlike Player(0), which throws, this call logs the bad number and falls back to player 1.
    EXPECT_EQ(Otherplayer(0), 1);
    EXPECT_TRUE(ErrorFormText().contains(QStringLiteral("Otherplayer 0")));
}

TEST_F(PlayersTest, ResetKeepsNamesGroupsAndComputerFlags) {
    PlayerRecord& p2 = ctx.referee.Player(2);
    p2.Name = QStringLiteral("Computer ");
    p2.IsComputer = true;
    p2.Group = 2;
    p2.FoulsInARow = 1;
    p2.Score = 40;
    p2.HighBreak = 30;
    p2.PreviousHighBreak = 12;
    p2.BallOn = 7;
    ctx.referee.CurrentBreak = 9;
    ctx.referee.Winner = 2;

    ResetPlayerRecords();

    EXPECT_EQ(p2.Name, QStringLiteral("Computer "));
    EXPECT_TRUE(p2.IsComputer);
    EXPECT_EQ(p2.Group, 2);
    // The foul count outlives the reset as well, while scores, breaks and the winner are cleared
    // and BallOn returns to 32.
    EXPECT_EQ(p2.FoulsInARow, 1);
    EXPECT_EQ(p2.Score, 0);
    EXPECT_EQ(p2.HighBreak, 0);
    EXPECT_EQ(p2.PreviousHighBreak, 0);
    EXPECT_EQ(p2.BallOn, 32);
    EXPECT_EQ(ctx.referee.CurrentBreak, 0);
    EXPECT_EQ(ctx.referee.Winner, 0);
}

TEST_F(PlayersTest, PointsGoToTheOtherPlayerAndOverflowIsAnError) {
    AddPointsToOthers(Referee(), 1, 4);
    EXPECT_EQ(ctx.referee.Player(1).Score, 0);
    EXPECT_EQ(ctx.referee.Player(2).Score, 4);
    // 32767 is the largest 16-bit score. One more point would give 32768, so the call throws
    // before it stores anything and the old score stays.
    ctx.referee.Player(2).Score = 32767;
    EXPECT_THROW(AddPointsToOthers(Referee(), 1, 1), ProgramError);
    EXPECT_EQ(ctx.referee.Player(2).Score, 32767);
}

TEST_F(PlayersTest, SnookerFamily) {
    for (int type : {1, 2, 3, 7}) EXPECT_TRUE(IsSnookerGame(type)) << type;
    for (int type : {0, 4, 5, 6}) EXPECT_FALSE(IsSnookerGame(type)) << type;
}

TEST_F(PlayersTest, RedsOnTableCountsBallsTwoToNumRedsPlusOne) {
    ctx.table.NumBalls = 8;  // Test Snooker: one red
    ctx.referee.NumReds = 1;
    // Every entry is flagged, even those past NumBalls, so the counts below depend on the range
    // that is searched and not on leftover flags.
    for (auto& b : ctx.table.Balls) b.OnTable = true;
    EXPECT_EQ(CountRedsOnTable(Live(), Referee()), 1);
    ctx.table.NumBalls = 22;
    ctx.referee.NumReds = 15;
    ctx.table.Balls[5].OnTable = false;
    EXPECT_EQ(CountRedsOnTable(Live(), Referee()), 14);
    // NumReds still says 15 and the flags are still set, but the range also stops at NumBalls, so
    // no red is counted.
    ctx.table.NumBalls = 1;
    EXPECT_EQ(CountRedsOnTable(Live(), Referee()), 0);
}

TEST_F(PlayersTest, PotBallParksTheBallAndRecordsThePot) {
    ctx.table.NumBalls = 3;
    // Three entries give indexes 0 to 2. Pockets count from 1, so index 0 is filler and pocket 3
    // is out of range.
    ctx.table.Pockets.assign(3, PocketRecord{});
    ctx.table.Pockets[2].Centre = {1.8f, 0.9f, -0.05f};
    BallRecord& b = ctx.table.Balls[3];
    b.OnTable = true;
    b.Velocity = {0.1f, 0.1f, -0.2f};

    EXPECT_EQ(PotBall(Live(), 3, 2), 0);
    EXPECT_EQ(PotBall(Live(), 1, 1), 22);  // it dropped at rest: a slow pot

    EXPECT_FALSE(b.OnTable);
    EXPECT_TRUE(b.AtRest);
    EXPECT_EQ(b.Position.x, 1.8f);
    EXPECT_EQ(b.Position.z, -0.05f);
    EXPECT_EQ(b.Velocity.z, 0.f);
    EXPECT_EQ(ctx.referee.PottedCount, 2);
    // Index 0 is filler here too: the first pot (ball 3) is at 1 and the second (ball 1) at 2, in
    // the order they dropped.
    EXPECT_EQ(ctx.referee.PottedBalls, std::vector<int16_t>({0, 3, 1}));
    EXPECT_THROW(PotBall(Live(), 2, 3), ProgramError);  // no pocket 3
}

TEST_F(PlayersTest, FirstContactCountsEveryCallAndNotesTheWhitesFirstBall) {
    EXPECT_EQ(FirstContact(Live(), 3, 1), 0);  // not the white: counted only
    EXPECT_EQ(ctx.referee.FirstBallHit, 0);
    // The white must be the first argument to set FirstBallHit, and a value once noted stays: 5 is
    // kept when the white meets ball 2 later.
    FirstContact(Live(), 1, 5);
    FirstContact(Live(), 5, 1);
    FirstContact(Live(), 1, 2);
    EXPECT_EQ(ctx.referee.FirstBallHit, 5);
    EXPECT_EQ(ctx.referee.ContactCount, 4);
    // At the 16-bit limit the counter stays put instead of wrapping or throwing, unlike a score.
    ctx.referee.ContactCount = 32767;
    FirstContact(Live(), 2, 3);
    EXPECT_EQ(ctx.referee.ContactCount, 32767);
}

TEST_F(PlayersTest, TheSimulationReachesTheBallOnOfThePlayerOnTurn) {
    ctx.referee.CurrentPlayer = 2;
    // SetBallOn takes no player number: it writes to the record of CurrentPlayer, so player 1
    // keeps 32.
    ShotReferee().SetBallOn(33);
    EXPECT_EQ(ctx.referee.Player(2).BallOn, 33);
    EXPECT_EQ(ctx.referee.Player(1).BallOn, 32);
    EXPECT_EQ(ShotReferee().BallOn(), 33);
    ctx.referee.NumReds = 15;
    ShotReferee().NominateBall(19);
    EXPECT_EQ(ctx.referee.NominatedBall, 19);
}

}  // namespace
