/*
 * Starts and ends games through StartGame, SetGameOver, the game menus and PassBreak_Click, then
 * checks what they leave in ctx and what they send out. The fixture saves a small table file and
 * installs recorders for the window, the link and the opponent, so messages, menu ticks and mode
 * changes can be compared as plain strings. Each case first sets the referee's state, where
 * OpponentIndex and IsComputer tell an on-line game from one against the computer. The log and the
 * Hive store are reached through free functions rather than owned by the fixture, so some cases
 * reset the log before looking for a report.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "foundation/hive.h"
#include "physics/table_load_fixture.h"
#include "rules/game_menus.h"
#include "rules/start_game.h"
#include "rules_recorders.h"

namespace {

// A 3.66 m table along x, saved as the tables folder's snooker7.scn.
std::shared_ptr<clsscene> LongTable() {
    auto scene = std::make_shared<clsscene>();
    // The head and foot vertices stand at x 1.83 and -1.83, which gives the 3.66 that StartGame
    // must later report as the table length. The skin below reaches 1.9 at both ends, so a length
    // taken from the skin would come out as 3.8 and show.
    scene->headvert(static_cast<int16_t>(scene->addvert({1.83f, 0, 0})));
    scene->footvert(static_cast<int16_t>(scene->addvert({-1.83f, 0, 0})));
    AddSkinOver(*scene, {{-1.9f, -0.95f, 0}, {1.9f, -0.95f, 0}, {-1.9f, 0.95f, 0}, {1.9f, 0.95f, 0}},
                1);
    // The pocket vertex lies below the bed at z -0.05. Its aim point is a separate vertex, 0.05
    // further in on both axes and just above the bed.
    const int16_t pocket = static_cast<int16_t>(scene->addvert({1.9f, 0.95f, -0.05f}));
    const int16_t aim = static_cast<int16_t>(scene->addvert({1.85f, 0.9f, 0.02f}));
    scene->SetPocketAimPoint(pocket, aim);
    scene->DefaultGameType(2);
    scene->UpdateSkins(true);
    return scene;
}

// Gives each test a saved table, two players, a 1.5 m cue and a level 3 Full Snooker game. The
// recorders are members, so their addresses stay good for as long as the rules code can call them.
class StartGameTest : public ::testing::Test, protected TableLoadFixture {
protected:
    StartGameTest() {
        InstallRulesWindow(&ui);
        InstallGameLink(&link);
        InstallOpponentCalls(&opponent);
        ResetDefaultSettings(true);
        QDir().mkpath(TablesFolder());
        // The table must be on disk before a test calls StartGame. It is saved in lower case
        // although the empty venue resolves to Snooker7.scn, so the load has to find it under
        // either spelling.
        LongTable()->save(TablesFolder() + QStringLiteral("snooker7.scn"), 0, {});
        setupplayers();
        ctx.cuePose.CueLength = 1.5f;
        ctx.referee.CurrentGame.GameType = kFullSnooker;
        ctx.referee.CurrentGame.Level = 3;
    }
    // The body runs before the members are destroyed, so the installed pointers are cleared while
    // the recorders still exist. Otherwise the next test would start with pointers to dead
    // objects.
    ~StartGameTest() {
        InstallRulesWindow(nullptr);
        InstallGameLink(nullptr);
        InstallOpponentCalls(nullptr);
    }

    // Off line against the Club computer, as user 42.
    void AgainstTheComputer() {
        // Both ids come back in the STAKES message, 42 first and 3 second, so they differ from
        // each other to show a swap.
        link.userId = 42;
        ctx.referee.CurrentGame.OpponentID = 3;
        ctx.referee.Player(2).IsComputer = true;
    }

    PlayerRecord& P(int n) { return ctx.referee.Player(n); }

    RecordingRulesWindow ui;
    RecordingLink link;
    RecordingOpponent opponent;
};

TEST_F(StartGameTest, AnEmptyVenueLoadsSnooker7OnceAndTheComputerGameBegins) {
    AgainstTheComputer();
    // From here to the guide, state is left over as if from an earlier game. The cleared values
    // expected after the start can then come only from its own reset, not from defaults that were
    // never touched.
    P(1).Score = 30;
    P(1).FoulsInARow = 2;
    P(2).Group = 1;
    ctx.referee.ShotFouled = ctx.referee.MissFlag = ctx.referee.FreeBallFlag = true;
    ctx.referee.NominatedBall = 9;
    ctx.referee.LastShotTime = 12.5;
    ctx.referee.packDevelopment = 85;
    ctx.physics.SelectedCueBall = 3;
    ctx.simulation.CueHasStruck = true;
    ctx.guides.Guides[1].Visible = true;
    ctx.guides.Guides[1].Length = 1;

    StartGame(QString(), QString(), QString(), 1);

    EXPECT_FALSE(ErrorFormText().contains(QStringLiteral("Startgame")));
    EXPECT_EQ(ctx.referee.CurrentTable, QStringLiteral("Snooker7.scn"));
    EXPECT_EQ(ctx.referee.CurrentGame.Venue, QStringLiteral("Snooker7.scn"));
    // The list is compared whole, so the order counts too: the stakes go out before the link is
    // told that a game is on.
    EXPECT_EQ(link.sends,
              (QStringList{"result: STAKES^42^3^2^3^1^0]", "connected for game: 0"}));
    EXPECT_EQ(ui.modes, QStringList{"116 0 1"});
    EXPECT_EQ(opponent.resets, 1);

    // The table, the rack and the marks.
    EXPECT_FLOAT_EQ(ctx.inPlay.TableFrame.TableLength, 3.66f);
    EXPECT_EQ(ctx.table.NumBalls, 22);
    EXPECT_TRUE(calls.contains(QStringLiteral("MakeTableMarks 2 0.005")));
    // Dividing by 2000 halves a diameter and turns thousandths into table units, so a setting of
    // 62.5 would give a radius of 0.03125.
    EXPECT_EQ(ctx.physics.BallRadius, ctx.settings[10].value / 2000);
    // Maxd is the furthest a ball can travel in one physics cycle, so it has to be worked out
    // again whenever the top speed or the cycle rate changes.
    EXPECT_EQ(ctx.physics.Maxd, ctx.physics.Maxv / ctx.physics.CyclesPerSecond);
    // The cue is laid along x with its tip on the baulk point. The butt is one cue length, 1.5,
    // nearer the foot.
    EXPECT_NEAR(ctx.cuePose.Butt.x, ctx.table.BaulkPoint.x - 1.5f, 1e-5f);
    EXPECT_TRUE(Vec3Equal(ctx.cuePose.Tip, ctx.table.BaulkPoint));

    // Names, the break and the referee state.
    EXPECT_EQ(P(1).Name, QStringLiteral("Me"));
    // The trailing space is part of the name, and the comparison is exact.
    EXPECT_EQ(P(2).Name, QStringLiteral("Computer "));
    EXPECT_EQ(ctx.referee.IAmPlayer, 1);
    EXPECT_EQ(ctx.referee.CurrentPlayer, 1);
    EXPECT_EQ(P(1).Score, 0);
    EXPECT_EQ(P(1).FoulsInARow, 0);
    EXPECT_EQ(P(2).Group, 0);
    EXPECT_TRUE(ctx.referee.Breakshot);
    EXPECT_FALSE(ctx.referee.gameover);
    EXPECT_FALSE(ctx.referee.ShotFouled || ctx.referee.MissFlag || ctx.referee.FreeBallFlag);
    EXPECT_EQ(ctx.referee.NominatedBall, 0);
    EXPECT_EQ(ctx.referee.LastShotTime, 0);
    EXPECT_EQ(ctx.referee.packDevelopment, 0);
    EXPECT_EQ(ctx.referee.ShotClock, 75);
    EXPECT_EQ(ctx.physics.SelectedCueBall, 1);
    EXPECT_TRUE(ctx.physics.AccuratePhysics);
    EXPECT_TRUE(ctx.referee.TrueGuides);
    EXPECT_FALSE(ctx.guides.Guides[1].Visible);
    EXPECT_EQ(ctx.guides.Guides[1].Length, 0);
    EXPECT_FALSE(ctx.simulation.CueHasStruck);
    // The breaker's white is flagged for ball in hand after events ran.
    EXPECT_TRUE(ctx.table.Ball(1).Respot);
    EXPECT_GE(window.eventPumps, 1);
    EXPECT_EQ(ui.resizedAt, 1.0f);
    EXPECT_EQ(ui.textboxFocus, 1);

    // Menus: the break may be passed, the game may not be conceded yet.
    EXPECT_TRUE(ui.menuEnabled.value("PassBreak"));
    EXPECT_TRUE(ui.menuEnabled.value("&New Game"));
    EXPECT_TRUE(ui.menuEnabled.value("MnuClub"));
    EXPECT_FALSE(ui.menuEnabled.value("Concede / &Quit Game"));
    EXPECT_TRUE(ui.menuEnabled.value("MnuWaitingRoom"));
    EXPECT_TRUE(ui.gamesEnabled);
    EXPECT_EQ(ui.Ticked(), QStringList{"FullSnooker"});
    EXPECT_EQ(Hive().GetValue(QStringLiteral("GameType"), {}), QStringLiteral("2"));

    // The same table again is not reloaded.
    const std::shared_ptr<clsscene> scene = ctx.inPlay.Scene;
    window.boxes.clear();
    StartGame(QStringLiteral("Snooker7.scn"), QString(), QString(), 2);
    EXPECT_EQ(ctx.inPlay.Scene, scene);
    EXPECT_EQ(ctx.referee.CurrentPlayer, 2);
    // Letter case counts: another spelling loads again.
    StartGame(QStringLiteral("snooker7.scn"), QString(), QString(), 1);
    EXPECT_NE(ctx.inPlay.Scene, scene);
    EXPECT_EQ(ctx.referee.CurrentTable, QStringLiteral("snooker7.scn"));
}

// Passing false as the last argument starts the next leg of the same match: the scores, names and
// high breaks stay, while the table is racked again.
TEST_F(StartGameTest, ALegRestartKeepsScoresNamesAndBreaks) {
    AgainstTheComputer();
    ctx.referee.CurrentGame.GameType = kPool;
    StartGame(QString(), QString(), QString(), 1);
    P(1).Score = 2;
    P(2).Score = 1;
    P(2).HighBreak = 40;
    // Clears the mode recorded by the first start, so that the check below sees the restart alone.
    ui.modes.clear();

    StartGame(QString(), QString(), QString(), 2, false);

    EXPECT_EQ(P(1).Score, 2);
    EXPECT_EQ(P(2).Score, 1);
    EXPECT_EQ(P(2).HighBreak, 40);
    EXPECT_EQ(P(2).Name, QStringLiteral("Computer "));
    EXPECT_TRUE(ui.modes.isEmpty());  // no opening question on the next leg
    // A pool rack is fifteen balls and the white.
    EXPECT_EQ(ctx.table.NumBalls, 16);
    // Both starts send the same text although player 1 breaks first and player 2 second, so the
    // breaker is not part of the message. Its third value is 4 here and 2 for Full Snooker,
    // following the game type.
    EXPECT_EQ(link.sends.count(QStringLiteral("result: STAKES^42^3^4^3^1^0]")), 2);
}

TEST_F(StartGameTest, OnLineTheNonBreakerWaitsAndPlayerOneServesSpectators) {
    ChallengeInfo& game = ctx.referee.CurrentGame;
    // A non-zero OpponentIndex is what makes this an on-line game. OpponentID is a different
    // number, and that one goes into the stakes.
    game.OpponentIndex = 17;
    game.OpponentID = 1234;
    game.Handicap = true;
    link.userId = 42;
    link.myIndex = 9;
    ctx.referee.IAmPlayer = 2;
    // A flag left from a computer game must be cleared, or a person on line would be taken for the
    // computer.
    P(1).IsComputer = true;

    StartGame(QString(), QStringLiteral("Ann"), QStringLiteral("Bob"), 1);

    EXPECT_EQ(ui.modes, QStringList{"110 1 1"});
    EXPECT_FALSE(ctx.table.Ball(1).Respot);
    EXPECT_EQ(P(1).Name, QStringLiteral("Ann"));
    EXPECT_EQ(P(2).Name, QStringLiteral("Bob"));
    EXPECT_FALSE(P(1).IsComputer);
    EXPECT_FALSE(ui.menuEnabled.value("PassBreak"));  // not this player's break
    EXPECT_FALSE(ui.menuEnabled.value("MnuClub"));    // no skill change on line
    EXPECT_TRUE(link.sends.contains(QStringLiteral("result: STAKES^42^1234^2^3^0^1]")));

    // Player 1 breaking with spectators about.
    link.sends.clear();
    ctx.referee.IAmPlayer = 1;
    ctx.referee.SpectateGameID = 77;
    StartGame(QString(), QStringLiteral("Ann"), QStringLiteral("Bob"), 1);
    const QString file = folders.dataFolder + QStringLiteral("spectate.dat");
    EXPECT_EQ(ui.savedStates, QStringList{file});
    ASSERT_GE(link.sends.size(), 2);
    // Earlier messages of the start are skipped by taking the last two. The state file for game 77
    // has to go out before the relay message asks for it to be fetched; that message also carries
    // this player's own index, 9.
    EXPECT_EQ(link.sends.mid(link.sends.size() - 2),
              (QStringList{QStringLiteral("game state: 77 ") + file, "relay: FETCH^77^9"}));
}

TEST_F(StartGameTest, AnOnLineGameWithoutOpponentIdIsReported) {
    // OpponentID is left at its default, so the report comes from an on-line game with an index
    // but no id.
    ctx.referee.CurrentGame.OpponentIndex = 17;
    ctx.referee.IAmPlayer = 1;
    StartGame(QString(), QStringLiteral("Ann"), QStringLiteral("Bob"), 1);
    EXPECT_TRUE(ErrorFormText().contains(QStringLiteral("Opponent id is empty")));
}

TEST_F(StartGameTest, AnUnsafeVenueIsRefused) {
    // Loads a good table first, so there is a current table and scene that the refused venues
    // could wrongly replace.
    StartGame(QString(), QString(), QString(), 1);
    const std::shared_ptr<clsscene> scene = ctx.inPlay.Scene;
    folders.WriteDataFile(QStringLiteral("evil.scn"), "x");
    link.sends.clear();
    ResetLogForTests();

    // The three spellings are a step up with a slash, a step up with a backslash and an absolute
    // path. The backslash form is tested because it has to count as a separator on systems where
    // it is an ordinary character.
    for (const QString& venue : {QStringLiteral("../evil.scn"), QStringLiteral("..\\evil.scn"),
                                 QStringLiteral("/tmp/evil.scn")}) {
        StartGame(venue, QString(), QString(), 1);
        EXPECT_TRUE(ErrorFormText().contains(QStringLiteral(" in Startgame"))) << qPrintable(venue);
        EXPECT_EQ(ctx.referee.CurrentTable, QStringLiteral("Snooker7.scn"));
        EXPECT_EQ(ctx.inPlay.Scene, scene);
    }
    // A refused venue must stop the start before it announces a game to the other side.
    EXPECT_TRUE(link.sends.isEmpty());

    // A bare name that is not there loads nothing and is not taken as loaded.
    StartGame(QStringLiteral("missing.scn"), QString(), QString(), 1);
    EXPECT_EQ(ctx.referee.CurrentTable, QStringLiteral("Snooker7.scn"));
    EXPECT_EQ(ctx.inPlay.Scene, scene);
}

TEST_F(StartGameTest, GameOverRemovesTheStoredGameAndOpensTheMenus) {
    AgainstTheComputer();
    StartGame(QString(), QString(), QString(), 1);
    // A start leaves Breakshot set, so it is cleared to put the game past its break before it
    // ends.
    ctx.referee.Breakshot = false;
    ctx.referee.GameID = 500;
    ctx.referee.SpectateGameID = 8;
    ctx.referee.CurrentGame.ForPoints = true;
    ctx.referee.CurrentGame.Handicap = true;
    // The id is held both in the referee and in the Hive store. Ending the game must zero both, or
    // the stored one would still name a deleted game.
    Hive().SetValue(QStringLiteral("GameID"), QStringLiteral("500"));
    link.sends.clear();
    link.connectedToRoom = true;
    ResetLogForTests();

    SetGameOver(Referee(), true);

    EXPECT_TRUE(ctx.referee.gameover);
    // DELETE still carries 500, so the message has to be built before GameID is set to 0.
    EXPECT_EQ(link.sends, (QStringList{"game server: DELETE^500^", "connected for game: 1"}));
    EXPECT_EQ(ctx.referee.GameID, 0);
    EXPECT_EQ(ctx.referee.SpectateGameID, 0);
    EXPECT_FALSE(ctx.referee.CurrentGame.Handicap);
    EXPECT_EQ(Hive().GetValue(QStringLiteral("GameID"), {}), QStringLiteral("0"));
    EXPECT_TRUE(ErrorFormText().contains(QStringLiteral("gameover set without winner (concession)?")));
    EXPECT_TRUE(ui.menuEnabled.value("&New Game"));
    EXPECT_TRUE(ui.menuEnabled.value("Object Ball Path"));
    EXPECT_TRUE(ui.gamesEnabled);
    EXPECT_FALSE(ui.menuEnabled.value("Concede / &Quit Game"));

    // During play after the break: no new game, concession allowed.
    SetGameOver(Referee(), false, false);
    EXPECT_FALSE(ui.menuEnabled.value("&New Game"));
    EXPECT_FALSE(ui.menuEnabled.value("MnuMaster"));
    EXPECT_FALSE(ui.gamesEnabled);
    EXPECT_TRUE(ui.menuEnabled.value("Concede / &Quit Game"));
}

TEST_F(StartGameTest, GameMenus) {
    // -1 and 0 keep type and level; only the menus follow.
    ctx.referee.CurrentGame.GameType = kNineBall;
    SetMenusFromGameType(Referee(), -1, 0);
    EXPECT_EQ(ui.Ticked(), QStringList{"NineBall"});
    // Level 5 keeps accurate physics but drops the true guides, which level 3 has in the first
    // test. The NineBall tick must go when the new type is ticked.
    SetMenusFromGameType(Referee(), kTestSnooker, 5);
    EXPECT_EQ(ui.Ticked(), (QStringList{"MnuMaster", "MnuTestSnooker"}));
    EXPECT_EQ(ctx.referee.CurrentGame.Level, 5);
    EXPECT_TRUE(ctx.physics.AccuratePhysics);
    EXPECT_FALSE(ctx.referee.TrueGuides);
    SetMenusFromGameType(Referee(), -1, 9);  // any other level ticks Novice
    EXPECT_EQ(ui.Ticked(), (QStringList{"MnuNovice", "MnuTestSnooker"}));
    EXPECT_FALSE(ctx.physics.AccuratePhysics);

    // Game type 0 is repaired, and the report is shown.
    ResetLogForTests();
    // Unlike -1, which means keep the current type, 0 is taken as a broken value and replaced by
    // Short Snooker, stored as 1.
    SetMenusFromGameType(Referee(), 0, 0);
    EXPECT_EQ(ctx.referee.CurrentGame.GameType, kShortSnooker);
    EXPECT_TRUE(ErrorFormText().contains(
        QStringLiteral("Gametype was zero - Setting to Short Snooker - Please report to ")));
    EXPECT_EQ(Hive().GetValue(QStringLiteral("GameType"), {}), QStringLiteral("1"));

    // Legs: any number is kept, only the six menu numbers are ticked.
    ui.menuChecked.clear();
    SetLegs(2);
    EXPECT_EQ(ctx.referee.Legs, 2);
    EXPECT_EQ(Hive().GetValue(QStringLiteral("legs"), {}), QStringLiteral("2"));
    EXPECT_TRUE(ui.Ticked().isEmpty());
    // Choosing 15 and then 3 shows that the new tick replaces the old one instead of joining it.
    mnu15legs_Click();
    EXPECT_EQ(ui.Ticked(), QStringList{"mnu15legs"});
    Mnu3Legs_Click();
    EXPECT_EQ(ui.Ticked(), QStringList{"Mnu3Legs"});

    // A game-type menu starts a new game unless the table editor is active.
    Pool_Click();
    EXPECT_EQ(ctx.referee.CurrentGame.GameType, kPool);
    EXPECT_EQ(window.clearedMessages, QStringList{QString()});
    EXPECT_EQ(ui.newGames, 1);
    // With the editor active the type still changes, but the count of new games stays at 1.
    ui.editing = true;
    FullSnooker_Click();
    EXPECT_EQ(ctx.referee.CurrentGame.GameType, kFullSnooker);
    EXPECT_EQ(ui.newGames, 1);
}

TEST_F(StartGameTest, PassingTheBreak) {
    ctx.referee.Breakshot = true;
    // The menu entry is enabled by hand because no game is started here; the check after the
    // second pass needs something to turn off.
    ui.menuEnabled["PassBreak"] = true;
    // Off line each pass hands the break to the other player, 1 to 2 and then back to 1, after
    // which it cannot be passed again.
    PassBreak_Click();
    EXPECT_EQ(ctx.referee.CurrentPlayer, 2);
    PassBreak_Click();
    EXPECT_EQ(ctx.referee.CurrentPlayer, 1);
    EXPECT_FALSE(ui.menuEnabled.value("PassBreak"));

    ctx.referee.Breakshot = false;
    PassBreak_Click();
    EXPECT_EQ(ctx.referee.CurrentPlayer, 1);
    EXPECT_TRUE(ErrorFormText().contains(
        QStringLiteral("was allowed to pass break even though it's not the breakshot!")));

    // On line the pass is sent to the opponent, and CurrentPlayer does not change on this side.
    ctx.referee.CurrentGame.OpponentIndex = 4;
    PassBreak_Click();
    EXPECT_EQ(link.sends, QStringList{"opponent: PASSBREAK]"});
    EXPECT_EQ(ctx.referee.CurrentPlayer, 1);
}

}  // namespace
