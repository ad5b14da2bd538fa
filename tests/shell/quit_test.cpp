/*
 * Drives closing the program and conceding a frame through recording fixtures, with no opponent or
 * room connected. A test sets the shared referee state, calls the entry point, then reads back the
 * box that was opened and the logs of messages sent and calls made. Asking and acting are separate
 * steps: a request to quit opens a question, and pressing one of its buttons carries out the
 * leaving or conceding. Because the referee, the loop state and the logs outlive a single case,
 * the table-driven tests reset what they check before each round.
 */
#include <gtest/gtest.h>

#include "foundation/hive.h"
#include "message_box_fixture.h"
#include "rules/referee_state.h"
#include "shell/main_loop.h"
#include "shell/quitting.h"
#include "shell/stack_button.h"

namespace {

class QuitTest : public MessageBoxFixture, public ::testing::Test {
protected:
    // The local player is 1 and is on turn unless a test says otherwise; the concession test
    // relies on this when it sets the turn to 2 to mean out of turn.
    QuitTest() {
        Referee().IAmPlayer = 1;
        Referee().CurrentPlayer = 1;
    }
    // The question now open: title, prompt, captions and codes.
    QString Question() {
        // The stack count is looked at first, so Last() is not called when no box is up. A box
        // that was answered or closed counts as no question too.
        StackForm* box = Boxes().Stacked ? Last() : nullptr;
        if (!box || box->Closed()) return QStringLiteral("none");
        // Caption and code are joined for both buttons, so a swapped pair of codes fails the
        // comparison just as a wrong text does.
        return box->windowTitle() + QStringLiteral(" | ") + box->Prompt + QStringLiteral(" | ") +
               box->YesButton->property("tag").toString() + QStringLiteral(" %1 | ").arg(box->YesOpcode) +
               box->NoButton->property("tag").toString() + QStringLiteral(" %1").arg(box->NoOpcode);
    }
    // A ranked game needs both flags: played for points, and against the computer.
    void RankedAgainstTheComputer() {
        Referee().CurrentGame.ForPoints = true;
        Referee().Player(2).IsComputer = true;
    }
};

const QString kExit = QStringLiteral("Exit program ? | Are you sure you want exit ? | Yes 19 | No 3");
// Yes gives 23 here and 17 in the question below, though title and prompt are the same: the code
// alone tells conceding on the way out from conceding and staying.
const QString kConcedeAndCloseBox =
    QStringLiteral("Concede | Are you sure you want to concede the frame in progress ? | Yes 23 | No 3");
const QString kConcedeOnly =
    QStringLiteral("Concede | Are you sure you want to concede the frame in progress ? | Yes 17 | No 3");
// The buttons are reversed compared with the exit question: here Yes carries 3 and goes back to
// the game, while No carries 19 and closes the program.
const QString kGoodbye = QStringLiteral(
    "Goodbye | You are playing a game for ranking points against the computer\r\n\r\nIt will be restored next time you "
    "try to play for points. | Return to game 3 | Close program 19");

TEST_F(QuitTest, TheQuestionFitsTheSituation) {
    struct Case {
        const char* name;
        bool quitProgram;
        bool ranked;
        bool gameover;
        bool breakshot;
        bool gallery;
        QString question;
    } cases[] = {
        {"ranked game against the computer", true, true, false, false, false, kGoodbye},
        {"ranked game already over", true, true, true, false, false, kExit},
        {"before the break", true, false, false, true, false, kExit},
        {"after the game", true, false, true, false, false, kExit},
        {"frame in progress", true, false, false, false, false, kConcedeAndCloseBox},
        {"concede menu in a frame", false, false, false, false, false, kConcedeOnly},
        {"concede menu before the break", false, false, false, true, false, kConcedeOnly},
        {"concede menu in a ranked frame", false, true, false, false, false, kConcedeOnly},
        {"concede menu after the game", false, false, true, false, false, QStringLiteral("none")},
        // A gallery playback is not kept: closing must still be possible.
        {"gallery playback", true, true, false, false, true, kExit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes down the box of the previous case. Without it the case that expects "none" would
        // read the concede question left open by the case before it.
        ClearMessage(QString());
        RefereeState& ref = Referee();
        ref.CurrentGame.ForPoints = c.ranked;
        ref.Player(2).IsComputer = c.ranked;
        ref.gameover = c.gameover;
        ref.Breakshot = c.breakshot;
        ref.GalleryGame = c.gallery;
        ConfirmQuit(c.quitProgram);
        EXPECT_EQ(Question(), c.question);
        EXPECT_TRUE(leaving.calls.isEmpty());  // only the answer acts
    }
}

TEST_F(QuitTest, ClosingWhileWatchingReturnsToTheWaitingRoom) {
    // The unary plus turns each lambda into a plain function pointer. Two lambdas have different
    // types, and the braced list could not be deduced without a common one.
    for (auto close : {+[] { return Form_QueryUnload(true); }, +[] { exit_Click(); return true; }}) {
        link.spectating = true;
        Referee().GameID = 55;
        // Both logs start empty for each way of closing, since first() and the whole-list
        // comparison below must see this round's entries alone.
        link.sends.clear();
        actions.calls.clear();
        link.myIndex = 12;
        EXPECT_TRUE(close());
        EXPECT_FALSE(link.spectating);
        EXPECT_EQ(Referee().GameID, 0);
        EXPECT_TRUE(ui.menuEnabled.value(QStringLiteral("MnuWaitingRoom")));
        // The leave message carries the watcher's own index, 12 as set above, and has to be the
        // first thing sent.
        EXPECT_EQ(link.sends.first(), QStringLiteral("relay: UNWATCH^12"));
        EXPECT_EQ(actions.calls, QStringList({QStringLiteral("StopSpectating"), QStringLiteral("ResetODGQue"),
                                              QStringLiteral("MnuWaitingRoom_Click")}));
        EXPECT_TRUE(Referee().gameover);
        EXPECT_EQ(Question(), QStringLiteral("none"));
        EXPECT_TRUE(leaving.calls.isEmpty());
    }
}

TEST_F(QuitTest, ACloseRequestIsCancelledOnlyWhileDirectXIsHeld) {
    // Before the break the plain exit question is due; in a frame under way it would be the
    // concede question.
    Referee().Breakshot = true;
    // The result is the cancel flag: false lets the window close with no question asked, true
    // holds it open while the question waits for an answer.
    EXPECT_FALSE(Form_QueryUnload(false));
    EXPECT_EQ(Question(), QStringLiteral("none"));
    EXPECT_TRUE(Form_QueryUnload(true));
    EXPECT_EQ(Question(), kExit);
}

TEST_F(QuitTest, AnsweringTheQuestions) {
    ShellLeaving shell;
    // The recorder only logs calls, so the shell's own implementation is installed to let an
    // answer reach Loop().ProgramEnding.
    InstallLeavingCalls(&shell);
    struct Case {
        const char* name;
        bool ranked;
        bool breakshot;
        bool yes;
        bool ends;
    } cases[] = {
        {"exit: yes", false, true, true, true},
        {"exit: no", false, true, false, false},
        {"goodbye: close program", true, false, false, true},
        {"goodbye: return to game", true, false, true, false},
        {"concede: yes", false, false, true, true},
        {"concede: no", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier case may have set the flag, and a case that expects no ending would then
        // fail.
        Loop().ProgramEnding = false;
        RefereeState& ref = Referee();
        ref.CurrentGame.ForPoints = c.ranked;
        ref.Player(2).IsComputer = c.ranked;
        ref.gameover = false;
        ref.Breakshot = c.breakshot;
        Hive().SetValue(QStringLiteral("GameID"), QStringLiteral("321"));
        exit_Click();
        StackForm* box = Last();
        // Yes does not always mean leave: in the goodbye case Yes returns to the game and
        // ProgramEnding stays false, while No ends the program.
        if (c.yes)
            box->YesButton_Click();
        else
            box->NoButton_Click();
        EXPECT_EQ(Loop().ProgramEnding, c.ends);
        EXPECT_TRUE(box->Closed());
    }
    // Closing from the Goodbye box leaves the stored game for next time.
    EXPECT_EQ(Hive().GetValue(QStringLiteral("GameID"), QString()), QStringLiteral("321"));
    // The shell object is local, so the installed pointer must go back to the fixture's recorder
    // before it is destroyed. The checks in the loop are EXPECTs, which do not return early and
    // skip this line.
    InstallLeavingCalls(&leaving);
}

// An opponent index of 0 means nobody to tell. The room socket is closed, and the "Disconnecting"
// box shown, only in the case with both an opponent and a room connection.
TEST_F(QuitTest, ExitTellsTheOpponentAndTheRoomThenWaitsASecond) {
    struct Case {
        const char* name;
        int32_t opponent;
        bool room;
        QStringList sends;
        QStringList calls;
        int boxes;
    } cases[] = {
        {"alone", 0, false, {}, {QStringLiteral("QuitComputerGo"), QStringLiteral("ProgramEnding")}, 0},
        {"in the room, no opponent", 0, true, {}, {QStringLiteral("QuitComputerGo"), QStringLiteral("ProgramEnding")}, 0},
        {"on line, room gone", 5, false,
         {QStringLiteral("opponent: MESSAGE^Your opponent closed the program.]"), QStringLiteral("opponent: DISCON]")},
         {QStringLiteral("QuitComputerGo"), QStringLiteral("ProgramEnding")}, 0},
        {"on line in the room", 5, true,
         {QStringLiteral("opponent: MESSAGE^Your opponent closed the program.]"), QStringLiteral("opponent: DISCON]")},
         {QStringLiteral("QuitComputerGo"), QStringLiteral("CloseRoomSocket"), QStringLiteral("ProgramEnding")}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Referee().CurrentGame.OpponentIndex = c.opponent;
        link.connectedToRoom = c.room;
        link.sends.clear();
        leaving.calls.clear();
        window.boxes.clear();
        window.eventPumps = 0;
        const double before = clock.MonotonicSeconds();
        Exitprogram();
        EXPECT_EQ(link.sends, c.sends);
        EXPECT_EQ(leaving.calls, c.calls);
        // Stops the test on a wrong count, because the next line indexes the first box.
        ASSERT_EQ(static_cast<int>(window.boxes.size()), c.boxes);
        if (c.boxes) EXPECT_EQ(window.boxes[0].title, QStringLiteral("Disconnecting"));
        // The small tolerance allows for rounding when two clock readings are subtracted, which
        // may give a hair under one second.
        EXPECT_GE(clock.MonotonicSeconds() - before, 1.0 - 1e-6);
        EXPECT_GT(window.eventPumps, 0);
    }
}

// The reason is asked for only out of turn. In the sent text ^ becomes ~ and ] becomes |, since
// those two characters separate fields and end a message; outer blanks are kept, and the room game
// number 808 follows. A reason of blanks alone calls the concession off.
TEST_F(QuitTest, ConcedingTheFrame) {
    struct Case {
        const char* name;
        int32_t opponent;
        int16_t onTurn;
        QString reason;
        int32_t type;
        bool computer;
        bool conceded;
        QStringList sends;
        int16_t ballOn;
    } cases[] = {
        {"against the computer, 9 Ball", 0, 1, {}, kNineBall, true, true, {}, -1},
        {"against the computer, Pool", 0, 1, {}, kPool, true, true, {}, -1},
        {"against the computer, snooker", 0, 1, {}, kFullSnooker, true, true, {}, 0},
        {"on line in turn", 3, 1, {}, kFullSnooker, false, true, {QStringLiteral("opponent: CONCEDEFRAME]")}, 7},
        {"on line out of turn", 3, 2, QStringLiteral(" late^for]dinner "), kPool, false, true,
         {QStringLiteral("opponent: CONCEDEFRAME^False^ late~for|dinner ^808]")}, 7},
        {"reason of blanks", 3, 2, QStringLiteral("   "), kPool, false, false, {}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefereeState& ref = Referee();
        ref.CurrentGame.OpponentIndex = c.opponent;
        ref.CurrentGame.RoomGameID = 808;
        ref.CurrentGame.GameType = c.type;
        ref.CurrentGame.ForPoints = false;
        ref.CurrentPlayer = c.onTurn;
        ref.Player(2).IsComputer = c.computer;
        // 7 is a marker: conceding to the computer replaces it with -1 in 9 Ball and Pool and 0 in
        // snooker, while the on-line cases must leave it alone.
        ref.Player(c.onTurn).BallOn = 7;
        ref.Winner = 0;
        ref.gameover = false;
        leaving.reason = c.reason;
        leaving.calls.clear();
        link.sends.clear();
        // With the map empty, a menu entry nobody enabled reads as false, which is what the
        // refused concession expects.
        ui.menuEnabled.clear();

        EXPECT_EQ(ConcedeFrame(), c.conceded);
        EXPECT_TRUE(InOrder(link.sends, c.sends));
        EXPECT_EQ(ref.Player(c.onTurn).BallOn, c.ballOn);
        EXPECT_EQ(leaving.calls.contains(QStringLiteral("checkforgameover 1")), c.computer);
        // The game goes to the opponent, the computer or the player on line,
        // except a snooker frame conceded before anyone scored: it is void.
        // Out of turn the opponent may still complete the break, so no winner
        // is named yet.
        const bool voidFrame = !c.computer && c.type == kFullSnooker;
        const bool breakGoesOn = !c.computer && c.onTurn != 1;
        // Pool against the computer gives 2. Snooker on line in turn is void and gives 0; Pool on
        // line out of turn also gives 0, as the break goes on.
        EXPECT_EQ(ref.Winner, c.conceded && !voidFrame && !breakGoesOn ? 2 : 0);
        EXPECT_EQ(ui.menuEnabled.value(QStringLiteral("MnuWaitingRoom")), c.conceded);
        if (c.onTurn == 2) EXPECT_TRUE(leaving.calls.contains(QStringLiteral("InputBox Reason for quitting ?")));
    }
}

// Without a window of its own the concession still reaches the referee:
// the frame against the computer ends.
TEST_F(QuitTest, AConcessionAgainstTheComputerEndsTheFrame) {
    InstallLeavingCalls(nullptr);
    RefereeState& ref = Referee();
    ref.CurrentGame.OpponentIndex = 0;
    ref.CurrentGame.ForPoints = false;
    ref.CurrentGame.GameType = kFullSnooker;
    ref.CurrentPlayer = 1;
    ref.Player(2).IsComputer = true;
    // Both sides have points, so this frame cannot count as void and a winner has to be named.
    ref.Player(1).Score = 3;
    ref.Player(2).Score = 9;
    ref.gameover = false;
    EXPECT_TRUE(ConcedeFrame());
    EXPECT_TRUE(ref.gameover);
    EXPECT_EQ(ref.Winner, 2);
    InstallLeavingCalls(&leaving);
}

TEST_F(QuitTest, ARankedConcessionWithoutAConnectionIsRefused) {
    RefereeState& ref = Referee();
    RankedAgainstTheComputer();
    ref.GameID = 321;
    leaving.internet = false;

    // Refused means no result is recorded, yet the game is still put away: its number drops to 0,
    // the table is back before a break, and player 2 is no longer the computer.
    EXPECT_FALSE(ConcedeFrame());
    ASSERT_EQ(window.clearedMessages, QStringList{QString()});
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(window.boxes[0].title, QStringLiteral("No connection"));
    EXPECT_EQ(window.boxes[0].buttons, 0);
    EXPECT_EQ(ref.GameID, 0);
    EXPECT_TRUE(ref.Breakshot);
    EXPECT_TRUE(ref.gameover);
    EXPECT_FALSE(ref.Player(2).IsComputer);
    // The referee is not asked to settle the frame, unlike in an accepted concession to the
    // computer.
    EXPECT_FALSE(leaving.calls.contains(QStringLiteral("checkforgameover 1")));
}

}  // namespace
