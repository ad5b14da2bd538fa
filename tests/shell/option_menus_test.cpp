// The option menus: the aids' ticks and settings (read back at the next
// start), the retake of the last shot (refused on line and for points,
// handed to the computer's turn, else the table back as it stood before the
// shot), the layouts and their reset, Test and Mega Snooker, the new game
// in each situation, the graphics refresh and the commands that reach the
// web site, the result server and the start screen.
#include <gtest/gtest.h>

#include <QAction>
#include <functional>
#include <QDir>
#include <QFile>

#include "engine/cls_d3d_engine.h"
#include "foundation/hive.h"
#include "foundation/log.h"
#include "online/link/game_commands.h"
#include "online/link/result_socket.h"
#include "protocol/wire_messages.h"
#include "rules/game_menus.h"
#include "rules/rules_recorders.h"
#include "shell/action_calls.h"
#include "shell/main_loop.h"
#include "rules/modes.h"
#include "rules/shot_runner.h"
#include "shell/option_menus.h"
#include "shell/startup_settings.h"
#include "shell/startup_state.h"
#include "shell/stack_button.h"
#include "holder_fixture.h"
#include "message_box_fixture.h"
#include "snapshot_fixture.h"

namespace {

using snapshot_test::Xyz;

// The neighbours' calls in the link's record, so that their order with the
// datagrams shows.
class OrderedActions : public RecordingActions {
public:
    explicit OrderedActions(RecordingLink& l) : log(l) {}
    void ResetODGQue() override { log.sends << QStringLiteral("ResetODGQue"); }
    // Clears the flag as well as noting the call, because the new game test expects the link to
    // have left spectating once a game has started.
    void StopSpectating() override {
        log.sends << QStringLiteral("StopSpectating");
        log.spectating = false;
    }
    void IssueNewGameChallenge() override { log.sends << QStringLiteral("IssueNewGameChallenge"); }
    RecordingLink& log;
};

class OptionMenusTest : public snapshot_test::SnapshotFixture<> {
protected:
    // The window, the action calls and the loop state are reached through global functions, so
    // each test installs its own recorders and starts from a fresh LoopState.
    OptionMenusTest() {
        InstallRulesWindow(&menus);
        InstallActionCalls(&actions);
        Loop() = LoopState{};
    }
    // The recorders are members and die with the fixture, so the global pointers are cleared here,
    // while the members still exist.
    ~OptionMenusTest() override {
        InstallActionCalls(nullptr);
        InstallRulesWindow(nullptr);
        Loop() = LoopState{};
    }
    RecordingRulesWindow menus;
    OrderedActions actions{link};
};

// Calls the handlers directly, without a menu, so the handler itself has to turn the tick over.
// The first click ticks an item that starts unticked, the second clears it again.
TEST_F(OptionMenusTest, EachAidTurnsOverAndStoresWhereItIsLeft) {
    struct Case {
        const char* item;
        const char* key;  // nullptr: nothing stored
    } cases[] = {{"ColourBlind", "Colourblind"}, {"MnuCueBallPath", nullptr}, {"MnuObjectBallPath", "OBPath"},
                 {"MnuShowAngle", "ShowAngle"},  {"MnuTrails", "trails"},     {"MnuHalo", "halo"}};
    // Paired with cases by index: handlers[i] must be the handler of cases[i].item, so a new aid
    // goes into both arrays at the same place.
    void (*const handlers[])() = {ColourBlind_Click, MnuCueBallPath_Click, MnuObjectBallPath_Click,
                                  MnuShowAngle_Click, MnuTrails_Click,    MnuHalo_Click};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.item);
        const QString item = QString::fromLatin1(c.item);
        const QString key = c.key ? QString::fromLatin1(c.key) : QStringLiteral("none");
        // For an aid without a key the number of hive entries is compared before and after the
        // clicks, which would show a value stored under whatever name.
        const int16_t entries = Hive().count();
        for (const bool on : {true, false}) {
            handlers[i]();
            EXPECT_EQ(menus.MenuChecked(item), on);
            if (c.key) {
                EXPECT_EQ(Hive().GetValue(key, QString()), on ? QStringLiteral("yes") : QStringLiteral("no"));
            }
        }
        if (!c.key) {
            EXPECT_EQ(Hive().count(), entries);
        }
    }
}

// The click on a ticked item stores "no". A second recording window then plays the next run: its
// angle item starts ticked, so only the stored value read by ReadProfileSettings can clear it.
TEST_F(OptionMenusTest, AnUntickedCueAngleStaysUntickedAtTheNextStart) {
    menus.SetMenuChecked(QStringLiteral("MnuShowAngle"), true);
    MnuShowAngle_Click();
    RecordingRulesWindow nextRun;
    nextRun.SetMenuChecked(QStringLiteral("MnuShowAngle"), true);
    InstallRulesWindow(&nextRun);
    StartupState state;
    ReadProfileSettings(state);
    EXPECT_FALSE(nextRun.MenuChecked(QStringLiteral("MnuShowAngle")));
    EXPECT_TRUE(nextRun.MenuChecked(QStringLiteral("MnuHalo")));  // never stored: its default
}

// Each click must leave exactly one tick, so choosing layout 3 also clears the tick of layout 2.
// ResizedAt is the request that the main loop picks up; the handler itself only sets it.
TEST_F(OptionMenusTest, ALayoutIsTickedAloneAndBuiltAtTheNextFrame) {
    Engine = std::make_unique<ClsD3dEngine>();
    MnuLay2_Click();
    EXPECT_EQ(menus.Ticked(), QStringList{QStringLiteral("MnuLay2")});
    EXPECT_EQ(Engine->CurrentLayout, 2);
    EXPECT_EQ(Loop().ResizedAt, 1.0);
    MnuLay3_Click();
    EXPECT_EQ(menus.Ticked(), QStringList{QStringLiteral("MnuLay3")});
    EXPECT_EQ(Engine->CurrentLayout, 3);
    // Engine is global and outlives the fixture, so it is released here and the next test does not
    // find this one.
    Engine.reset();
}

TEST_F(OptionMenusTest, ResetDeletesTheLayoutFileOrOnlyLogsThatItIsMissing) {
    Engine = std::make_unique<ClsD3dEngine>();
    Engine->CurrentLayout = 2;
    const QString file = folders.WriteDataFile(QStringLiteral("layout2.dat"), "views");
    folders.WriteDataFile(QStringLiteral("layout1.dat"), "views");
    const QString missing = folders.dataFolder + QStringLiteral("layout2.dat file not found");

    MnuResetLay_Click();
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(QFile::exists(folders.dataFolder + QStringLiteral("layout1.dat")));
    EXPECT_EQ(Loop().ResizedAt, 0.15);
    EXPECT_FALSE(ErrorFormText().contains(missing));

    // Set to zero so that the 0.15 checked below can only come from the second reset.
    Loop().ResizedAt = 0;
    MnuResetLay_Click();
    EXPECT_TRUE(ErrorFormText().contains(missing));
    EXPECT_FALSE(ErrorFormWindow() && ErrorFormWindow()->isVisible());
    EXPECT_EQ(Loop().ResizedAt, 0.15);
    Engine.reset();
}

// Editing holds back the new game but not the change of type. Of the two items only Test Snooker
// clears the messages, with one call that passes an empty text; Mega Snooker leaves the boxes
// standing.
TEST_F(OptionMenusTest, TestAndMegaSnookerSetTheTypeAndStartAGameUnlessEditing) {
    struct Case {
        const char* name;
        void (*click)();
        bool editing;
        int32_t type;
        int newGames;
        QStringList cleared;
    } cases[] = {
        {"Test Snooker", MnuTestSnooker_Click, false, kTestSnooker, 1, {QString()}},
        {"Test Snooker while editing", MnuTestSnooker_Click, true, kTestSnooker, 0, {}},
        {"Mega Snooker keeps the boxes", MnuMegaSnooker_Click, false, kMegaSnooker, 1, {}},
        {"Mega Snooker while editing", MnuMegaSnooker_Click, true, kMegaSnooker, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Put back to a third type before each case, so the type found after the click was set by
        // that click.
        ctx.referee.CurrentGame.GameType = kFullSnooker;
        menus.editing = c.editing;
        menus.newGames = 0;
        window.clearedMessages.clear();
        c.click();
        EXPECT_EQ(ctx.referee.CurrentGame.GameType, c.type);
        EXPECT_EQ(Hive().GetValue(QStringLiteral("GameType"), QString()), QString::number(c.type));
        EXPECT_EQ(menus.MenuChecked(c.type == kTestSnooker ? QStringLiteral("MnuTestSnooker")
                                                           : QStringLiteral("MnuMegaSnooker")),
                  true);
        EXPECT_EQ(menus.newGames, c.newGames);
        EXPECT_EQ(window.clearedMessages, c.cleared);
    }
}

// Runs NewGame_Click from a prepared position and compares the whole ordered list of sends. After
// a shot the concession rule reports a win before anything else happens. A spectator first leaves
// the watched game. On line only a challenge goes out and the score stays, since the game is not
// started from this side alone.
TEST_F(OptionMenusTest, NewGameInEachSituation) {
    const QString stakes = QStringLiteral("result: STAKES^1000^");
    // The game over state marks the program connected for a game only as
    // far as the room connection is.
    const char* kOffLine = "connected for game: 0";
    struct Case {
        const char* name;
        bool breakshot;
        bool thinking;
        bool spectating;
        int32_t opponentIndex;
        QStringList sends;  // "STAKES" stands for a stakes message
        bool started;
    } cases[] = {
        {"at the break", true, false, false, 0, {"StopSpectating", "STAKES", "STAKES", kOffLine}, true},
        {"after a shot: the concession rule first", false, false, false, 0,
         {kOffLine, "reportwin: 1", "StopSpectating", "STAKES", "STAKES", kOffLine}, true},
        {"while the computer thinks", false, true, false, 0, {}, false},
        {"spectating", true, false, true, 0,
         {"relay: UNWATCH^7", "ResetODGQue", "StopSpectating", "STAKES", "STAKES", kOffLine}, true},
        {"on line: the challenge only", true, false, false, 4, {"IssueNewGameChallenge"}, false},
        {"on line after a shot", false, false, false, 4, {kOffLine, "reportwin: 1", "IssueNewGameChallenge"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewGame(kFullSnooker);
        RefereeState& ref = ctx.referee;
        // The score marks the old game: 40 is still there if the click started nothing, and 0
        // shows that a new game was set up.
        ref.Player(1).Score = 40;
        ref.Breakshot = c.breakshot;
        ref.CurrentPlayer = 2;
        ref.CurrentGame.OpponentConceded = 1;
        ref.CurrentGame.OpponentIndex = c.opponentIndex;
        ref.SpectateGameID = c.spectating ? 55 : 0;
        ctx.computer.InComputerGo = c.thinking;
        ctx.computer.StartNewGame = false;
        link.spectating = c.spectating;
        // The number that the spectating case expects in UNWATCH^7. It differs from the
        // SpectateGameID of 55, so a mix-up of the two would show.
        link.myIndex = 7;
        Loop().QuitComputerGo = false;

        NewGame_Click();
        QStringList sends;
        // Only the start of a stakes message is checked. Whatever follows STAKES^1000^ is cut off
        // here, so the table of cases need not spell it out.
        for (const QString& s : link.sends) sends << (s.startsWith(stakes) ? QStringLiteral("STAKES") : s);
        EXPECT_EQ(sends, c.sends);
        EXPECT_EQ(ref.Player(1).Score == 0, c.started);
        // While the computer thinks, the click only leaves two requests: QuitComputerGo to break
        // off its turn and StartNewGame for what should follow. Nothing is sent and the score
        // stays at 40.
        EXPECT_EQ(Loop().QuitComputerGo, c.thinking);
        EXPECT_EQ(ctx.computer.StartNewGame, c.thinking);
        if (c.started) {
            EXPECT_TRUE(ref.Breakshot);
            EXPECT_FALSE(ref.gameover);
            EXPECT_EQ(ref.SpectateGameID, 0);
            EXPECT_FALSE(link.spectating);
        }
        // Cleared here because the next pass calls NewGame before it sets this flag again.
        ctx.computer.InComputerGo = false;
    }
}

// Files go by their ending, .dds or .scn. b.DDS.keep only has the letters in the middle and stays,
// as do the hive and the saved layout.
TEST_F(OptionMenusTest, RefreshDeletesTheCachesOnlyAndRebuilds) {
    for (const char* name : {"tex.dds", "b.DDS.keep", "mesh.scn", "hive.dat", "layout1.dat"})
        folders.WriteDataFile(QString::fromLatin1(name), "x");
    MnuRefresh_Click();
    QStringList left = QDir(folders.dataFolder).entryList(QDir::Files);
    left.sort();
    EXPECT_EQ(left, (QStringList{QStringLiteral("b.DDS.keep"), QStringLiteral("hive.dat"),
                                 QStringLiteral("layout1.dat")}));
    EXPECT_EQ(Loop().ResizedAt, 1.0);
}

TEST_F(OptionMenusTest, TheWebSiteHelpTestReportAndAbout) {
    Website_Click();
    OnLineHelp_Click();
    EXPECT_EQ(actions.calls, (QStringList{QStringLiteral("open ") + WebServerAddress(),
                                          QStringLiteral("open ") + WebServerAddress() + QStringLiteral("help.htm")}));
    // The test report goes out through the link with its own mark, "test", which the reports of a
    // finished game in the new game test do not carry.
    MnuTestWR_Click();
    EXPECT_EQ(link.sends, QStringList{QStringLiteral("reportwin: 1 test")});
    RecordingStartup startup;
    // Installed only around About_Click, because the recorder is a local object and must not be
    // reachable after this test.
    InstallStartupCalls(&startup);
    About_Click(nullptr);
    InstallStartupCalls(nullptr);
    EXPECT_EQ(startup.calls, QStringList{QStringLiteral("splash")});
}

TEST_F(OptionMenusTest, TheHaloTurnsOverAndIsStored) {
    MnuHalo_Click();
    EXPECT_TRUE(menus.MenuChecked(QStringLiteral("MnuHalo")));
    EXPECT_EQ(Hive().GetValue(QStringLiteral("halo"), QString()), QStringLiteral("yes"));
    MnuHalo_Click();
    EXPECT_FALSE(menus.MenuChecked(QStringLiteral("MnuHalo")));
    // Read as "Halo" although the first check used "halo": both spellings must reach the same
    // entry, so hive keys do not depend on case.
    EXPECT_EQ(Hive().GetValue(QStringLiteral("Halo"), QString()), QStringLiteral("no"));
}

// The snapshot is taken first, then ball 3 is moved and mode 2 entered, as if a shot had been
// played. The retake must undo both: the ball returns to its saved position, and the mode stack is
// back at its first entry with mode 1.
TEST_F(OptionMenusTest, RetakePutsTheTableBackAsBeforeTheShot) {
    PlayALittle();
    saveState(host, RetakeSnapshot());
    const auto before = Xyz(ctx.table.Ball(3).Position);
    Place(3, 0.5f, 0.5f);
    Setmode(2, 3, true);

    MnuRetake_Click(host);
    EXPECT_EQ(Xyz(ctx.table.Ball(3).Position), before);
    EXPECT_EQ(Modes().mode, 1);
    EXPECT_EQ(Modes().ModeStackPointer, 1);
}

TEST_F(OptionMenusTest, RetakeIsRefusedOnLineAndForPointsAndHandedToTheComputer) {
    PlayALittle();
    saveState(host, RetakeSnapshot());
    Place(3, 0.5f, 0.5f);
    const auto moved = Xyz(ctx.table.Ball(3).Position);
    Setmode(2, 3, true);
    // Pass 0 is an on line game not played for points, pass 1 a game for points without an
    // opponent on line. Each reason is thus tested alone and must be enough to refuse.
    for (int refusal = 0; refusal < 2; ++refusal) {
        ctx.referee.CurrentGame.OpponentIndex = refusal == 0 ? 4 : 0;
        ctx.referee.CurrentGame.ForPoints = refusal == 1;
        MnuRetake_Click(host);
        EXPECT_EQ(Xyz(ctx.table.Ball(3).Position), moved);
        EXPECT_EQ(Modes().mode, 2);
    }

    // The last pass left OpponentIndex at 0, so with ForPoints cleared no refusal applies and the
    // computer's turn alone decides.
    ctx.referee.CurrentGame.ForPoints = false;
    ctx.computer.InComputerGo = true;
    // Set beforehand to show that a retake replaces a new game already asked for: afterwards
    // StartRetake is set and StartNewGame is not. The ball does not move yet, since the click only
    // leaves the request.
    ctx.computer.StartNewGame = true;
    Loop().QuitComputerGo = false;
    MnuRetake_Click(host);
    EXPECT_TRUE(Loop().QuitComputerGo);
    EXPECT_FALSE(ctx.computer.StartNewGame);
    EXPECT_TRUE(ctx.computer.StartRetake);
    EXPECT_EQ(Xyz(ctx.table.Ball(3).Position), moved);
    Loop().QuitComputerGo = false;
}

class GameItemsTest : public HolderTest {};

// The loop ends with true, but the Mega Snooker check runs in both passes, so the item has to stay
// enabled while the other games are switched off.
TEST_F(GameItemsTest, EnableGamesLeavesMegaSnookerEnabled) {
    Holder holder({}, ProgramDir());
    for (const bool v : {false, true}) {
        holder.EnableGames(v);
        for (const char* item : {"MnuTestSnooker", "ShortSnooker", "FullSnooker", "Pool", "NineBall"})
            EXPECT_EQ(holder.Item(QString::fromLatin1(item))->isEnabled(), v) << item;
        EXPECT_TRUE(holder.Item(QStringLiteral("MnuMegaSnooker"))->isEnabled());
    }
}

TEST_F(GameItemsTest, AClickedAidTurnsOverOnceAndIsStored) {
    Holder holder({}, ProgramDir());
    QAction* trails = holder.Item(QStringLiteral("MnuTrails"));
    trails->setChecked(false);
    // The handlers turn the tick over themselves when called directly, as in the tests above.
    // Through the menu Qt has already done so, and a second turn would leave the item as it was
    // and store the wrong word.
    trails->trigger();  // Qt turns a checkable item over before the handler runs
    EXPECT_TRUE(trails->isChecked());
    EXPECT_EQ(Hive().GetValue(QStringLiteral("trails"), QString()), QStringLiteral("yes"));
    trails->trigger();
    EXPECT_FALSE(trails->isChecked());
    EXPECT_EQ(Hive().GetValue(QStringLiteral("trails"), QString()), QStringLiteral("no"));
}

// A menu command is input: the drawing wakes, so what it changed is shown.
TEST_F(GameItemsTest, AMenuCommandWakesTheDrawing) {
    Holder holder({}, ProgramDir());
    // EnergySave set means that the drawing rests; the command has to clear it.
    holder.State().EnergySave = true;
    holder.Item(QStringLiteral("MnuLay2"))->trigger();
    EXPECT_FALSE(holder.State().EnergySave);
}

// While the drawing rests, every change a player must see wakes it: a box,
// a new game, a command from the opponent and the end of the game (here a
// concession against the computer, answered in its box).
TEST_F(GameItemsTest, WhatAPlayerMustSeeWakesTheRestingDrawing) {
    Holder holder({}, ProgramDir());
    Show(holder);
    WaitForArea(holder);
    ASSERT_TRUE(MainPass(holder));  // the boxes need the engine
    RefereeState& ref = holder.Game().referee;
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"a box", [] { Window().MyMsgBox(QStringLiteral("A box"), 0, QStringLiteral("Box")); }},
        {"a new game",
         [&] { holder.StartGame(QStringLiteral("snooker7.scn"), QStringLiteral("Ann"), QStringLiteral("Bob"), 1, true); }},
        {"the opponent's command",
         [] {
             QStringList fields;
             ParseCommaList(QStringLiteral("CHARS^3"), fields);
             ProcessGameCommand(fields);
         }},
        {"the concession's end of the game",
         [&] {
             // Sets up a running frame against the computer, not for points. StackButton then
             // gives the answer that the concede box carries as its YesOpcode, so no box has to be
             // clicked.
             ref.Player(2).IsComputer = true;
             ref.CurrentGame.ForPoints = false;
             ref.Breakshot = false;
             ref.gameover = false;
             StackButton(kConcedeFrame);
             EXPECT_TRUE(ref.gameover);
         }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        // Put to rest again before each change, so that each one has to wake the drawing by itself
        // and cannot profit from the one before.
        holder.State().EnergySave = true;
        change();
        EXPECT_FALSE(holder.State().EnergySave);
    }
    ClearMessage(QString());
}

// The concede item asks before it concedes, during a frame only.
TEST_F(GameItemsTest, ConcedeAsksDuringAFrameOnly) {
    Holder holder({}, ProgramDir());
    Show(holder);
    WaitForArea(holder);
    ASSERT_TRUE(MainPass(holder));  // the boxes need the engine
    RefereeState& ref = holder.Game().referee;
    for (const bool over : {false, true}) {
        SCOPED_TRACE(over);
        // The first pass leaves its question open. It is cleared here, or the second pass, which
        // expects no box, would find the old one.
        ClearMessage(QString());
        ref.gameover = over;
        ref.Breakshot = false;
        holder.Item(QStringLiteral("mnuConcede"))->trigger();
        const StackForm* box = nullptr;
        // The stack is counted from 1 up to and including Stacked. Slots may be empty or hold a
        // box already closed, so both are passed over.
        for (int i = 1; i <= Boxes().Stacked; ++i)
            if (StackForm* b = Boxes().StackedForms[static_cast<size_t>(i)]; b && !b->Closed()) box = b;
        EXPECT_EQ(box != nullptr, !over);
        if (box) {
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Concede"));
            // Yes must carry the same opcode that the resting drawing test hands to StackButton;
            // this ties the question to the concession itself.
            EXPECT_EQ(box->YesOpcode, kConcedeFrame);
        }
    }
    ClearMessage(QString());
}

}  // namespace
