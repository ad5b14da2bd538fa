/*
 * Presses button codes into StackButton and checks what goes out on the link, which actions run,
 * and what mode, referee state and message boxes are left behind. Press empties the recorders of
 * sends, actions and leaving calls first, so those expectations concern a single code. Referee,
 * modes, hive, menus and stacked boxes carry over from one press to the next within a test. The
 * looping tests therefore set again what a row depends on, except the first, which reads the
 * accumulated state after its loop.
 */
#include <gtest/gtest.h>

#include "foundation/hive.h"
#include "foundation/interaction_modes.h"
#include "foundation/log.h"
#include "message_box_fixture.h"
#include "physics/table_state.h"
#include "rules/referee_state.h"
#include "shell/main_loop.h"
#include "shell/stack_button.h"

namespace {

class StackButtonTest : public MessageBoxFixture, public ::testing::Test {
protected:
    StackButtonTest() {
        // One ball at rest with player 1 both local and to play is the starting position. Tests
        // that need an opponent or an out-of-turn press change it themselves.
        Table().NumBalls = 1;
        Table().Ball(1).AtRest = true;
        Referee().IAmPlayer = 1;
        Referee().CurrentPlayer = 1;
    }
    // Sends and calls made by one code.
    void Press(int32_t code) {
        // Expectations below compare whole lists, so leftovers of an earlier press would fail
        // them. window.plainMessages is not emptied here; a test that counts those messages has to
        // clear it.
        link.sends.clear();
        actions.calls.clear();
        leaving.calls.clear();
        StackButton(code, QStringLiteral("caption"));
    }
    QStringList Titles() const {
        QStringList titles;
        for (int i = 1; i <= Boxes().Stacked; ++i)
            if (Boxes().StackedForms[static_cast<size_t>(i)]) titles << Boxes().StackedForms[static_cast<size_t>(i)]->windowTitle();
        return titles;
    }
};

// An empty list means that nothing was sent or no action was called, not that the code does
// nothing: some effects show only in the state checked after the loop.
TEST_F(StackButtonTest, CodesThatOnlySendOrCall) {
    struct Case {
        int32_t code;
        QStringList sends;
        QStringList calls;
    } cases[] = {
        {0, {}, {}},
        {1, {QStringLiteral("opponent: MORETIME]")}, {}},
        {21, {}, {QStringLiteral("CloseRoomSocket"), QStringLiteral("EnableSendData")}},
        {30, {QStringLiteral("opponent: ACCEPTBREAK]")}, {QStringLiteral("NextPlayer")}},
        {31, {QStringLiteral("opponent: REJECTBREAK]")}, {}},
        // The referee's own codes go to the referee's action procedure: the
        // pusher's answers and playing on reach the other machine from there.
        {3, {}, {}},
        {5, {QStringLiteral("opponent: SHOOTAGAIN]")}, {}},
        {6, {}, {}},
        {7, {QStringLiteral("opponent: PUSHOUT]")}, {}},
        {10, {QStringLiteral("opponent: PLAYNEXT]")}, {}},
        {15, {}, {}},
        {16, {}, {}},
    };
    // The rows run in order on one game without a reset, so a row added here can change the values
    // expected after the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Press(c.code);
        EXPECT_EQ(link.sends, c.sends);
        EXPECT_EQ(actions.calls, c.calls);
    }
    // From here on the checks see the sum of all the rows, not the result of the last code.
    EXPECT_EQ(Referee().ShotClock, 90);
    EXPECT_EQ(Modes().mode, 3);  // accepting the break: ball in hand at the base of the stack
    EXPECT_EQ(Modes().ModeStackPointer, 1);
    EXPECT_TRUE(Table().Ball(1).Respot);
    // Press leaves this list alone, so one look covers the whole table: no row ended in the
    // invalid opcode message.
    EXPECT_TRUE(window.plainMessages.isEmpty());
}

// The second press differs from the first just in what the first left behind, above all gameover
// being true. That flag separates a win still to be reported from one already reported.
TEST_F(StackButtonTest, ClaimingTheWinReportsOnlyOnceButAlwaysReconnects) {
    Press(kClaimWin);
    EXPECT_EQ(actions.calls, QStringList{QStringLiteral("reportwin 1 0")});
    // The opponent has to hear of the loss before the connection message goes out.
    EXPECT_TRUE(InOrder(link.sends, {QStringLiteral("opponent: YOULOSE]"), QStringLiteral("connected for game: 1")}));
    EXPECT_TRUE(Referee().gameover);

    Press(kClaimWin);
    // Press emptied the recorder, so an empty list proves that the second press reported no win,
    // rather than that the first report was still there.
    EXPECT_TRUE(actions.calls.isEmpty());
    EXPECT_FALSE(link.sends.contains(QStringLiteral("opponent: YOULOSE]")));
    EXPECT_EQ(link.sends.last(), QStringLiteral("connected for game: 1"));
}

// With a queue that drains the wait must lie in [0, 0.05) seconds; with one that never drains it
// must lie in [2.0, 2.05), so the limit is reached but not overrun.
TEST_F(StackButtonTest, AbandoningWaitsForTheQueueAtMostTwoSeconds) {
    struct Case {
        bool drains;
        double waited;
    } cases[] = {{true, 0.0}, {false, 2.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drains);
        // The press sets the opponent index to 0 and gameover to true, so both are put back or the
        // second row would start from an abandoned game.
        Referee().CurrentGame.OpponentIndex = 4;
        Referee().gameover = false;
        actions.bufferDrains = c.drains;
        const double before = clock.MonotonicSeconds();
        Press(kAbandonAfterTimeOut);
        const double waited = clock.MonotonicSeconds() - before;
        EXPECT_GE(waited, c.waited);
        EXPECT_LT(waited, c.waited + 0.05);
        // The explanation precedes the silent disconnect, and the room is enabled before the
        // connection message.
        EXPECT_TRUE(InOrder(link.sends,
                            {QStringLiteral("opponent: MESSAGE^Me took the option to leave becuase you did not play a "
                                            "shot within 90 seconds]"),
                             QStringLiteral("opponent: DISCON^SILENT]"), QStringLiteral("opponent: ENABLEROOM]"),
                             QStringLiteral("connected for game: 1")}));
        EXPECT_EQ(link.sends.last(), QStringLiteral("connected for game: 1"));
        EXPECT_EQ(Referee().CurrentGame.OpponentIndex, 0);
        EXPECT_TRUE(ui.menuEnabled.value(QStringLiteral("MnuWaitingRoom")));
        EXPECT_TRUE(Referee().gameover);
    }
}

TEST_F(StackButtonTest, PlayingTheComputerForFunOrAGuestAtThisComputer) {
    ui.menuChecked[QStringLiteral("MnuPro")] = true;
    // Set to true beforehand so that the false expected below can come from nothing but the press.
    Referee().CurrentGame.ForPoints = true;
    Press(kPlayForFun);
    EXPECT_TRUE(Referee().Player(2).IsComputer);
    EXPECT_FALSE(Referee().CurrentGame.ForPoints);
    EXPECT_EQ(actions.calls, QStringList{QStringLiteral("showsnookerscoresandbreak")});
    EXPECT_TRUE(Table().Ball(1).Respot);
    EXPECT_EQ(Modes().mode, 3);
    EXPECT_EQ(Referee().CurrentGame.OpponentID, 4);
    // Just the beginning of the stakes message is compared; the values after it are left open.
    EXPECT_TRUE(link.sends.last().startsWith(QStringLiteral("result: STAKES^")));

    // The first press left Respot true and ForPoints false, the very values expected of the guest
    // press. Without turning them round, the checks below would pass even if that press did
    // nothing.
    Table().Ball(1).Respot = false;
    Referee().CurrentGame.ForPoints = true;
    Press(kPlayGuest);
    EXPECT_FALSE(Referee().Player(1).IsComputer);
    EXPECT_FALSE(Referee().Player(2).IsComputer);
    EXPECT_FALSE(Referee().CurrentGame.ForPoints);
    EXPECT_EQ(Referee().CurrentGame.OpponentID, 0);
    EXPECT_TRUE(ui.menuEnabled.value(QStringLiteral("&New Game")));
    EXPECT_TRUE(Table().Ball(1).Respot);
    EXPECT_EQ(Modes().mode, 3);
}

TEST_F(StackButtonTest, PlayingForPointsRestoresAStoredGameOrJudgesTheMatch) {
    struct Case {
        const char* name;
        // "0" and null both stand for no stored game here. A null leaves the hive as it is, so the
        // row at 25 runs on the "0" stored by the row before it.
        QString storedId;
        // Both limits belong to the fair range: 5 and 25 request a game id, while 4 and 26 bring
        // up the box and call no action. The stored game is fetched instead of requesting a new
        // id.
        int16_t wouldWin;
        bool replay;
        QStringList calls;
        // Empty means that the row expects no open box; the prompt is then not looked at.
        QString title;
        QString prompt;
    } cases[] = {
        {"stored game", QStringLiteral("1234"), 15, true,
         {QStringLiteral("EndActionReplay"), QStringLiteral("StartGameFetch")},
         QStringLiteral("Game #1234 in progress"),
         QStringLiteral("You have a game in progress which will be restored for you.\r\n\r\nYou may concede if you wish.")},
        {"fair at 5", QStringLiteral("0"), 5, false, {QStringLiteral("StartGameIdRequest")}, {}, {}},
        {"fair at 25", QString(), 25, false, {QStringLiteral("StartGameIdRequest")}, {}, {}},
        {"too far ahead", QStringLiteral("0"), 4, false, {}, QStringLiteral("Poor Match"),
         QStringLiteral("You are too far ahead of the selected computer opponent for a fair game.. Please select a "
                        "different computer opponent.. you may play on if you wish - but the result will not count "
                        "for ranking points")},
        {"too far behind", QStringLiteral("0"), 26, false, {}, QStringLiteral("Poor Match"),
         QStringLiteral("You are too far behind the selected computer opponent for a fair game.. Please select a "
                        "different computer opponent.. you may play on if you wish - but the result will not count "
                        "for ranking points")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A box left open by the row before would be taken for this row's box, so boxes are put
        // away and events run before the press.
        ClearMessage(QString());
        Pump();
        if (!c.storedId.isNull()) Hive().SetValue(QStringLiteral("GameID"), c.storedId);
        Referee().CurrentGame.WouldWin = c.wouldWin;
        // The press before made player 2 the computer; resetting it lets the check below prove
        // that this press did so too.
        Referee().Player(2).IsComputer = false;
        Loop().ActionReplay = c.replay;
        Press(kPlayForPoints);
        EXPECT_EQ(actions.calls, c.calls);
        EXPECT_TRUE(Referee().Player(2).IsComputer);
        EXPECT_TRUE(link.sends.first().startsWith(QStringLiteral("result: STAKES^")));
        StackForm* box = Boxes().Stacked ? Last() : nullptr;
        // A closed box can still be on the stack, so being stacked is not enough to count as
        // shown.
        const bool boxShown = box && !box->Closed();
        EXPECT_EQ(boxShown, !c.title.isEmpty());
        if (boxShown) {
            EXPECT_EQ(box->windowTitle(), c.title);
            EXPECT_EQ(box->Prompt, c.prompt);
            EXPECT_EQ(box->Buttons, 0);
        }
    }
    Loop().ActionReplay = false;
}

// A poor match starts nothing; the OK of its box must not leave the new
// game in its welcome mode with nothing to answer.
TEST_F(StackButtonTest, APoorMatchLeadsBackToTheWelcomeQuestion) {
    // 0 and 4 lie below the fair range and 26 above it, so both ways of being a poor match are
    // tried.
    for (const int16_t wouldWin : {int16_t{0}, int16_t{4}, int16_t{26}}) {
        SCOPED_TRACE(wouldWin);
        ClearMessage(QString());
        Pump();
        Setmode(kWelcome, 1);
        Hive().SetValue(QStringLiteral("GameID"), QStringLiteral("0"));
        Referee().CurrentGame.WouldWin = wouldWin;
        Press(kPlayForPoints);
        StackForm* box = nullptr;
        // Slots count from 1 and can be null or hold a closed box. The loop keeps the last open
        // one it meets, which is the one highest on the stack.
        for (int i = 1; i <= Boxes().Stacked; ++i)
            if (StackForm* b = Boxes().StackedForms[static_cast<size_t>(i)]; b && !b->Closed()) box = b;
        ASSERT_TRUE(box);
        ASSERT_EQ(box->windowTitle(), QStringLiteral("Poor Match"));
        // With no welcome box open before the click, the one found afterwards must have come from
        // OK.
        EXPECT_EQ(OpenWelcomeBox(), nullptr);
        box->OKButton_Click();
        // Events run before the search, so a welcome box opened by a queued event is found as
        // well.
        Pump();
        StackForm* welcome = OpenWelcomeBox();
        ASSERT_TRUE(welcome);
        EXPECT_EQ(welcome->windowTitle(), QStringLiteral("Welcome to Feltmark"));
        EXPECT_EQ(Modes().mode, kWelcome);
    }
}

TEST_F(StackButtonTest, PlayingOnLineOpensTheAccountPageOrTheRoomUnlessAGameRuns) {
    struct Case {
        const char* name;
        // A non-zero opponent index means a game is running and the press must change nothing.
        // Otherwise both a non-empty ID and a SetName of "Done" are needed to reach the room.
        int32_t opponent;
        QString id;
        QString setName;
        QStringList calls;
    } cases[] = {
        {"in a game", 9, QStringLiteral("77"), QStringLiteral("Done"), {}},
        {"no id", 0, QString(), QStringLiteral("Done"), {QStringLiteral("I_am_Click")}},
        {"name not set", 0, QStringLiteral("77"), QStringLiteral("x"), {QStringLiteral("I_am_Click")}},
        {"ready", 0, QStringLiteral("77"), QStringLiteral("Done"), {QStringLiteral("MnuWaitingRoom_Click")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Referee().CurrentGame.OpponentIndex = c.opponent;
        Hive().SetValue(QStringLiteral("ID"), c.id);
        Hive().SetValue(QStringLiteral("SetName"), c.setName);
        // 110 serves as a marker: it must survive a refused press, while the accepted ones replace
        // it with 3.
        Setmode(110, 1);
        // A missing key reads as false, so after clearing, a true value for the menu shows that
        // this press enabled it.
        ui.menuEnabled.clear();
        Press(kPlayOnLine);
        EXPECT_EQ(actions.calls, c.calls);
        EXPECT_EQ(Modes().mode, c.calls.isEmpty() ? 110 : 3);
        EXPECT_EQ(ui.menuEnabled.value(QStringLiteral("&New Game")), !c.calls.isEmpty());
    }
}

TEST_F(StackButtonTest, ConcedingAndClosing) {
    struct Case {
        const char* name;
        int32_t code;
        // Also picks the position: true gives no opponent and the local player's turn, false gives
        // opponent 3 and player 2 to play, which makes the concession out of turn. In that row
        // ProgramEnding must not follow, so withdrawing the concession also calls off the closing.
        bool conceded;
        QStringList leavingCalls;
    } cases[] = {
        {"concede", kConcedeFrame, true, {QStringLiteral("QuitComputerGo")}},
        {"close", kCloseProgram, true, {QStringLiteral("QuitComputerGo"), QStringLiteral("ProgramEnding")}},
        {"concede and close", kConcedeAndClose, true,
         {QStringLiteral("QuitComputerGo"), QStringLiteral("QuitComputerGo"), QStringLiteral("ProgramEnding")}},
        // An out-of-turn concession on line withdrawn by an empty reason.
        {"concession withdrawn", kConcedeAndClose, false,
         {QStringLiteral("QuitComputerGo"), QStringLiteral("InputBox Reason for quitting ?")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Referee().CurrentGame.OpponentIndex = c.conceded ? 0 : 3;
        Referee().CurrentPlayer = c.conceded ? 1 : 2;
        // Conceding and closing each call QuitComputerGo once when pressed alone, which is why the
        // combined code lists it twice.
        Press(c.code);
        EXPECT_EQ(leaving.calls, c.leavingCalls);
    }
}

TEST_F(StackButtonTest, AnUnknownCodeShowsTheOneModalBox) {
    for (int32_t code : {9, -1, 20}) {
        // Press does not empty this list, so without clearing, the second code would find two
        // messages where one is expected.
        window.plainMessages.clear();
        Press(code);
        ASSERT_EQ(window.plainMessages.size(), 1);
        EXPECT_TRUE(window.plainMessages.first().endsWith(QStringLiteral(": Invalid button opcode ") +
                                                          QString::number(code)));
    }
}

TEST_F(StackButtonTest, AFailingActionIsReportedAndTheBoxStillCloses) {
    // Accepting a break calls NextPlayer, so making that call fail interrupts code 30 part of the
    // way through.
    actions.failNextPlayer = true;
    MsgBoxOptions o;
    o.yesop = kAcceptBreak;
    o.noop = kDeclineBreak;
    MyMsgBox(QStringLiteral("Break?"), 4, QStringLiteral("Offer"), o);
    // A completed acceptance ends in mode 3, so a mode still at 110 shows that the steps after the
    // failure were skipped.
    Setmode(110, 1);
    Last()->YesButton_Click();
    EXPECT_TRUE(ErrorFormText().contains(QStringLiteral("Object variable not set in stackbutton at 0 opcode was 30")));
    ASSERT_TRUE(ErrorFormWindow());
    EXPECT_TRUE(ErrorFormWindow()->isVisible());
    EXPECT_EQ(Modes().mode, 110);  // the action stopped at the failure
    // The error must not leave the box open, or the player would face a question whose answer has
    // already been given.
    EXPECT_TRUE(Last()->Closed());
}

}  // namespace
