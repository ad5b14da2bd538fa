#include "online/link/watched_senders.h"

#include "online/link/datagram_queue.h"

namespace {

// s lies behind from (further ahead than the window reaches).
bool Behind(int32_t s, int32_t from) { return SequenceAhead(s, from) >= kQueueSlots - 1; }

}  // namespace

bool WatchedSenders::Take(int32_t sender, int32_t s, const QString& payload) {
    WatchedSender& w = senders_[sender];
    if (w.next < 0) w.next = s;
    if (!Behind(s, w.next)) return w.waiting.emplace(s, payload).second;
    // Behind the first number: delivered already, or sent before the first
    // one seen. Until the first delivery it is kept, and the first number
    // moves back over what has come directly before it.
    if (w.delivered || Behind(w.next, s) || !w.waiting.emplace(s, payload).second) return false;
    for (int32_t before = PreviousSequence(w.next); w.waiting.count(before) != 0; before = PreviousSequence(before))
        w.next = before;
    return true;
}

void WatchedSenders::Deliver() {
    for (auto& [sender, w] : senders_) {
        for (auto it = w.waiting.find(w.next); it != w.waiting.end(); it = w.waiting.find(w.next)) {
            w.text += it->second;
            w.waiting.erase(it);
            w.next = NextSequence(w.next);
            w.delivered = true;
        }
        // What was kept from before the first number joins nothing now.
        const int32_t next = w.next;
        if (w.delivered) std::erase_if(w.waiting, [next](const auto& kept) { return Behind(kept.first, next); });
    }
}

void WatchedSenders::ShotCut(int32_t sender) { senders_[sender].lastShot = ++cut_; }

void WatchedSenders::ShotRun(int32_t sender, int16_t player) {
    ++run_;
    if (player == 1 || player == 2) senders_[sender].player = player;
}

int16_t WatchedSenders::PlayerOf(int32_t sender) const {
    const auto it = senders_.find(sender);
    if (it != senders_.end() && it->second.player != 0) return it->second.player;
    for (const auto& [other, w] : senders_)
        if (other != sender && w.player != 0) return static_cast<int16_t>(3 - w.player);
    return 0;
}

bool WatchedSenders::FetchAnnounced(int32_t sender) {
    const auto it = senders_.find(sender);
    const int64_t at = it != senders_.end() ? it->second.lastShot : 0;
    if (at < run_) {
        ++passed_;
        return false;
    }
    dueAt_ = at;
    return true;
}

bool WatchedSenders::StateInPlace() {
    if (cut_ <= fetchedAt_) return true;
    ++statesPassed_;
    return false;
}
