/*
 * Steps and measures sequence numbers round the wrap: 2 lies 3 ahead of 32453.
 */
#include "online/link/datagram_queue.h"

int32_t NextSequence(int32_t s) { return (s + 1) % kSequenceWrap; }

int32_t PreviousSequence(int32_t s) { return (s + kSequenceWrap - 1) % kSequenceWrap; }

int32_t SequenceAhead(int32_t s, int32_t from) { return ((s - from) % kSequenceWrap + kSequenceWrap) % kSequenceWrap; }
