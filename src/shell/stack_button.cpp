/*
 * Turns the code of a pressed message box button into the action it stands for. StackButton wraps
 * RunAction in an error trap; RunAction hands the referee's codes on and switches over the rest,
 * calling a helper where an action takes several steps. The helpers work on the shared referee
 * state and tell the other side what happened through commands queued on the game link. Those that
 * start a game set the player flags and the mode, then either place the cue ball at once or leave
 * the start to a request sent through Actions().
 */
#include "shell/stack_button.h"
#include "foundation/interaction_modes.h"

#include <QCoreApplication>

#include "foundation/clock.h"
#include "foundation/error_trap.h"
#include "foundation/hive.h"
#include "protocol/leading_number.h"
#include "foundation/translation.h"
#include "foundation/window_services.h"
#include "online/link/exit_program.h"
#include "opponent/ai_opponent.h"
#include "physics/physics_world.h"
#include "physics/table_state.h"
#include "platform/system/clock.h"
#include "rules/ball_in_hand.h"
#include "rules/game_menus.h"
#include "rules/players.h"
#include "rules/referee_actions.h"
#include "rules/referee_state.h"
#include "rules/rules_link.h"
#include "rules/rules_window.h"
#include "rules/start_game.h"
#include "shell/action_calls.h"
#include "shell/main_loop.h"
#include "shell/message_boxes.h"
#include "rules/modes.h"

namespace {

// The referee's own codes: retake, shoot again, pass, push-out, play next,
// replay a miss, play on.
bool RefereeCode(int32_t opcode) {
    // Code 3 is listed here although the header names it kNoAction, so it reaches the referee and
    // not the switch in RunAction.
    switch (opcode) {
        case 3:
        case 5:
        case 6:
        case 7:
        case 10:
        case 15:
        case 16:
            return true;
        default:
            return false;
    }
}

const QString kWaitingRoomMenu = QStringLiteral("MnuWaitingRoom");
const QString kNewGameMenu = QStringLiteral("&New Game");
// The longest AbandonAfterTimeOut waits for its last commands to leave.
constexpr double kDrainSeconds = 2.0;
constexpr int32_t kShotClockSeconds = 90;
// Both ends belong to the fair range: PlayForPoints accepts a WouldWin of 5 and one of 25.
constexpr int16_t kFairestLow = 5;
constexpr int16_t kFairestHigh = 25;

// Adds nothing to the text: callers write the closing "]" themselves, and "^" before an argument,
// as in "DISCON^SILENT]".
void Queue(const QString& command) { GameLink().QGameData(command); }

// The cue ball is to be placed.
void FlagCueBallInHand() { Table().Ball(1).Respot = true; }

// The gameover test keeps a win from being reported twice. A second call only sets the connection
// flag again.
void ClaimWin() {
    RefereeState& ref = Referee();
    if (!ref.gameover) {
        Actions().reportwin(ref.IAmPlayer, false);
        Queue(QStringLiteral("YOULOSE]"));
        SetGameOver(ref, true, true);
    }
    GameLink().SetConnectedForGame(true);
}

// The farewell commands are queued first and given time to leave; only then is the opponent
// cleared locally and the frame ended.
void AbandonAfterTimeOut() {
    Queue(QStringLiteral("MESSAGE^") + RulesUi().Iam() +
          QStringLiteral(" took the option to leave becuase you did not play a shot within 90 seconds]"));
    Queue(QStringLiteral("DISCON^SILENT]"));
    Queue(QStringLiteral("ENABLEROOM]"));
    // The link's timer sends them while events run.
    const double start = HighResClock();
    // Stops as soon as the buffer is empty, or after two seconds if the link never drains it.
    // DoEvents is essential, since without it the sending timer would not fire; the 10 ms sleep
    // keeps the loop from using a full processor core.
    while (!Actions().GameDataBufferEmpty() && HighResClock() - start < kDrainSeconds) {
        Window().DoEvents();
        platform::TheClock().SleepMs(10);
    }
    // 0 means no on-line opponent, the state PlayOnLine requires before it does anything.
    Referee().CurrentGame.OpponentIndex = 0;
    RulesUi().SetMenuEnabled(kWaitingRoomMenu, true);
    SetGameOver(Referee(), true, true);
    GameLink().SetConnectedForGame(true);
}

// A game against the computer without ranking points. Flagging the cue ball, setting the mode and
// then SetupBallInHand is the same sequence PlayOnLine and PlayGuest use.
void PlayForFun() {
    RefereeState& ref = Referee();
    ref.Player(2).IsComputer = true;
    SetLocalPlayernames();
    ref.CurrentGame.ForPoints = false;
    Actions().showsnookerscoresandbreak();
    RulesUi().SetRefreshPanel();
    FlagCueBallInHand();
    Setmode(kBallInHand);
    SetupBallInHand(Live(), ref);
    SetAIOppoid();
}

// Ends in one of three ways: a stored game is fetched, a fair match asks for a new game number, or
// a notice sends the player back to the choice. The cue ball is not placed here in any of them.
void PlayForPoints() {
    RefereeState& ref = Referee();
    // A missing entry reads as "0", which means no game is waiting to be restored.
    ref.GameID = static_cast<int32_t>(LeadingNumber(Hive().GetValue(QStringLiteral("GameID"), QStringLiteral("0"))));
    SetAIOppoid();
    ref.Player(2).IsComputer = true;
    SetLocalPlayernames();

    if (ref.GameID != 0) {
        MyMsgBox(xlate(QStringLiteral("You have a game in progress which will be restored for you.]]You may concede if "
                                      "you wish."),
                       true),
                 0,
                 xlate(QStringLiteral("Game "), true) + QStringLiteral("#") + QString::number(ref.GameID) +
                     xlate(QStringLiteral(" in progress"), true));
        // A running replay is ended before the stored game is fetched.
        if (Loop().ActionReplay) Actions().EndActionReplay();
        Actions().StartGameFetch();
        return;
    }
    const int16_t wouldWin = ref.CurrentGame.WouldWin;
    // A WouldWin of 4 falls below the range and the notice says "ahead of"; 26 lies above it and
    // says "behind".
    if (wouldWin >= kFairestLow && wouldWin <= kFairestHigh) {
        Actions().StartGameIdRequest();
        return;
    }
    // Nothing starts: its OK asks again how to play, or the new game would
    // wait in its welcome mode with no box left to answer.
    MsgBoxOptions o;
    // Pressing OK comes back through StackButton with this code, and RunAction then calls
    // WelcomeQuestion.
    o.yesop = kAskHowToPlay;
    MyMsgBox(xlate(QStringLiteral("You are too far "), true) +
                 xlate(wouldWin < kFairestLow ? QStringLiteral("ahead of") : QStringLiteral("behind"), true) +
                 xlate(QStringLiteral(" the selected computer opponent for a fair game.. Please select a different "
                                      "computer opponent.. you may play on if you wish - but the result will not "
                                      "count for ranking points"),
                       true),
             0, xlate(QStringLiteral("Poor Match"), true), o);
}

void PlayOnLine() {
    if (Referee().CurrentGame.OpponentIndex != 0) return;
    // Both entries are needed: an ID whose SetName is not "Done" still leads to I_am_Click and not
    // to the waiting room. The table is set up for ball in hand after either path.
    if (Hive().GetValue(QStringLiteral("ID"), QString()).isEmpty() ||
        Hive().GetValue(QStringLiteral("SetName"), QString()) != QStringLiteral("Done")) {
        Actions().I_am_Click();
    } else {
        Actions().MnuWaitingRoom_Click();
    }
    RulesUi().SetMenuEnabled(kNewGameMenu, true);
    FlagCueBallInHand();
    Setmode(kBallInHand);
    SetupBallInHand(Live(), Referee());
}

// Two people at one machine, so both computer flags are cleared before SetLocalPlayernames runs,
// and no opponent ID remains from an earlier game.
void PlayGuest() {
    RefereeState& ref = Referee();
    RulesUi().SetMenuEnabled(kNewGameMenu, true);
    ref.CurrentGame.ForPoints = false;
    RulesUi().SetRefreshPanel();
    FlagCueBallInHand();
    Setmode(kBallInHand);
    SetupBallInHand(Live(), ref);
    ref.Player(1).IsComputer = false;
    ref.Player(2).IsComputer = false;
    SetMenusFromGameType(ref, ref.CurrentGame.GameType, 0);
    SetLocalPlayernames();
    ref.CurrentGame.OpponentID = 0;
}

void RunAction(int32_t opcode) {
    // Tested first, so these codes never reach the switch. They are at most 16, so the narrowing
    // cast loses nothing.
    if (RefereeCode(opcode)) {
        RefereeButtonAction(static_cast<int16_t>(opcode));
        return;
    }
    switch (opcode) {
        case kNothing:
            return;
        case kMoreTime:
            // The command goes to the other side and the local shot clock starts again at 90, so
            // both steps belong together.
            Queue(QStringLiteral("MORETIME]"));
            Referee().ShotClock = kShotClockSeconds;
            return;
        case kClaimWin:
            ClaimWin();
            return;
        case kConcedeFrame:
            ConcedeFrame();
            return;
        case kCloseProgram:
            Exitprogram();
            return;
        case kAcceptRoomLoss:
            Actions().CloseRoomSocket();
            Actions().EnableSendData();
            return;
        case kConcedeAndClose:
            // The program ends only if ConcedeFrame returns true; otherwise it keeps running. The
            // plain concede code above ignores that result.
            if (ConcedeFrame()) Exitprogram();
            return;
        case kAbandonAfterTimeOut:
            AbandonAfterTimeOut();
            return;
        case kPlayForFun:
            PlayForFun();
            return;
        case kPlayForPoints:
            PlayForPoints();
            return;
        case kAcceptBreak:
            Queue(QStringLiteral("ACCEPTBREAK]"));
            Actions().NextPlayer();
            Setmode(kBallInHand, 1);
            FlagCueBallInHand();
            return;
        case kDeclineBreak:
            // Only the answer is sent; turn and mode stay as they are, unlike after accepting.
            Queue(QStringLiteral("REJECTBREAK]"));
            return;
        case kPlayOnLine:
            PlayOnLine();
            return;
        case kPlayGuest:
            PlayGuest();
            return;
        case kAskHowToPlay:
            WelcomeQuestion();
            return;
        default:
            Window().PlainMessage(QStringLiteral("Invalid button opcode ") + QString::number(opcode),
                                  QCoreApplication::applicationName());
            return;
    }
}

}  // namespace

// The trap covers the whole action but undoes nothing: a command queued before the error stays
// queued. The code is added to the message because the description alone would not tell which
// button failed.
void StackButton(int32_t opcode, const QString& /*title*/) {
    TrapErrors([&] { RunAction(opcode); },
               [&](const ProgramError& e) {
                   return e.Description() + QStringLiteral(" in stackbutton at 0 opcode was ") +
                          QString::number(opcode);
               },
               true);
}
