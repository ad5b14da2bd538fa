/*
 * Moves text between the room socket and the room's command reader through two string queues in
 * the shared RoomState. Outgoing messages gather in RoomQue until the sender's tick. Incoming
 * bytes are cut into whole messages by the socket's arrival, which only queues them and starts a
 * timer; the timer's tick runs the commands. A command can therefore take its time or pump events
 * without the socket code being in the middle of a read.
 */
#include "online/room/room_protocol.h"

#include "foundation/error_trap.h"
#include "foundation/interaction_modes.h"
#include "foundation/log.h"
#include "foundation/window_services.h"
#include "protocol/scramble_text.h"
#include "protocol/utf16le_text.h"
#include "protocol/wire_messages.h"
#include "online/room/room_commands.h"
#include "online/room/room_state.h"
#include "online/room/room_window.h"
#include "rules/rules_window.h"

namespace {

// More than this many characters waiting drains the queue in any mode.
constexpr qsizetype kDrainAnyway = 32000;

// The active lobby is tested first, so the mode matters only without it. In the other modes the
// size decides: 32 000 characters still wait, 32 001 drain.
bool DrainNow(const RoomState& room) {
    if (room.lobby && RoomWin().LobbyActive()) return true;
    switch (RulesUi().mode()) {
        case kPickCueBall:
        case kBallInHand:
        case kOpponentPlaying:
        case kWelcome:
            return true;
        default:
            return room.WRInQue.size() > kDrainAnyway;
    }
}

}  // namespace

void QRoomData(const QString& Data) {
    if (!Data.endsWith(QLatin1Char(']'))) ReportError(QStringLiteral("tried to send unterminated string ") + Data, false);
    // The first "]" must also be the last character: "STATUS^a]" has 9 characters and its "]" at
    // index 8, so it passes.
    if (Data.indexOf(QLatin1Char(']')) != Data.size() - 1) {
        ReportError(QStringLiteral("String contained premature terminator:") + Data, false);
    }
    Room().RoomQue += ScrambleText(Data);
}

void SendData_Timer() {
    RoomState& room = Room();
    if (room.RoomSocket.State() != platform::sckConnected || room.RoomQue.isEmpty()) return;
    try {
        room.RoomSocket.SendData(Utf16LeBytes(room.RoomQue));
        // Cleared only after SendData has returned, since an exception must leave the text queued.
        room.RoomQue.clear();
    } catch (...) {
        const ProgramError e = AsProgramError(std::current_exception());
        // The queue is still full here, so a sender left on would repeat the failing send at every
        // tick.
        RoomWin().SetSendDataEnabled(false);
        ReportError(QStringLiteral("sendata connection error:") + e.Description(), false);
    }
}

void RoomSocket_DataArrival(qint64 bytesTotal) {
    RoomState& room = Room();
    platform::StreamSocket& socket = room.RoomSocket;
    if (bytesTotal == 0 || socket.State() != platform::sckConnected) return;
    try {
        for (;;) {
            if (socket.State() != platform::sckConnected) {
                socket.Close();
                return;
            }
            QString message;
            // Peeking leaves the bytes in the socket; n is the length in bytes of the first whole
            // message, and exactly that much is then taken. Zero ends the loop.
            const qsizetype n = TakeFirstMessage(socket.PeekData(), message);
            if (n == 0) return;
            if (socket.GetData(n).size() != n) RaiseError(QStringLiteral("Input past end of file"), 62);
            room.WRInQue += message;
            // Calling start() on a running QTimer restarts its interval, so frequent arrivals
            // could keep pushing the tick back.
            if (!room.RoomInputTimer.isActive()) room.RoomInputTimer.start();
        }
    } catch (...) {
        Window().PlainMessage(QStringLiteral("(network) error "), QStringLiteral("Feltmark"));
    }
}

void CloseRoomSocket() { Room().RoomSocket.Close(); }

void RoomInputTimer_Timer() {
    ProcessWRInQue();
    RoomState& room = Room();
    if (!room.WRInQue.contains(QLatin1Char(']'))) room.RoomInputTimer.stop();
}

void ProcessWRInQue() {
    RoomState& room = Room();
    // A command may pump events, as the nudge does, and the timer can then tick in the middle of a
    // drain; Draining turns that inner call away.
    if (room.Draining || room.WRInQue.isEmpty() || !DrainNow(room)) return;
    room.Draining = true;
    // Tells the error report how far a message got: 1 taking it out, 2 splitting it, 3 running its
    // command.
    int line = 0;
    try {
        // The messages complete at the start; later ones wait for the next drain.
        qsizetype left = room.WRInQue.lastIndexOf(QLatin1Char(']')) + 1;
        // With "A]B]C" waiting, left starts at 4, falls to 2 after "A]" and to 0 after "B]"; "C"
        // stays as the unfinished tail.
        while (left > 0) {
            line = 1;
            const qsizetype end = room.WRInQue.indexOf(QLatin1Char(']'));
            const QString message = room.WRInQue.left(end);
            room.WRInQue.remove(0, end + 1);
            left -= end + 1;
            if (message.isEmpty()) continue;
            line = 2;
            QStringList fields;
            ParseCommaList(message, fields);
            line = 3;
            ProcessRoomCommand(fields);
        }
    } catch (...) {
        const ProgramError e = AsProgramError(std::current_exception());
        ReportError(e.Description() + QStringLiteral(" in ProcessWRInQue at ") + QString::number(line), true);
    }
    // Reached after a fault too, which ends this drain early; without it no later drain would
    // start.
    room.Draining = false;
}
