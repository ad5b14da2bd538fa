#pragma once
// The game link's queues of 601 slots: the outgoing datagrams (ODGQue), the
// incoming datagrams (IDGQue) and the ring of received game commands
// (GameCommandQueue); their resets: link_queues.h.
//
// Sequence numbers count 0, 1, ... 32453 and then start again at 0: 32454 is
// 54 × 601, so number s always lives in slot s Mod 601, across the wrap too.
// Both sides compare numbers modulo 32454 (SequenceAhead): a game may carry
// any number of datagrams.
//
// Outgoing, the datagram numbered s lives in ODGQue.Slots(s Mod 601);
// WritePointer is the next number to use. A slot is free (SentAt 0), in
// flight (SentAt set, AckedAt 0) or acknowledged (AckedAt set).
// Incoming, the payload numbered s lives in IDGQue.Slots(s Mod 601) with Sqn
// s until it is delivered, then the slot is emptied (Sqn -1); ReadPointer is
// the next number to deliver, -1 while a watcher waits for its first datagram.
// The command ring holds one command (without its "]") per slot between
// ReadPointer (the next to run) and WritePointer (the next to fill); both wrap
// from 600 to 0; equal pointers mean empty, so it holds at most 600.
#include <QString>
#include <cstdint>
#include <vector>

constexpr int kQueueSlots = 601;
constexpr int32_t kSequenceWrap = 54 * kQueueSlots;  // 32454

struct DatagramSlot {
    // Outgoing: the payload with its trailer; incoming: the payload; in the
    // command ring: one command without its "]".
    QString Text;
    // HighResClock seconds of the last transmission; 0 = slot free.
    double SentAt = 0;
    // HighResClock seconds of the acknowledgement; 0 = not acknowledged.
    double AckedAt = 0;
    // Retransmissions so far.
    int16_t Retries = 0;
    // The sequence number the slot holds; -1 none.
    int32_t Sqn = -1;
    // In a watcher's command ring: the relay index of the player who sent
    // the command (0 elsewhere).
    int32_t From = 0;
};

struct DatagramQueue {
    std::vector<DatagramSlot> Slots = std::vector<DatagramSlot>(kQueueSlots);
    int16_t ReadPointer = 0;
    int16_t WritePointer = 0;
    // Only ever set to 0.
    int16_t Unused = 0;

    DatagramSlot& Slot(int32_t sqn) { return Slots[static_cast<size_t>(sqn % kQueueSlots)]; }
};

// The number after s (32453 is followed by 0).
int32_t NextSequence(int32_t s);
// The number before s (0 is preceded by 32453).
int32_t PreviousSequence(int32_t s);
// How far s lies ahead of from, 0 .. 32453 (modulo the wrap).
int32_t SequenceAhead(int32_t s, int32_t from);
