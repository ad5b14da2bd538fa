/*
 * Carries out the two ways of leaving a game: Exitprogram tells the opponent and winds the program
 * down, ConcedeFrame gives up the current frame. Both stop the computer's go first, through the
 * installed LeavingCalls, which keeps the window and network steps replaceable. Commands for the
 * opponent are only queued here, so events must go on being handled before they can leave.
 * ConcedeFrame settles the result itself and reports whether the frame was ended by the
 * concession.
 */
#include "online/link/exit_program.h"

#include "online/link/game_command_interpreter.h"

#include "foundation/clock.h"
#include "foundation/hive.h"
#include "protocol/protocol_text.h"
#include "foundation/translation.h"
#include "foundation/window_services.h"
#include "online/link/game_command_interpreter.h"
#include "online/link/result_socket.h"
#include "platform/net/url_probe.h"
#include "platform/system/clock.h"
#include "physics/physics_world.h"
#include "rules/frames.h"
#include "rules/players.h"
#include "rules/referee_state.h"
#include "rules/rules_link.h"
#include "rules/rules_window.h"
#include "rules/start_game.h"

namespace {

// Stands in while no window is installed: does nothing, answers nothing.
class LeavingCallsStandIn final : public LeavingCalls {
public:
    void SetQuitComputerGo() override {}
    void SetProgramEnding() override {}
    void CloseRoomSocket() override {}
    // The empty answer makes an out-of-turn ConcedeFrame return false and leave the game running.
    QString InputBox(const QString& /*prompt*/, const QString& /*title*/, const QString& /*Default*/) override {
        return {};
    }
};

LeavingCallsStandIn g_base;
LeavingCalls* g_calls = &g_base;

// Lets events run, a few milliseconds apart, for the given seconds of the
// program's clock.
void HandleEventsFor(double seconds) {
    const double start = HighResClock();
    // Events are handled at least once, even for 0 seconds. The short sleep keeps the wait from
    // taking a whole processor.
    do {
        Window().DoEvents();
        platform::TheClock().SleepMs(10);
    } while (HighResClock() - start < seconds);
}

const QString kExitWaitingRoomMenu = QStringLiteral("MnuWaitingRoom");

}  // namespace

// The leading "::" reaches the free function, which the member of the same name hides.
void LeavingCalls::checkforgameover(bool conceded) { ::checkforgameover(Live(), Referee(), conceded); }

bool LeavingCalls::InternetConnected() { return platform::UrlAnswers(VersionProbeUrl()); }

LeavingCalls& Leaving() { return *g_calls; }
// Null brings back the do-nothing default, so Leaving() has an object to return. The installed
// object is not owned: it must outlive its use here or be replaced first.
void InstallLeavingCalls(LeavingCalls* calls) { g_calls = calls ? calls : &g_base; }

QString VersionProbeUrl() { return WebServerAddress() + QStringLiteral("update7/version.txt"); }

bool InternetConnected() { return Leaving().InternetConnected(); }

void Exitprogram() {
    LeavingCalls& calls = Leaving();
    // Read once, so the farewell commands and the room test go by the same opponent even if the
    // link ends meanwhile.
    const int32_t opponent = Referee().CurrentGame.OpponentIndex;
    calls.SetQuitComputerGo();
    if (opponent != 0) {
        // Queued ahead of "DISCON]" so that the opponent's side reads the reason before the
        // disconnection.
        GameLink().QGameData(QStringLiteral("MESSAGE^") + QLatin1String(kClosedTheProgram) + QLatin1Char(']'));
        GameLink().QGameData(QStringLiteral("DISCON]"));
    }
    if (GameLink().ConnectedToRoom() && opponent != 0) {
        Window().MyMsgBox(QStringLiteral("Disconnecting"), 0, QStringLiteral("Disconnecting"));
        calls.CloseRoomSocket();
    }
    // The game-command timer sends what was queued.
    HandleEventsFor(1.0);
    // Comes last, after the second in which the queued commands can go out.
    calls.SetProgramEnding();
}

// True when the frame was ended; false when the player thought better of it or a ranked game's
// result could not be reported.
bool ConcedeFrame() {
    LeavingCalls& calls = Leaving();
    RefereeState& ref = Referee();
    ChallengeInfo& game = ref.CurrentGame;
    calls.SetQuitComputerGo();

    if (game.OpponentIndex != 0 && ref.CurrentPlayer != ref.IAmPlayer) {
        const QString reason = calls.InputBox(
            xlate(QStringLiteral("Please provide a reason for conceding out of turn (leave blank to return to the "
                                 "game)]]Reasons may be displayed publicly - and will be presented to your opponent"),
                  true),
            xlate(QStringLiteral("Reason for quitting ?"), true), QString());
        // Blanks alone count as no reason. Nothing has been queued yet, so the game simply goes
        // on.
        if (reason.trimmed().isEmpty()) return false;
        // Unescaped, a "]" typed in the reason would end the command early when the receiver cuts
        // its buffer.
        GameLink().QGameData(QStringLiteral("CONCEDEFRAME^False^") + EscapeProtocolText(reason) +
                             QLatin1Char('^') + QString::number(game.RoomGameID) + QLatin1Char(']'));
    } else if (game.OpponentIndex > 0) {
        GameLink().QGameData(QStringLiteral("CONCEDEFRAME]"));
    }

    // Only a ranked game needs the result to reach the servers.
    if (!game.ForPoints || calls.InternetConnected()) {
        // The computer wins whichever side it plays; if both are computers, the second line
        // decides and Winner is 2.
        if (ref.Player(1).IsComputer) ref.Winner = 1;
        if (ref.Player(2).IsComputer) ref.Winner = 2;
        if (ref.Player(2).IsComputer) {
            // Pool and nine-ball get -1 and other games 0, set before checkforgameover reads the
            // state with the conceded mark.
            ref.Player(ref.CurrentPlayer).BallOn = (game.GameType == kPool || game.GameType == kNineBall) ? -1 : 0;
            calls.checkforgameover(true);
        } else {
            // The conceder's own views show the loss: the game goes to the
            // opponent, but a snooker frame with nothing scored is void. Out of
            // turn the opponent may still complete the break, which the
            // conceder's table follows: no winner is named here then.
            const bool voidFrame = IsSnookerGame(game.GameType) && ref.Player(1).Score == 0 &&
                                   ref.Player(2).Score == 0 && ref.CurrentBreak == 0;
            // A snooker frame at 0-0 with a break of 8 under way is not void, so conceding it in
            // turn names the other player as winner. The same frame with a break of 0 names
            // nobody.
            const bool inTurn = ref.CurrentPlayer == ref.IAmPlayer;
            if (game.OpponentIndex != 0 && ref.IAmPlayer != 0 && inTurn && !voidFrame)
                ConcedeGameTo(ref, Otherplayer(ref.IAmPlayer));
            SetGameOver(ref, true, true);
            RulesUi().SetMenuEnabled(kExitWaitingRoomMenu, true);
        }
        RulesUi().SetMenuEnabled(kExitWaitingRoomMenu, true);
        return true;
    }

    Window().ClearMessage(QString());
    Window().MyMsgBox(QStringLiteral("There is no Internet connection available to report your concession, The game "
                                     "will be restored next time you try to play for points, you may concede then.]"),
                      0, QStringLiteral("No connection"));
    // The unreported frame is closed locally without naming a winner: its id is cleared and the
    // table is set for a break shot.
    ref.GameID = 0;
    ref.Breakshot = true;
    SetGameOver(ref, false, true);
    // Set after SetGameOver, which is called with false here, so the game counts as over whatever
    // that call leaves behind.
    ref.gameover = true;
    ref.Player(2).IsComputer = false;
    return false;
}
