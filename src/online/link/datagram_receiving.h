#pragma once
// Everything the relay sends arrives on the relay socket: the sign-on and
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

// The relay socket's arrival event: reads the datagram as UTF-16LE text; one
// that did not come from the relay (ServerIP, the relay port) is logged and
// dropped; the rest goes to TakeRelayDatagram. A fault is reported (not
// shown) as its description & " in udpsocket_dataarrival".
void UDPsocket_DataArrival(int bytesTotal);
// One datagram from the relay, by its beginning (first match wins): "OPPO^"
// and "INDEX^" (not while watching), "INFO^" and "SAY^" run at once,
// "ACKDG" (not while watching), a lone "]" logged as a probe, anything else
// a game datagram. Faults propagate.
void TakeRelayDatagram(const QString& d);

// Cuts buffer at each "]": "SAY" and "CHARS" lines run at once, every other
// command joins the ring (GameCommandQueue); while the ring is full the rest
// waits in buffer, as does the text after the last "]". A watcher's ring
// commands carry from, the relay index of the player who sent them.
void CutCommands(QString& buffer, int32_t from = 0);

// A watcher's datagrams go to its senders' own queues (spectating.h).
// Otherwise: appends the stored payloads, in order from IDGQue.ReadPointer, to
// ReassemblyBuffer (emptying their slots), then cuts the buffer at each "]":
// "SAY" and "CHARS" lines run at once, every other command joins the ring
// (GameCommandQueue); while the ring is full the rest waits in the buffer,
// as does the text after the last "]".
void ProcessIDGQue();

// The relay socket's error event: a refusal of an earlier datagram (10054)
// is logged with the socket's remote address and port; any other fault as
// "UDP SOCKET ERROR" & number & description. Not shown.
void UDPsocket_Error(int number, const QString& description);
