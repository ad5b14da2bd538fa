#pragma once
// The relay's bookkeeping, free of sockets: which program holds which index
// at which address, who is paired with whom, who watches which pair. Each
// datagram's text goes in with its sender's address and the time; what to
// send where comes out.
//
// Rules:
// - "ID^" gives the sender a new positive index (1..32767, never one in
//   use), answered "INDEX^" n. The sender's earlier entry at the same address,
//   and the entry of the same user id when that is above 0, are replaced.
// - A program is known only at the address it signed on from: every other
//   line names or implies an index, and is refused unless it comes from that
//   index's address.
// - "CONNECT^" (sender's user id, opponent's user id) and "GETINDEX^"
//   (sender's index, opponent's user id) record whom the sender wants; when
//   two entries want each other's user ids they are paired and each gets
//   "OPPO^" with the other's index. A repeat after pairing sends both again.
// - Game datagrams (sender before ":", receiver after the last "#") and
//   acknowledgements (receiver after "#") go unchanged to the receiver, only
//   between the two entries of one pair; game datagrams are copied to the
//   pair's watchers.
// - A host holds at most kMostEntriesPerHost entries; a sign-on past that
//   is refused (logged), unless it replaces one of the host's own.
// - Keep-alives "]", "]" n and n "]" only refresh the sender; nothing answers.
// - "WATCH^" a "^" b "^" index "^" gid joins the watcher to the pair of users
//   a and b: both players get "GAMEPLEASE^" gid (each serves the game after
//   the shots it strikes), players and watchers get
//   "INFO^" name " is now spectating.<br>". A player's "FETCH^" reaches the
//   pair's watchers. A watcher's "SAY..." and "WHO^..." reach the players
//   and the other watchers; "WHO^" is answered with an "INFO^" naming them.
// - "UNWATCH^", or a watcher silent for the time-out: "INFO^" name
//   " has left.<br>" to the pair. Any entry silent for the time-out is
//   forgotten (its partner's pairing with it ends).
#include <QHash>
#include <QHostAddress>
#include <QSet>
#include <QString>
#include <functional>
#include <map>
#include <vector>

#include "relay_address.h"
#include "refusal_log.h"

struct RelaySend {
    RelayAddress to;
    QString text;
    // A game datagram or acknowledgement passed on (the traffic the fault
    // options act on), not one of the relay's own answers.
    bool forwarded = false;
};

class RelayServer {
public:
    static constexpr int kMostEntriesPerHost = 128;

    // log receives one line per event worth knowing (sign-on, pairing, refusals).
    RelayServer(qint64 silenceMs, std::function<void(const QString&)> log);

    // The sends that one arriving datagram's text causes.
    std::vector<RelaySend> Receive(const RelayAddress& from, const QString& text, qint64 nowMs);
    // The sends caused by entries silent since before nowMs - the time-out.
    std::vector<RelaySend> Expire(qint64 nowMs);

private:
    struct Entry {
        int index = 0;
        qint64 user = 0;
        QString name;
        RelayAddress address;
        qint64 lastHeard = 0;
        qint64 wants = 0;     // the opponent's user id asked for, 0: none
        int opponent = 0;     // the paired entry's index, 0: none
        int watchA = 0, watchB = 0;  // the watched pair's indexes, 0: not watching
    };

    Entry* ByIndex(qint64 index);
    Entry* ByAddress(const RelayAddress& a);
    // The entry of index when it signed on from a; else nullptr (and a log line).
    Entry* Sender(qint64 index, const RelayAddress& a, const QString& text);
    int NewIndex();
    void Forget(int index, std::vector<RelaySend>& out);
    void TryPair(Entry& e, std::vector<RelaySend>& out);
    std::vector<Entry*> Watchers(int a, int b);
    // The pair's players and watchers, except the entry skip.
    std::vector<Entry*> Members(int a, int b, int skip);
    void LeaveWatching(Entry& w, std::vector<RelaySend>& out);

    static quint64 PairKey(int a, int b);
    static QString HostKey(const RelayAddress& a);
    // Watching starts or ends: the watchers' index follows.
    void Watch(Entry& w, int a, int b);

    qint64 silenceMs_;
    std::function<void(const QString&)> log_;
    RefusalLog refusals_{log_};
    std::map<int, Entry> entries_;
    // Look-ups by key, kept beside entries_: an entry by its address, by its
    // user id (above 0), the watchers of each watched pair and the entries
    // of each host.
    QHash<QString, int> byAddress_;
    QHash<qint64, int> byUser_;
    QHash<quint64, QSet<int>> watchers_;
    QHash<QString, int> perHost_;
    int lastIndex_ = 0;
};
