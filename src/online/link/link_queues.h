#pragma once
// The game link's three queues (datagram_queue.h) made anew or reset.

// The three queues made anew: 601 empty slots each, pointers at 0.
void SizeDatagramQueues();
// New empty slots for the outgoing and incoming queues, their pointers at 0,
// nothing buffered to send and nothing half received. The command ring stays.
void ResetODGQue();
// The pointers of the three queues go to 0; the slots keep their contents.
void ResetQuePointers();
// Pairing with a new opponent: the command ring and the incoming queue made
// anew (601 empty slots, pointers at 0), then ResetODGQue.
void NewLinkQueues();
