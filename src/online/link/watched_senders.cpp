#include "online/link/watched_senders.h"

#include "online/link/datagram_queue.h"

bool WatchedSenders::Take(int32_t sender, int32_t s, const QString& payload) {
    WatchedSender& w = senders_[sender];
    if (w.next < 0) w.next = s;
    const int32_t ahead = SequenceAhead(s, w.next);
    // Numbers more than half the wrap ahead are behind: delivered already.
    if (ahead >= kQueueSlots - 1) return false;
    return w.waiting.emplace(s, payload).second;
}

void WatchedSenders::Deliver() {
    for (auto& [sender, w] : senders_) {
        for (auto it = w.waiting.find(w.next); it != w.waiting.end(); it = w.waiting.find(w.next)) {
            w.text += it->second;
            w.waiting.erase(it);
            w.next = NextSequence(w.next);
        }
    }
}
