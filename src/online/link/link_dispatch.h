#pragma once
// The game link's dispatcher: the one place that calls across the link's
// parts. What the relay sends goes by its word to the sign-on's answers
// (relay_answers.h), the watcher's part (spectating.h), the receiving side
// (datagram_receiving.h) or the game's commands; the game-command timer's
// tick runs the received commands, the sending side (datagram_sending.h)
// and the delivery of what arrived. The room's input has a timer of its own
// (online/room/room_protocol.h). The parts include
// none of one another's headers that lead back here.
#include <QString>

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

// The received datagrams delivered: a watcher's to its senders' own queues
// (DeliverWatchedDatagrams, spectating.h), a player's from IDGQue
// (DeliverGameDatagrams, datagram_receiving.h).
void ProcessIDGQue();

// One tick of the game-command timer CQTimer (100 ms; the strike also runs
// it at once, so that a shot leaves without waiting). In order: up to 100
// received commands from the ring, each split into an array of its own and
// run with ProcessGameCommand, none while a shot runs (mode 22) or is
// judged (JudgingShot) or a watcher waits for a state (spectating.h), events let run between them while more wait;
// the bar BuffMeter shown once an opponent is set; with an opponent and not
// watching: overdue datagrams resent (ResendDatagrams(5)), then either the
// failing link's red bar (and above 32,000 buffered characters the
// "Connection failure" box and the end of the link) or the green bar and up
// to 15 new datagrams, then events and ProcessIDGQue; a watcher delivers its
// datagrams and fetches an announced state that has become due; the compose box's typing notice "CHARS^" n "]". A fault
// is reported, shown, as its description & " at 0 in cqtimer_timer".
void CQTimer_Timer();
