/*
 * Takes in the game link's datagrams: an acknowledgement settles its slot in ODGQue, while a game
 * datagram is checked, stored in IDGQue and acknowledged. Storing and delivering are separate
 * steps: TakeGameDatagram fills slots without moving ReadPointer, and DeliverGameDatagrams moves
 * it as it joins payloads into ReassemblyBuffer, from which CutCommands takes whole commands. A
 * sequence number that does not read raises an error to the caller; other misfits are logged or
 * dropped and the call simply returns.
 */
#include "online/link/datagram_receiving.h"

#include "foundation/clock.h"
#include "foundation/error_trap.h"
#include "foundation/log.h"
#include "foundation/translation.h"
#include "foundation/window_services.h"
#include "online/link/game_commands.h"
#include "online/link/link_state.h"
#include "online/link/relay_socket.h"
#include "platform/net/datagram_socket.h"
#include "protocol/leading_number.h"
#include "protocol/wire_messages.h"
#include "rules/referee_state.h"

namespace {

// The colon must stand among the first 6 characters, which leaves at most 5 for the sender's
// index.
constexpr int kSenderWithin = 6;
constexpr int16_t kLostRetries = 10;
constexpr int16_t kPoorRetries = 5;

// A sequence number: digits only, below the wrap.
int32_t SequenceNumber(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    // toInt alone would also accept a sign or leading blanks, so "-1", "+5" and " 7" are refused
    // by their first character.
    const bool digits = !text.isEmpty() && text.front().isDigit();
    if (!ok || !digits) RaiseError(QStringLiteral("Type mismatch"), 13);
    if (value >= kSequenceWrap) RaiseError(QStringLiteral("Overflow"), 6);
    return value;
}

void Report(const QString& text) { ReportError(text, false); }

void Restored(const QString& title) {
    Window().ClearMessage(xlate(title));
    Window().MyMsgBox(xlate(QStringLiteral("Connection appears to be restored - please play on")), 627, xlate(title));
}

}  // namespace

void TakeAcknowledgement(const QString& d) {
    LinkState& link = Link();
    ChallengeInfo& game = Referee().CurrentGame;
    if (game.OpponentIndex == 0) return;
    if (!d.contains(QLatin1Char('#'))) RaiseError(QStringLiteral("Invalid procedure call or argument"), 5);
    const qsizetype close = d.indexOf(QLatin1Char(']'));
    // In "ACKDG123]#7" the "]" is at 8, so 3 characters from position 5 give "123". Without a "]"
    // the rest of the text is taken, and its "#" makes the number fail to read.
    const int32_t s = SequenceNumber(d.mid(5, close < 0 ? -1 : close - 5));
    DatagramSlot& slot = link.ODGQue.Slot(s);
    // Numbers 601 apart share a slot, so a late acknowledgement may find a newer number there. A
    // repeated one finds AckedAt set; both change nothing.
    if (slot.Sqn != s || slot.SentAt <= 0 || slot.AckedAt != 0) return;
    slot.AckedAt = HighResClock();
    if (slot.Retries > kLostRetries) {
        Window().ClearMessage(xlate(QStringLiteral("Lost Connection")));
        Window().ClearMessage(xlate(QStringLiteral("Too Long")));
        if (link.NoResponseWarned) {
            Restored(QStringLiteral("It's a miracle"));
            link.NoResponseWarned = false;
            link.PoorConnectionWarned = false;
            // Takes back the -1 that WarnByRetries sets when the opponent falls silent during this
            // player's turn.
            game.OpponentConceded = 0;
        }
    } else if (slot.Retries > kPoorRetries) {
        Window().ClearMessage(xlate(QStringLiteral("Poor Connection")));
        if (link.PoorConnectionWarned) {
            Restored(QStringLiteral("Phew"));
            link.PoorConnectionWarned = false;
        }
    }
}

std::optional<WatchedDatagram> TakeGameDatagram(const QString& d) {
    LinkState& link = Link();
    const ChallengeInfo& game = Referee().CurrentGame;
    const qsizetype colon = d.indexOf(QLatin1Char(':'));
    if (colon < 0 || colon >= kSenderWithin) {
        // A watcher's copy of an acknowledgement goes without a word.
        if (!d.startsWith(QLatin1String("ACKDG"))) Report(QStringLiteral("Datagram SQN: missing ") + d);
        return std::nullopt;
    }
    const double sender = LeadingNumber(d.left(colon));
    // A watcher follows more than one sender, so the sender and game tests apply to players only.
    if (sender != game.OpponentIndex && !link.Spectating) {
        Report(QStringLiteral("received data from player ") + d.left(colon) +
               QStringLiteral(" whilst connected to player ") + QString::number(game.OpponentIndex));
        return std::nullopt;
    }
    const QString text = d.mid(colon + 1);
    if (text.isEmpty()) return std::nullopt;
    const qsizetype caret = text.indexOf(QLatin1Char('^'));
    if (caret < 0) {
        Report(QStringLiteral("Datagram missing header"));
        return std::nullopt;
    }
    const int32_t s = SequenceNumber(text.left(caret));
    // With no opponent OpponentIndex is 0, which a sender of 0 would match above; this test still
    // drops the datagram.
    if (game.OpponentIndex == 0 && !link.Spectating) return std::nullopt;

    // The payload may contain "#" itself, so the trailer starts at the last one. A missing "#"
    // gives -1 and fails the same test as one before the caret.
    const qsizetype hash = text.lastIndexOf(QLatin1Char('#'));
    if (hash < caret) {
        Report(QStringLiteral("Datagram missing trailer ") + d);
        return std::nullopt;
    }
    const qsizetype dot = text.indexOf(QLatin1Char('.'), hash);
    const double gameNumber = dot < 0 ? 0 : LeadingNumber(text.mid(dot + 1));
    if (gameNumber != game.GameNumber && !link.Spectating) return std::nullopt;
    // "7:12^PB^1#3.0042" gives sender 7, number 12, payload "PB^1" and game number 42. Only the
    // first "^" belongs to the header.
    const QString payload = text.mid(caret + 1, hash - caret - 1);

    if (link.Spectating) return WatchedDatagram{static_cast<int32_t>(sender), s, payload};
    DatagramSlot& slot = link.IDGQue.Slot(s);
    // With ReadPointer 100, number 700 is 600 ahead and fits; 701 is 601 ahead, shares slot 100
    // and is dropped. Number 99 comes out as 32453 ahead, more than half the circle, so it counts
    // as behind and is only acknowledged again.
    const int32_t ahead = SequenceAhead(s, link.IDGQue.ReadPointer);
    if (ahead < kQueueSlots) {
        // A duplicate of a waiting datagram leaves the slot as it is but still reaches the
        // acknowledgement below.
        if (slot.Sqn != s) {
            slot.Sqn = s;
            slot.Text = payload;
        }
    } else if (ahead <= kSequenceWrap / 2) {
        // Its slot still holds an undelivered datagram: it comes again later.
        WriteLog(QStringLiteral("Datagram ") + QString::number(s) + QStringLiteral(" is too far ahead of ") +
                 QString::number(link.IDGQue.ReadPointer) + QStringLiteral(" (dropped)"));
        return std::nullopt;
    }
    // Behind ReadPointer: delivered already; its acknowledgement was lost.
    SendUdpData(QStringLiteral("ACKDG") + QString::number(s) + QStringLiteral("]#") +
                QString::number(game.OpponentIndex));
    return std::nullopt;
}

namespace {

// One slot stays unused, because a completely filled ring would have equal pointers and look
// empty. With WritePointer 600 and ReadPointer 0, 601 Mod 601 is 0: full.
bool RingFull() {
    const DatagramQueue& ring = Link().GameCommandQueue;
    return (ring.WritePointer + 1) % kQueueSlots == ring.ReadPointer;
}

}  // namespace

void DeliverGameDatagrams() {
    LinkState& link = Link();
    DatagramQueue& in = link.IDGQue;
    if (in.ReadPointer >= 0) {
        // Stops at the first gap: a slot that is empty or holds another number does not match
        // ReadPointer, and later payloads wait behind it.
        for (DatagramSlot* slot = &in.Slot(in.ReadPointer); slot->Sqn == in.ReadPointer;
             slot = &in.Slot(in.ReadPointer)) {
            link.ReassemblyBuffer += slot->Text;
            *slot = DatagramSlot{};
            in.ReadPointer = static_cast<int16_t>(NextSequence(in.ReadPointer));
        }
    }
    // Runs even when nothing new was delivered, since commands held back by a full ring may still
    // be in the buffer.
    CutCommands(link.ReassemblyBuffer);
}

// Goes by the moment the command is queued, not when it runs.
void NoteWatchedCommand(int32_t from, const QString& command) {
    if (command.startsWith(QLatin1String("SHOOT^"))) Link().Watched.ShotCut(from);
}

void CutCommands(QString& buffer, int32_t from) {
    DatagramQueue& ring = Link().GameCommandQueue;
    // The "]" is searched afresh each round, because the buffer shrinks here and may change while
    // a command runs.
    for (qsizetype end = buffer.indexOf(QLatin1Char(']')); end >= 0; end = buffer.indexOf(QLatin1Char(']'))) {
        const QString command = buffer.left(end);
        const bool atOnce = command.startsWith(QLatin1String("SAY")) || command.startsWith(QLatin1String("CHARS"));
        // Leaves before the command is removed, so it stays first in the buffer and order is kept.
        // "SAY" and "CHARS" lines behind it wait as well.
        if (!command.isEmpty() && !atOnce && RingFull()) break;
        // Out of the buffer before it runs: running it may let events run.
        buffer.remove(0, end + 1);
        if (command.isEmpty()) continue;
        if (atOnce) {
            QStringList fields;
            ParseCommaList(command, fields);
            ProcessGameCommand(fields);
        } else {
            DatagramSlot& slot = ring.Slots[static_cast<size_t>(ring.WritePointer)];
            slot.Text = command;
            slot.From = from;
            if (from != 0) NoteWatchedCommand(from, command);
            ring.WritePointer = static_cast<int16_t>((ring.WritePointer + 1) % kQueueSlots);
        }
    }
}

void UDPsocket_Error(int number, const QString& description) {
    if (number == 10054) {
        // The relay's address refused an earlier datagram.
        const platform::DatagramSocket* socket = Link().UDPsocket.get();
        Report(QStringLiteral("Probe char was dropped by Firewall"));
        // The socket may be gone by now; the log then shows an empty host and port 0.
        Report(QStringLiteral("Remote host was ") + (socket ? socket->RemoteHost() : QString()));
        Report(QStringLiteral("Remote port was ") + QString::number(socket ? socket->RemotePort() : 0));
        return;
    }
    Report(QStringLiteral("UDP SOCKET ERROR") + QString::number(number) + description);
}
