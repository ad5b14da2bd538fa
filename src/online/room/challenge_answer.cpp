/*
 * Answers a challenge from another player, either by accepting it and starting the game or by
 * declining it. Accepting checks the table, settles who breaks, queues the acceptance, makes the
 * challenge the current game, links to the opponent if needed and then starts play. Both paths
 * read Referee().IncomingChallenge, and CurrentGame.OpponentIndex tells them whether an opponent
 * is linked, 0 meaning none. The order matters because the old game's data is needed until the
 * challenge is copied over it.
 */
#include "online/room/challenge_answer.h"

#include "foundation/clock.h"
#include "foundation/event_wait.h"
#include "foundation/hive.h"
#include "foundation/log.h"
#include "foundation/random.h"
#include "foundation/sound_engine.h"
#include "foundation/translation.h"
#include "foundation/window_services.h"
#include "online/link/datagram_queue.h"
#include "online/link/link_queues.h"
#include "online/link/link_state.h"
#include "online/chat/table_checksum.h"
#include "online/link/relay_socket.h"
#include "online/room/lobby_calls.h"
#include "online/room/lobby_life.h"
#include "online/room/room_presence.h"
#include "online/room/room_protocol.h"
#include "online/room/room_state.h"
#include "online/room/room_window.h"
#include "physics/referee_link.h"
#include "platform/system/program_error.h"
#include "rules/frames.h"
#include "rules/game_menus.h"
#include "rules/referee_state.h"
#include "rules/rules_window.h"
#include "rules/start_game.h"

namespace {

constexpr double kFirstJoinPause = 0.6;
constexpr int kJoinAttempts = 4;
constexpr double kFirstJoinWait = 1.0;
constexpr double kJoinWaitGrowth = 1.5;
constexpr int16_t kCoinSound = 6;

// One guarded step of accepting: a fault is reported and logged, and the
// next step runs.
template <class Body>
void Guarded(Body&& body) {
    // A return inside a body leaves only that step. A condition that must end the whole acceptance
    // therefore has to stand between the steps, as the check before the game setup does.
    try {
        body();
    } catch (...) {
        const ProgramError e = AsProgramError(std::current_exception());
        ReportError(QString::number(e.Number()) + QLatin1Char(' ') + e.Description(), false);
        WriteLog(e.Description() + QStringLiteral(" in acceptgame"));
    }
}

// Lets events run for seconds of the program's clock, or until the opponent's
// relay index has come.
void WaitForOpponent(double seconds) {
    const double started = HighResClock();
    while (HighResClock() - started < seconds && Referee().CurrentGame.OpponentIndex == 0) WaitStep();
}

}  // namespace

void AcceptChallenge() {
    RefereeState& ref = Referee();
    LinkState& link = Link();
    // Both play the challenge's table: a copy of it that differs from the
    // challenger's (an edited table of the same name) cannot be played.
    if (TableChecksum(ref.IncomingChallenge.Venue) != ref.IncomingChallenge.Reserved) {
        const QString venue = ref.IncomingChallenge.Venue.trimmed();
        Window().MyMsgBox(xlate(QStringLiteral("The challenge is played on the table ")) + venue +
                              xlate(QStringLiteral(", and your copy of that table differs from your challenger's. The "
                                                   "challenge has been declined.")),
                          0, xlate(QStringLiteral("Different table")));
        // Declined without blocking, so this challenger's ID is not added to BlockedPC.
        DeclineGame(false, QStringLiteral("The table ") + venue + QStringLiteral(" differs from your opponent's copy."),
                    kNoReasonIndex);
        return;
    }
    if (ShotOpponent().InComputerGo()) LobbyCall().StopComputerGo();
    if (ref.CurrentGame.OpponentIndex != 0) ResetODGQue();
    SendUdpData(QStringLiteral("]") + QString::number(link.MyIndex));
    Window().DoEvents();

    // A reference, not a copy: the steps below read the challenge from the referee state until it
    // is assigned to CurrentGame.
    const ChallengeInfo& incoming = ref.IncomingChallenge;
    Guarded([] { WriteLog(QStringLiteral("accepting game")); });
    Guarded([] {
        RulesUi().ReleaseCursorClip();
        Randomize();
    });
    Guarded([&] {
        // A concession by the linked opponent has to be processed now, while CurrentGame still
        // describes the old game.
        if (ref.CurrentGame.OpponentConceded && ref.CurrentGame.OpponentIndex != 0) ProcessConcession(ref, true);
    });
    Guarded([&] {
        // Tested before the next step clears IsComputer, otherwise the notice would never appear.
        if (ref.Player(2).IsComputer && ref.CurrentGame.ForPoints) {
            Window().MyMsgBox(xlate(QStringLiteral("Your 'for points' game with the computer will be restored later.")), 0,
                              xlate(QStringLiteral("Information")));
        }
    });
    Guarded([&] {
        ref.Player(2).IsComputer = false;
        ref.GameID = 0;
    });
    // Tells the challenger whether a coin was tossed: " 1" for a toss, " 0" when the break simply
    // changes over.
    QString coin = QStringLiteral(" 0");
    Guarded([&] {
        const QString name = incoming.OpponentName;
        // A known last breaker means the break alternates. Player 1 is the challenger and player 2
        // this user: with UserID 7 and WhoBroke 7, StartingPlayer becomes 1 and the challenger
        // breaks.
        if (ref.WhoBroke != 0) {
            const bool iBrokeLast = ref.WhoBroke == link.UserID;
            ref.StartingPlayer = iBrokeLast ? 1 : 2;
            Window().MyMsgBox(iBrokeLast ? name + xlate(QStringLiteral(" to break")) : xlate(QStringLiteral("Your turn to break")),
                              0, xlate(QStringLiteral("Change over")));
            return;
        }
        coin = QStringLiteral(" 1");
        // The toss is made on this side only. Its result travels in the acceptance line as
        // StartingPlayer, so both programs can begin with the same player.
        const bool challengerBreaks = Heads();
        ref.StartingPlayer = challengerBreaks ? 1 : 2;
        playpooledsound(kCoinSound, 100, 1.0f);
        Window().MyMsgBox(challengerBreaks ? name + xlate(QStringLiteral(" to break")) : xlate(QStringLiteral("You break")), 0,
                          xlate(QStringLiteral("A coin has been tossed")));
    });
    QString line;
    Guarded([&] {
        line = QStringLiteral("CHALLENGEACCEPTED^") + RulesUi().Iam() + QLatin1Char('^') + QString::number(link.UserID) +
               QLatin1Char('^') + QString::number(ref.StartingPlayer) + QLatin1Char('^') + coin + QLatin1Char('^') +
               Hive().GetValue(QStringLiteral("CountryCode"), QStringLiteral("en")) + QLatin1Char('^') +
               Hive().GetValue(QStringLiteral("MessageLang"), QStringLiteral("en")) + QLatin1Char('^') +
               QString::number(incoming.OpponentID) + QLatin1Char('^') + QString::number(incoming.League) + QLatin1Char('^') +
               QString::number(incoming.GameType) + QLatin1Char(']');
    });
    Guarded([&] {
        // Only a report: the acceptance is still sent and the game goes on.
        if (incoming.League == 0)
            ReportError(QStringLiteral("The proposed league was 0, scores will not be recorded - please report to FM"), false);
    });
    Guarded([&] { QRoomData(line); });
    int32_t linkedIndex = 0;
    Guarded([&] {
        // Saved first, because assigning the challenge overwrites OpponentIndex along with the
        // rest of CurrentGame.
        linkedIndex = ref.CurrentGame.OpponentIndex;
        ref.CurrentGame = incoming;
        // The game's queues start anew as the game does, before events run:
        // the challenger may strike as soon as it has our acceptance, and a
        // datagram of the new game taken against the old game's numbers
        // would be acknowledged as delivered and then lost.
        ResetQuePointers();
        ResetODGQue();
    });
    if (linkedIndex != 0) {
        // Still linked from the game before: the saved index is put back and no CONNECT is needed.
        Guarded([&] { ref.CurrentGame.OpponentIndex = linkedIndex; });
    } else {
        Guarded([&] {
            // Cleared only now, since the choice between change-over and toss above depended on
            // it.
            ref.WhoBroke = 0;
            const double started = HighResClock();
            while (HighResClock() - started < kFirstJoinPause) WaitStep();
        });
        Guarded([&] {
            double wait = kFirstJoinWait;
            // The waits grow by half each time: 1, 1.5, 2.25 and 3.375 seconds, about 8.1 in all.
            // An index that arrives during a wait ends it at once, and no further CONNECT is sent.
            for (int attempt = 1; attempt <= kJoinAttempts; ++attempt) {
                SendUdpData(QStringLiteral("CONNECT^ ") + QString::number(link.UserID) + QLatin1Char('^') +
                            QString::number(ref.CurrentGame.OpponentID));
                WaitForOpponent(wait);
                if (ref.CurrentGame.OpponentIndex != 0) break;
                wait *= kJoinWaitGrowth;
            }
        });
        Guarded([&] {
            // Success leaves this step early. Otherwise the player is told, and the lobby is
            // opened for challenges again.
            if (ref.CurrentGame.OpponentIndex != 0) return;
            ReportError(QStringLiteral("Connection Fail type F"), false);
            Window().MyMsgBox(xlate(QStringLiteral("Connection fail - Type F")), 0, QStringLiteral("Can't connect"));
            // The challenge is over: the lobby is usable again.
            EnableStatusList(true);
            if (Room().lobby) Room().lobby->CanChallenge = true;
            SendStatus();
        });
    }
    // Runs whether or not the link was made, because the check that stops a failed connection
    // comes after it.
    Guarded([&] {
        RoomWin().BuildChatPanelFlags(ref.CurrentGame.Country + QLatin1Char('|') + ref.CurrentGame.MessageLang +
                                      QLatin1Char('|') + ref.CurrentGame.MessageLang);
    });
    // Without a link nothing below may run: it would leave the lobby and start a game with no
    // opponent.
    if (ref.CurrentGame.OpponentIndex == 0) return;
    Guarded([&] {
        ref.GameID = 0;
        // The side that accepts is player 2, which matches the numbering used for StartingPlayer.
        ref.IAmPlayer = 2;
        SetMenusFromGameType(ref, ref.CurrentGame.GameType, ref.CurrentGame.Level);
        SetConnectedForGame(true);
        Leave(true);
    });
    Guarded([&] {
        if (!ref.CurrentGame.NoAid) return;
        // The user's setting is stored before the item is unticked; the other way round, the
        // stored value would always be false.
        ref.ObjectBallPathStateStore = RulesUi().MenuChecked(QStringLiteral("MnuObjectBallPath"));
        RulesUi().SetMenuChecked(QStringLiteral("MnuObjectBallPath"), false);
        RulesUi().SetMenuEnabled(QStringLiteral("MnuObjectBallPath"), false);
    });
    Guarded([&] {
        // The table comes from its file, whatever was loaded or edited before.
        ref.CurrentTable.clear();
        // The names go in player order, challenger first and this user second, to agree with
        // IAmPlayer and StartingPlayer.
        StartGame(ref.CurrentGame.Venue, ref.CurrentGame.OpponentName, RulesUi().Iam(), ref.StartingPlayer, true);
    });
}

void DeclineGame(bool block, const QString& reason, int16_t ReasonIndex) {
    RoomState& room = Room();
    const ChallengeInfo& incoming = Referee().IncomingChallenge;
    // Each ID is stored between carets, so opponent 42 adds "^42^" and a search for "^4^" does not
    // find it.
    if (block && room.lobby)
        room.lobby->BlockedPC += QLatin1Char('^') + QString::number(incoming.OpponentID).trimmed() + QLatin1Char('^');
    QRoomData(StatusMessage());
    // With kNoReasonIndex the last field is left empty but its caret stays, so the number of
    // fields is the same either way.
    QRoomData(QStringLiteral("CHALLENGEDECLINED^") + reason + QLatin1Char('^') + QString::number(incoming.OpponentID) +
              QLatin1Char('^') + (ReasonIndex == kNoReasonIndex ? QString() : QString::number(ReasonIndex)) +
              QLatin1Char(']'));
    // With no opponent linked, the player is free again and the lobby reopens. During a linked
    // game the status list and CanChallenge stay as they are.
    if (Referee().CurrentGame.OpponentIndex == 0) {
        EnableStatusList(true);
        if (room.lobby) room.lobby->CanChallenge = true;
    }
    RoomWin().PaintLobby();
}
