#include "online/link/datagram_queue.h"

#include "online/link/link_state.h"

namespace {

void Renew(DatagramQueue& q) { q = DatagramQueue{}; }

}  // namespace

int32_t NextSequence(int32_t s) { return (s + 1) % kSequenceWrap; }

int32_t SequenceAhead(int32_t s, int32_t from) { return ((s - from) % kSequenceWrap + kSequenceWrap) % kSequenceWrap; }

void SizeDatagramQueues() {
    LinkState& link = Link();
    Renew(link.ODGQue);
    Renew(link.IDGQue);
    Renew(link.GameCommandQueue);
}

void ResetODGQue() {
    LinkState& link = Link();
    Renew(link.ODGQue);
    Renew(link.IDGQue);
    link.GameDataBuffer.clear();
    link.ReassemblyBuffer.clear();
}

void ResetQuePointers() {
    LinkState& link = Link();
    for (DatagramQueue* q : {&link.GameCommandQueue, &link.IDGQue, &link.ODGQue}) {
        q->ReadPointer = 0;
        q->WritePointer = 0;
    }
}

void NewLinkQueues() {
    LinkState& link = Link();
    Renew(link.GameCommandQueue);
    Renew(link.IDGQue);
    ResetODGQue();
}
