/*
 * Empties or rewinds the link's outgoing, incoming and command queues, all held in Link(). Making
 * a queue anew drops its contents, while a pointer reset leaves the slots filled.
 */
#include "online/link/link_queues.h"

#include "online/link/datagram_queue.h"
#include "online/link/link_state.h"

namespace {

void Renew(DatagramQueue& q) { q = DatagramQueue{}; }

}  // namespace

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
    // Renews IDGQue once more, which changes nothing, and also clears both text buffers.
    ResetODGQue();
}
