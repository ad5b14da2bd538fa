#pragma once
// Everything the relay sends arrives on the relay socket (the dispatcher,
// link_dispatch.h, hands each datagram to its taker): the sign-on and
// pairing answers, chat and notices for watchers, acknowledgements of this
// program's datagrams, probes and the opponent's game datagrams. Game
// datagrams are acknowledged, put back in order in IDGQue and cut into whole
// commands by ProcessIDGQue (formats in datagram_sending.h, queues in
// datagram_queue.h).
//
// What is stored: a datagram up to 600 numbers ahead of the next one to
// deliver is stored (once) and acknowledged; an older one (already
// delivered) is acknowledged again and not stored; one further ahead would
// overwrite an undelivered slot and is dropped unacknowledged, so its sender
// sends it again later. Datagrams from another sender, of another game or
// while no opponent is set are dropped unacknowledged, so stray traffic of an
// old game is never applied.
#include <QString>
#include <cstdint>
#include <optional>

// Cuts buffer at each "]": "SAY" and "CHARS" lines run at once, every other
// command joins the ring (GameCommandQueue); while the ring is full the rest
// waits in buffer, as does the text after the last "]". A watcher's ring
// commands carry from, the relay index of the player who sent them.
void CutCommands(QString& buffer, int32_t from = 0);

// A player's received datagrams: appends the stored payloads, in order from
// IDGQue.ReadPointer, to ReassemblyBuffer (emptying their slots), then cuts
// the buffer at each "]": "SAY" and "CHARS" lines run at once, every other
// command joins the ring (GameCommandQueue); while the ring is full the rest
// waits in the buffer, as does the text after the last "]". A watcher's
// datagrams go to its senders' own queues instead (ProcessIDGQue,
// link_dispatch.h).
void DeliverGameDatagrams();

// A command of player index from has joined a watcher's command ring.
void NoteWatchedCommand(int32_t from, const QString& command);

// "ACKDG" s "]#" index: marks this program's datagram s acknowledged when
// the slot holds it in flight, and takes back the warnings it caused.
// Faults propagate.
void TakeAcknowledgement(const QString& d);

// A watcher's game datagram, as the relay brought it.
struct WatchedDatagram {
    int32_t sender = 0;
    int32_t sequence = 0;
    QString payload;
};
// A game datagram: a player's is checked (sender, game), stored and
// acknowledged; a watcher's is returned for its sender's queue. Faults
// propagate.
std::optional<WatchedDatagram> TakeGameDatagram(const QString& d);

// The relay socket's error event: a refusal of an earlier datagram (10054)
// is logged with the socket's remote address and port; any other fault as
// "UDP SOCKET ERROR" & number & description. Not shown.
void UDPsocket_Error(int number, const QString& description);
