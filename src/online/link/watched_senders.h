#pragma once
// A watcher's datagrams, kept apart by their sender: the relay copies both
// players' datagrams to a watcher, each player numbering its own, and may
// lose, repeat or reorder them. Each sender's payloads are put back in that
// sender's order, counted from the first one seen; a repeat, or one behind
// what was delivered, is dropped; each sender's text is cut into commands on
// its own, so a command split over two datagrams of one player is never
// joined to the other player's text. Watchers acknowledge nothing.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>

struct WatchedSender {
    // The next number to deliver (-1 before the first datagram).
    int32_t next = -1;
    // Payloads ahead of next, by number.
    std::map<int32_t, QString> waiting;
    // Delivered text that does not yet end with a whole command.
    QString text;
};

class WatchedSenders {
public:
    // Stores payload number s of sender; false (nothing kept) for a repeat,
    // one already delivered, or one more than 600 numbers ahead.
    bool Take(int32_t sender, int32_t s, const QString& payload);
    // Moves each sender's payloads that are next in its order into its text.
    void Deliver();
    // The senders, by index.
    std::map<int32_t, WatchedSender>& Senders() { return senders_; }
    void Clear() { senders_.clear(); }

private:
    std::map<int32_t, WatchedSender> senders_;
};
