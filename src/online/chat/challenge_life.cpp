/*
 * Carries a challenge from sending to game start, refusal or withdrawal, on both players' sides.
 * NewChallenge sends what IssuedChallenge holds; the room's words come in through
 * ChallengeLife::Read, which wraps the fields in Steps and hands them to one function per word. An
 * arriving challenge is kept in IncomingChallenge, and an accepted one is copied from
 * IssuedChallenge to CurrentGame. CurrentGame.OpponentIndex tells whether an opponent is paired: a
 * refusal or withdrawal unlocks the lobby only while it is 0, and an acceptance waits for it
 * before the game can start.
 */
#include "online/chat/challenge_life.h"

#include <cmath>

#include "foundation/clock.h"
#include "foundation/event_wait.h"
#include "foundation/foundation_state.h"
#include "foundation/log.h"
#include "foundation/random.h"
#include "foundation/referee_voice.h"
#include "foundation/sound_engine.h"
#include "foundation/translation.h"
#include "foundation/window_services.h"
#include "online/chat/challenge_answers.h"
#include "online/chat/table_checksum.h"
#include "online/link/datagram_queue.h"
#include "online/link/link_queues.h"
#include "online/link/link_state.h"
#include "online/link/relay_socket.h"
#include "online/room/challenge_lock.h"
#include "online/room/flag_code.h"
#include "online/room/lobby_controls.h"
#include "online/room/lobby_life.h"
#include "platform/system/file_paths.h"
#include "online/room/room_presence.h"
#include "online/room/room_protocol.h"
#include "online/room/room_state.h"
#include "online/room/room_steps.h"
#include "online/room/room_window.h"
#include "rules/game_menus.h"
#include "rules/referee_state.h"
#include "rules/rules_window.h"
#include "rules/start_game.h"

namespace {

constexpr long kPendingBox = 100;
constexpr int16_t kCoinSound = 6;
constexpr int kPairingAttempts = 4;
// The first wait is 3.0 and the later ones 1.5, so four attempts last about 3 + 3 * 1.5 = 7.5 on
// HighResClock before the pairing is given up.
constexpr double kFirstPairingWait = 3.0;
constexpr double kPairingWait = 1.5;
constexpr long kNothing = 3;

QString Number(int32_t n) { return QString::number(n); }

QString ChallengeFlag(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

// The critical "Connection failure" box whose buttons do nothing.
void ConnectionFailure(const QString& text) {
    MsgBoxOptions options;
    options.yesop = kNothing;
    options.noop = kNothing;
    options.Critical = true;
    Window().MyMsgBox(xlate(text), 0, xlate(QStringLiteral("Connection failure")), options);
}

// Tests the refusals before touching the lobby, so a declined challenge leaves the player's status
// and an answer already in progress as they were. A challenge that passes them locks the lobby,
// fills IncomingChallenge and opens the form.
void ChallengeFrom(Steps& s) {
    RefereeState& ref = Referee();
    int32_t id = 0;
    s.Step([&] { id = static_cast<int32_t>(Strict(s.F(2), kLongMin, kLongMax)); });
    // The carets on both sides make the match exact: id 12 looks for ^12^ and is not found in
    // ^123^.
    const QString blocked = QLatin1Char('^') + Number(id).trimmed() + QLatin1Char('^');
    if (s.Test([&] { return Room().lobby && Room().lobby->BlockedPC.contains(blocked); })) {
        s.Step([&] {
            QRoomData(QStringLiteral("CHALLENGEDECLINED^You have been temporarily blocked by ") + RulesUi().Iam() +
                      QLatin1Char('^') + Number(id) + QLatin1Char(']'));
        });
        return;
    }
    if (s.Test([] { return TheResponder().Visible(); })) {
        s.Step([&] {
            QRoomData(QStringLiteral("CHALLENGEDECLINED^Player has been challenged by someone else.^") + Number(id) +
                      QStringLiteral("^]"));
        });
        return;
    }
    // The table is loaded from the tables folder by this name: anything but a
    // plain file name (a path, a drive, an address) is declined unseen; none
    // at all leaves the default table.
    if (!s.Check([&] {
            const QString table = s.Slots() >= 13 ? s.F(13).trimmed() : QString();
            return table.isEmpty() || platform::IsBareName(table);
        })) {
        s.Step([&] {
            QRoomData(QStringLiteral("CHALLENGEDECLINED^The table is not a plain file name.^") + Number(id) +
                      QStringLiteral("^]"));
        });
        return;
    }
    s.Step([] {
        if (Room().lobby) Room().lobby->CanChallenge = false;
        EnableStatusList(false);
        QRoomData(QStringLiteral("STATUS^BUSY^1]"));
        RoomWin().PaintLobby();
    });
    // A fresh record: nothing of an earlier challenge shows with this one.
    ChallengeInfo c;
    c.OpponentID = id;
    s.Step([&] { c.OpponentName = s.F(3); });
    s.Step([&] { c.Country = FlagCode(s.F(4)); });
    s.Step([&] { c.MessageLang = s.F(5); });
    // From here the fields follow the order in which NewChallenge writes them, except that League
    // stands between Reserved and Venue although the challenger does not send it.
    s.Step([&] { c.GameType = static_cast<int32_t>(Strict(s.F(6), kLongMin, kLongMax)); });
    s.Step([&] { c.Level = static_cast<int16_t>(Strict(s.F(7), kIntMin, kIntMax)); });
    s.Step([&] { c.ForPoints = Strict(s.F(8), kIntMin, kIntMax) != 0; });
    s.Step([&] { c.Handicap = Strict(s.F(9), kIntMin, kIntMax) != 0; });
    s.Step([&] { c.NoAid = Strict(s.F(10), kIntMin, kIntMax) != 0; });
    s.Step([&] { c.Reserved = static_cast<int16_t>(Strict(s.F(11), kIntMin, kIntMax)); });
    s.Step([&] { c.League = static_cast<int16_t>(Strict(s.F(12), kIntMin, kIntMax)); });
    s.Step([&] { c.Venue = s.F(13).trimmed(); });
    s.Step([&] { c.GameNumber = static_cast<int32_t>(Strict(s.F(14), kLongMin, kLongMax)); });
    s.Step([&] { c.WouldWin = static_cast<int16_t>(Strict(s.F(15), kIntMin, kIntMax)); });
    ref.IncomingChallenge = c;
    s.Step([] { PlayQueued(Shared().ProgramFolder + QStringLiteral("sounds\\table\\challenge.wav")); });
    s.Step([] { TheResponder().Display(); });
}

// Runs on the challenger's side, and the order matters: check the acceptor, copy the challenge to
// CurrentGame, reset the queues, pair, and only then start the game.
void ChallengeAccepted(Steps& s) {
    RefereeState& ref = Referee();
    LinkState& link = Link();
    s.Step([] { Window().ClearMessage(QString()); });
    // Field 3 is the acceptor's id. An answer from somebody else, such as a player challenged
    // earlier, must not start a game on the terms of the present IssuedChallenge.
    if (s.Test([&] { return Strict(s.F(3), kLongMin, kLongMax) != ref.IssuedChallenge.OpponentID; })) {
        s.Step([] { LobbyWin().SystemMessage(QStringLiteral("ERROR - Received acceptance of the wrong challenge")); });
        return;
    }
    // Written to IssuedChallenge because the next step copies the whole record; set after that
    // copy, RoomGameID would be missing from CurrentGame. Field 11 is read only if the message has
    // more than 10 slots; a shorter one leaves RoomGameID as it was.
    s.Step([&] {
        ref.IssuedChallenge.League = static_cast<int16_t>(Strict(s.F(9), kIntMin, kIntMax));
        if (s.Slots() > 10) ref.IssuedChallenge.RoomGameID = static_cast<int32_t>(Lenient(s.F(11), kLongMin, kLongMax));
    });
    s.Step([&] {
        // The game's queues start anew as the game does, before events run:
        // the opponent may strike as soon as it has accepted, and a datagram
        // of the new game taken against the old game's numbers would be
        // acknowledged as delivered and then lost.
        ref.CurrentGame = ref.IssuedChallenge;
        ResetODGQue();
        ResetQuePointers();
    });
    s.Step([&] {
        SendUdpData(QStringLiteral("]") + Number(link.MyIndex));
        Window().DoEvents();
    });
    // This side is player 1, so a 1 in field 4 means that the challenger breaks and a 2 that the
    // opponent does.
    s.Step([&] {
        ref.StartingPlayer = static_cast<int16_t>(Lenient(s.F(4), kIntMin, kIntMax));
        ref.Player(2).IsComputer = false;
        ref.IAmPlayer = 1;
    });
    // An index of 0 means a new pairing, so no earlier break counts. A rematch copied from
    // CurrentGame by IssueNewGameChallenge can still hold its index, and WhoBroke is then kept.
    s.Step([&] {
        if (ref.CurrentGame.OpponentIndex == 0) ref.WhoBroke = 0;
        Window().DoEvents();
    });
    if (s.Test([&] { return ref.CurrentGame.OpponentID == 0; })) {
        s.Step([] { ConnectionFailure(QStringLiteral("Failure Type K")); });
        // The lobby would stay locked with nothing under way.
        s.Step([] { CancelChallenge(); });
        return;
    }
    s.Step([&] {
        Leave(true);
        ref.GameID = 0;
    });
    int attempt = 0;
    // Nothing in this loop sets OpponentIndex: it has to change while WaitStep runs. An attempt
    // that times out asks for it with GETINDEX, whereas an index already present ends the loop at
    // attempt 1 with nothing sent. The attempt counter lives outside the step because the log
    // entry below reports it.
    s.Step([&] {
        double wait = kFirstPairingWait;
        for (attempt = 1; attempt <= kPairingAttempts; ++attempt) {
            const double started = HighResClock();
            while (HighResClock() - started < wait && ref.CurrentGame.OpponentIndex < 1) WaitStep();
            if (ref.CurrentGame.OpponentIndex != 0) break;
            SendUdpData(QStringLiteral("GETINDEX^") + Number(link.MyIndex) + QLatin1Char('^') +
                        Number(ref.CurrentGame.OpponentID));
            wait = kPairingWait;
        }
    });
    if (s.Test([&] { return ref.CurrentGame.OpponentIndex == 0; })) {
        s.Step([] { ConnectionFailure(QStringLiteral("Failure Type J")); });
        s.Step([] { CancelChallenge(); });
        return;
    }
    s.Step([&] {
        // The table comes from its file, whatever was loaded or edited before.
        ref.CurrentTable.clear();
        StartGame(ref.CurrentGame.Venue, RulesUi().Iam(), ref.CurrentGame.OpponentName, ref.StartingPlayer, true);
    });
    s.Step([&] {
        WriteLog(QStringLiteral("My challenge was accepted"));
        ReportError(QStringLiteral("My challenge was accepted - try ") + Number(attempt), false);
    });
    s.Step([&] {
        SetConnectedForGame(true);
        SetMenusFromGameType(ref, -1, ref.CurrentGame.Level);
    });
    // A nonzero field 8 means that a toss decided the break, zero that the break changes over.
    // With IAmPlayer 1 and StartingPlayer 2 the toss box shows the opponent's name followed by "
    // will break".
    s.Step([&] {
        const QString name = ref.CurrentGame.OpponentName;
        const bool mine = ref.IAmPlayer == ref.StartingPlayer;
        if (Lenient(s.F(8), kIntMin, kIntMax) != 0) {
            playpooledsound(kCoinSound, 100, 1.0f);
            Window().MyMsgBox(mine ? xlate(QStringLiteral("You break")) : name + xlate(QStringLiteral(" will break")), 0,
                              xlate(QStringLiteral("A coin has been tossed")));
        } else {
            Window().MyMsgBox(mine ? xlate(QStringLiteral("Your turn to break")) : name + xlate(QStringLiteral("s turn to break")),
                              0, xlate(QStringLiteral("Change over")));
        }
    });
    s.Step([&] { ref.CurrentGame.Country = FlagCode(s.F(6)); });
    s.Step([&] { ref.CurrentGame.MessageLang = s.F(7); });
    s.Step([&] { ref.CurrentGame.League = static_cast<int16_t>(Strict(s.F(9), kIntMin, kIntMax)); });
    // A Rnd between 0 and 1 gives a whole number from 1900000 to 2000000; 0.5 gives 1950000.
    s.Step([&] { ref.SpectateGameID = static_cast<int32_t>(std::nearbyint(100000.0 * Rnd() + 1900000.0)); });
    s.Step([&] {
        RoomWin().BuildChatPanelFlags(ref.CurrentGame.Country + QLatin1Char('|') + ref.CurrentGame.MessageLang +
                                      QLatin1Char('|') + ref.CurrentGame.MessageLang);
    });
}

// Shows the reason and, if no opponent is paired, unlocks the lobby. When a paired opponent
// refuses a new game, the status and CanChallenge stay as they are, while the menus and the
// game-over state are set in both cases.
void ChallengeDeclined(Steps& s) {
    RefereeState& ref = Referee();
    s.Step([] { Window().ClearMessage(QString()); });
    QString reason;
    s.Step([&] {
        // The automatic refusals carry no reason index: their text is the reason.
        if (s.F(4).trimmed().isEmpty()) {
            reason = s.F(2);
            return;
        }
        const QStringList reasons = FillReasons();
        // The index counts from 0 in the order of FillReasons: 3 gives "In a tournament", while -1
        // or 12 raises the error before the list is touched.
        const auto index = static_cast<qsizetype>(Lenient(s.F(4), kIntMin, kIntMax));
        if (index < 0 || index >= reasons.size()) RaiseError(QStringLiteral("Subscript out of range"), 9);
        reason = reasons[index];
    });
    s.Step([&] {
        Window().MyMsgBox(xlate(QStringLiteral("Your challenge has been declined.]Reason given:-]")) + reason +
                              QStringLiteral("\r\n"),
                          0, xlate(QStringLiteral("Challenge declined")));
    });
    s.Step([&] {
        if (ref.CurrentGame.OpponentIndex != 0) return;
        EnableStatusList(true);
        SendStatus();
        if (Room().lobby) Room().lobby->CanChallenge = true;
    });
    s.Step([&] {
        RoomWin().PaintLobby();
        RulesUi().SetMenuEnabled(QStringLiteral("MnuWaitingRoom"), true);
        SetGameOver(ref, true, true);
        SetMenusFromGameType(ref, ref.CurrentGame.GameType, 0);
        SetConnectedForGame(true);
    });
}

// Closes the form first, paired or not, because the offer behind it is gone. The rest is skipped
// while an opponent is paired, since the player must not then be offered to the lobby as free.
void WithdrawChallenge(Steps& s) {
    const RefereeState& ref = Referee();
    s.Step([] { TheResponder().Hide(); });
    if (!s.Test([&] { return ref.CurrentGame.OpponentIndex == 0; })) return;
    s.Step([] {
        EnableStatusList(true);
        SendStatus();
    });
    s.Step([&] {
        Window().MyMsgBox(ref.IncomingChallenge.OpponentName + xlate(QStringLiteral(" withdrew their challenge")),
                          0, xlate(QStringLiteral("Withdrawn")));
    });
    s.Step([] {
        if (Room().lobby) Room().lobby->CanChallenge = true;
        RoomWin().PaintLobby();
    });
}

}  // namespace

// Sends IssuedChallenge, which the caller must have filled with the opponent, the terms and the
// table. The relay index is tested first, so a refusal leaves the record, the menus and the queues
// unchanged.
bool NewChallenge() {
    const ChallengeInfo& c = Referee().IssuedChallenge;
    if (Link().MyIndex == 0) {
        LobbyWin().SystemMessage(
            QStringLiteral("You are not connected to the room correctly - please close and re-open the room screen"));
        return false;
    }
    if (!RulesUi().MenuChecked(QStringLiteral("MnuObjectBallPath")))
        RulesUi().SetMenuEnabled(QStringLiteral("MnuObjectBallPath"), false);
    SendUdpData(QStringLiteral("]"));
    Window().DoEvents();
    SetConnectedForGame(true);
    RulesUi().SetRefreshPanel();
    // A new number: the game just played (a "New Game" against the same
    // player keeps the link) must not share it, or its late datagrams would
    // pass the new game's number check.
    int32_t number = Referee().CurrentGame.GameNumber;
    while (number == Referee().CurrentGame.GameNumber) number = static_cast<int32_t>(std::nearbyint(999.0 * Rnd()));
    Referee().IssuedChallenge.GameNumber = number;
    Referee().IssuedChallenge.Reserved = TableChecksum(c.Venue);
    // WouldWin goes out as its complement to 30: with 12 stored here the opponent receives 18. The
    // new GameNumber and Reserved are included because c refers to IssuedChallenge itself.
    QRoomData(QStringLiteral("CHALLENGE^") + Number(c.OpponentID) + QLatin1Char('^') + Number(c.GameType) + QLatin1Char('^') +
              Number(c.Level) + QLatin1Char('^') + ChallengeFlag(c.ForPoints) + QLatin1Char('^') + ChallengeFlag(c.Handicap) +
              QLatin1Char('^') + ChallengeFlag(c.NoAid) + QLatin1Char('^') + Number(c.Reserved) + QLatin1Char('^') +
              c.Venue.trimmed() + QLatin1Char('^') + Number(c.GameNumber) + QLatin1Char('^') + Number(30 - c.WouldWin) +
              QLatin1Char(']'));
    return true;
}

void WithDrawChallenge() {
    QRoomData(QStringLiteral("WITHDRAWCHALLENGE^^") + Number(Referee().IssuedChallenge.OpponentID) + QLatin1Char(']'));
}

void IssueNewGameChallenge() {
    Window().MyMsgBox(xlate(QStringLiteral("Awaiting a response]](this could take up to 20 seconds)")), kPendingBox,
                      xlate(QStringLiteral("Issuing challenge")));
    RefereeState& ref = Referee();
    // The copy keeps opponent, table and terms; NewChallenge then replaces only GameNumber and
    // Reserved in it.
    ref.IssuedChallenge = ref.CurrentGame;
    NewChallenge();
}

// A list too short to hold a word gives an empty string here and is ignored, as is a word other
// than these four.
void ChallengeLife::Read(const QStringList& p) {
    Steps s(p);
    const QString word = p.value(1);
    if (word == QLatin1String("CHALLENGEFROM")) {
        ChallengeFrom(s);
    } else if (word == QLatin1String("CHALLENGEACCEPTED")) {
        ChallengeAccepted(s);
    } else if (word == QLatin1String("CHALLENGEDECLINED")) {
        ChallengeDeclined(s);
    } else if (word == QLatin1String("WITHDRAWCHALLENGE")) {
        WithdrawChallenge(s);
    }
}
