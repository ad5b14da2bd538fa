/*
 * Takes what arrives from the relay, sorts it by its beginning and runs the received game
 * commands. An arriving datagram is decoded, checked for its sender and handed to the first
 * handler that fits; INFO and SAY run at once, while other game commands wait in LinkState's ring.
 * The timer tick empties that ring first, then sends and delivers game datagrams for a player, or
 * delivers and fetches for a watcher.
 */
#include "online/link/link_dispatch.h"

#include "foundation/error_trap.h"
#include "foundation/log.h"
#include "foundation/window_services.h"
#include "online/link/datagram_receiving.h"
#include "online/link/datagram_sending.h"
#include "online/link/game_commands.h"
#include "online/link/link_state.h"
#include "online/link/link_window.h"
#include "online/link/relay_answers.h"
#include "online/link/shot_under_way.h"
#include "online/link/spectating.h"
#include "platform/net/datagram_socket.h"
#include "platform/system/program_error.h"
#include "protocol/utf16le_text.h"
#include "protocol/wire_messages.h"
#include "rules/referee_state.h"

namespace {

// Counts passes, not commands: a pass that finds commands having to wait only lets events run and
// uses up one of the 100.
constexpr int kCommandsPerTick = 100;

// The ring of received commands holds one.
bool RingHoldsCommand() {
    const DatagramQueue& ring = Link().GameCommandQueue;
    // Equal pointers mean empty, so one slot has to stay free for a full ring to be told from an
    // empty one.
    return ring.ReadPointer != ring.WritePointer;
}

// The received commands wait while a shot runs and while it is judged: the
// verdict lets events run, and the opponent's next strike must not start in
// the middle of it.
bool CommandsWait() { return ShotUnderWay() || WatchedCommandsWait(); }

// Up to 100 commands of the ring, none while a shot runs or is judged.
void RunReceivedCommands() {
    DatagramQueue& ring = Link().GameCommandQueue;
    // A negative read pointer would index outside the slots, so nothing is run.
    if (ring.ReadPointer < 0) return;
    for (int pass = 0; pass < kCommandsPerTick; ++pass) {
        if (!CommandsWait() && RingHoldsCommand()) {
            const DatagramSlot& slot = ring.Slots[static_cast<size_t>(ring.ReadPointer)];
            // The text and sender are copied and the pointer moved on before the command runs.
            // Processing may let events run, and a nested tick must neither repeat this command
            // nor depend on its slot staying unchanged.
            const QString command = slot.Text;
            const int32_t from = slot.From;
            ring.ReadPointer = static_cast<int16_t>((ring.ReadPointer + 1) % kQueueSlots);
            // A command refused here has already left the ring, so it is dropped for good.
            if (Link().Spectating && !TakeWatchedCommand(from, command)) continue;
            QStringList fields;
            ParseCommaList(command, fields);
            Link().CommandFrom = from;
            ProcessGameCommand(fields);
            // The command just run may have started a shot; the rest then stays in the ring for a
            // later tick.
            if (!RingHoldsCommand() || CommandsWait()) break;
        }
        if (!RingHoldsCommand()) break;
        Window().DoEvents();
    }
}

}  // namespace

void TakeRelayDatagram(const QString& d) {
    // Read before the handlers below get the datagram, so the acknowledgement test uses the state
    // at arrival.
    const bool spectating = Link().Spectating;
    if (TakeOppoReply(d) || TakeIndexReply(d)) return;
    if (d.startsWith(QLatin1String("INFO^")) || d.startsWith(QLatin1String("SAY^"))) {
        // The added caret makes field 0 empty and puts the command name in field 1: "SAY^hi"
        // becomes "", "SAY", "hi".
        ProcessGameCommand((QStringLiteral("^") + d).split(QLatin1Char('^')));
        return;
    }
    if (d.startsWith(QLatin1String("FETCH^"))) {
        TakeFetch(d);
        return;
    }
    if (d.startsWith(QLatin1String("GAMEPLEASE^"))) {
        TakeGamePlease(d);
        return;
    }
    if (d.startsWith(QLatin1String("ACKDG")) && !spectating) {
        TakeAcknowledgement(d);
        return;
    }
    // Matches the lone character only; "]5", a bracket followed by an index, goes on to the game
    // datagrams.
    if (d == QLatin1String("]")) {
        ReportError(QStringLiteral("Probe char arrived"), false);
        return;
    }
    if (const std::optional<WatchedDatagram> w = TakeGameDatagram(d))
        TakeWatchedDatagram(w->sender, w->sequence, w->payload);
}

void UDPsocket_DataArrival(int bytesTotal) {
    if (bytesTotal == 0) return;
    TrapErrors(
        [] {
            platform::DatagramSocket& socket = *Link().UDPsocket;
            // Reading comes before the sender check, so a foreign datagram is also taken off the
            // socket and its text can be logged.
            const QString d = Utf16LeText(socket.GetData());
            if (!socket.FromRemote()) {
                WriteLog(QStringLiteral("Datagram from ") + socket.RemoteHostIP() + QLatin1Char(':') +
                         QString::number(socket.SenderPort()) + QStringLiteral(", not the relay (dropped): ") + d);
                return;
            }
            TakeRelayDatagram(d);
        },
        [](const ProgramError& e) { return e.Description() + QStringLiteral(" in udpsocket_dataarrival"); }, false);
}

void ProcessIDGQue() {
    if (Link().Spectating) {
        DeliverWatchedDatagrams();
        return;
    }
    DeliverGameDatagrams();
}

void CQTimer_Timer() {
    try {
        if (Link().Spectating) WatchedConcessionUpkeep();
        RunReceivedCommands();
        LinkState& link = Link();
        const ChallengeInfo& game = Referee().CurrentGame;
        if (game.OpponentIndex != 0 && !LinkWin().BuffMeterVisible()) LinkWin().ShowBuffMeter();
        if (game.OpponentIndex > 0 && !link.Spectating) {
            SendSide();
            // Lets arrivals waiting in the event queue be handled before delivery.
            Window().DoEvents();
            ProcessIDGQue();
        }
        // Spectating is read afresh, since the events above may have changed it.
        if (link.Spectating) {
            ProcessIDGQue();
            WatchedFetchUpkeep();
        }
        ComposeUpkeep();
    } catch (...) {
        // A fault ends this tick only; steps not reached wait for the next one.
        const ProgramError e = AsProgramError(std::current_exception());
        ReportError(e.Description() + QStringLiteral(" at 0 in cqtimer_timer"), true);
    }
}
