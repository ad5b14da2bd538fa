/*
 * Decides what leaving means at the moment it is asked. A spectator stops watching at once;
 * otherwise ConfirmQuit at most opens a question, and the button's action code later closes the
 * program or concedes the frame. It tests a ranked game against the computer first, then a
 * finished or unstarted frame, and falls through to conceding. ShellLeaving sets the loop flags
 * that end the computer's turn and the program.
 */
#include "shell/quitting.h"

#include <QInputDialog>

#include "foundation/translation.h"
#include "rules/referee_state.h"
#include "rules/rules_link.h"
#include "rules/rules_window.h"
#include "rules/start_game.h"
#include "shell/action_calls.h"
#include "shell/main_loop.h"
#include "shell/message_boxes.h"
#include "shell/stack_button.h"

namespace {

void StopWatching() {
    ActionCalls& calls = Actions();
    calls.StopSpectating();
    Referee().GameID = 0;
    RulesUi().SetMenuEnabled(QStringLiteral("MnuWaitingRoom"), true);
    GameLink().SendUdpData(QStringLiteral("UNWATCH^") + QString::number(GameLink().MyIndex()));
    SetGameOver(Referee(), true, true);
    calls.ResetODGQue();
    calls.MnuWaitingRoom_Click();
}

void AskExit() {
    MsgBoxOptions o;
    o.yesop = kCloseProgram;
    o.noop = kNoAction;
    MyMsgBox(xlate(QStringLiteral("Are you sure you want exit ?"), true), kYesNoBox,
             xlate(QStringLiteral("Exit program ?"), true), o);
}

}  // namespace

void ConfirmQuit(bool quitProgram) {
    RefereeState& ref = Referee();
    if (GameLink().Spectating()) {
        StopWatching();
        return;
    }
    if (quitProgram && ref.CurrentGame.ForPoints && ref.Player(2).IsComputer && !ref.gameover) {
        if (ref.GalleryGame) {
            // A gallery playback is no ranked game to keep: the program must
            // still be closable.
            AskExit();
            return;
        }
        MsgBoxOptions o;
        // Here yes means stay: the first button returns to the game and the second closes the
        // program.
        o.yesop = kNoAction;
        o.noop = kCloseProgram;
        o.ybtext = xlate(QStringLiteral("Return to game"), true);
        o.nbtext = xlate(QStringLiteral("Close program"), true);
        MyMsgBox(xlate(QStringLiteral("You are playing a game for ranking points against the computer]]It will be "
                                      "restored next time you try to play for points."),
                       true),
                 kYesNoBox, xlate(QStringLiteral("Goodbye"), true), o);
        return;
    }
    if (quitProgram && (ref.gameover || ref.Breakshot)) {
        AskExit();
        return;
    }
    // Just a request to concede gets here with the game over, since quitting was answered above;
    // there is no frame left to concede.
    if (ref.gameover) return;
    MsgBoxOptions o;
    o.yesop = quitProgram ? kConcedeAndClose : kConcedeFrame;
    o.noop = kNoAction;
    MyMsgBox(xlate(QStringLiteral("Are you sure you want to concede the frame in progress ?"), true), kYesNoBox,
             xlate(QStringLiteral("Concede"), true), o);
}

bool Form_QueryUnload(bool dx8Exists) {
    if (!dx8Exists) return false;
    ConfirmQuit(true);
    // True refuses the close whatever was asked. The window can go once the DirectX root object is
    // released and dx8Exists is false.
    return true;
}

void exit_Click() { ConfirmQuit(true); }

void ShellLeaving::SetQuitComputerGo() { Loop().QuitComputerGo = true; }
void ShellLeaving::SetProgramEnding() { Loop().ProgramEnding = true; }
void ShellLeaving::CloseRoomSocket() { Actions().CloseRoomSocket(); }

QString ShellLeaving::InputBox(const QString& prompt, const QString& title, const QString& Default) {
    // Blocks until answered, unlike the message boxes; Cancel gives an empty string, the same as
    // an empty entry.
    return QInputDialog::getText(nullptr, title, prompt, QLineEdit::Normal, Default);
}
