#pragma once
// The game link's sending side (the 100 ms tick that drives it: link_dispatch.h). The relay forwards single
// datagrams and promises neither delivery nor order; on top of it each side
// numbers its datagrams, keeps each until the other side acknowledges it and
// sends it again when it grows old.
//
// A game datagram is MyIndex ":" number "^" payload "#" OpponentIndex "."
// GameNumber (at least four digits): the payload is the next 1 to 200
// characters of GameDataBuffer, cut without regard to where commands end. Its
// acknowledgement is "ACKDG" number "]#" the sender's index.
#include <QString>
#include <cstdint>

// Characters of GameDataBuffer in one datagram, and datagrams cut per tick.
constexpr int kChunkCharacters = 200;
constexpr int kChunksPerTick = 15;
// From this many unacknowledged datagrams the link counts as failing and
// nothing new is cut; above kBufferLimit buffered characters it is given up.
constexpr int32_t kFailingUnacked = 20;
constexpr int kBufferLimit = 32000;

// Resends at most p datagrams that are unacknowledged and older than their
// age limit (3 s for the first two resends, 4 s for the next two, then 5 s;
// never more than 150 times), scanning the slots in order, and returns how
// many sent datagrams are unacknowledged. The 11th resend warns of a poor
// connection, the 26th that the opponent does not answer (on turn this
// counts as the opponent's concession), the 101st gives the link up. A call
// made while one runs only logs "WARN:ResendDatagrams was re-entrant" and
// returns 0.
int32_t ResendDatagrams(int16_t p);

// One tick's sending side, with an opponent and not watching: overdue
// datagrams resent (ResendDatagrams(5)), then either the failing link's red
// bar (and above 32,000 buffered characters the "Connection failure" box and
// the end of the link) or the green bar and up to 15 new datagrams.
void SendSide();
// The in-game compose box's typing notice: its typed smiley codes replaced,
// then "CHARS^" n "]" queued (not while watching) when its length n changed
// and 2 s have passed since the last notice.
void ComposeUpkeep();
