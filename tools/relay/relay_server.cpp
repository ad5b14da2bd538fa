/*
 * Keeps the signed-on programs, their pairs and their watchers, and answers each datagram with a
 * list of sends that the caller must carry out. Receive reads the line, finds the sender's entry
 * and acts on it; Expire drops entries that have been silent too long. entries_ holds the entries
 * by index, while byAddress_, byUser_, perHost_ and watchers_ are lookups into it that must change
 * together with it. Sign-on fills them and Forget clears them, so entries should be removed only
 * through Forget.
 */
#include "relay_server.h"

#include "relay_lines.h"

#include <algorithm>

namespace {

constexpr int kMaxIndex = 32767;

QString SpectatingText(const QString& name) { return QStringLiteral("INFO^") + name + QStringLiteral(" is now spectating.<br>"); }
QString LeftText(const QString& name) { return QStringLiteral("INFO^") + name + QStringLiteral(" has left.<br>"); }

}  // namespace

RelayServer::RelayServer(qint64 silenceMs, std::function<void(const QString&)> log)
    : silenceMs_(silenceMs), log_(std::move(log)) {}

// Null for 0, so callers can pass an unset opponent or a failed lookup without testing it first.
// The range is checked before the index is narrowed to int.
RelayServer::Entry* RelayServer::ByIndex(qint64 index) {
    if (index <= 0 || index > kMaxIndex) return nullptr;
    auto it = entries_.find(static_cast<int>(index));
    return it == entries_.end() ? nullptr : &it->second;
}

RelayServer::Entry* RelayServer::ByAddress(const RelayAddress& a) {
    const auto it = byAddress_.constFind(a.Text());
    return it == byAddress_.cend() ? nullptr : ByIndex(it.value());
}

// The same key for either order: (3, 7) and (7, 3) both give 7 in the high half and 3 in the low
// half. Forget takes the halves apart again.
quint64 RelayServer::PairKey(int a, int b) {
    const auto lo = static_cast<quint64>(std::min(a, b)), hi = static_cast<quint64>(std::max(a, b));
    return (hi << 32) | lo;
}

// An IPv4 address and its IPv6-mapped form give the same key, so both count towards one host's
// limit.
QString RelayServer::HostKey(const RelayAddress& a) {
    bool v4 = false;
    const quint32 a4 = a.host.toIPv4Address(&v4);
    return v4 ? QHostAddress(a4).toString() : a.host.toString();
}

// Moves w from its old pair's set to that of a and b; with 0, 0 it only leaves. The entry's fields
// and watchers_ must agree, and a set that becomes empty is removed.
void RelayServer::Watch(Entry& w, int a, int b) {
    if (w.watchA != 0) {
        const quint64 old = PairKey(w.watchA, w.watchB);
        auto it = watchers_.find(old);
        if (it != watchers_.end()) {
            it->remove(w.index);
            if (it->isEmpty()) watchers_.erase(it);
        }
    }
    w.watchA = a;
    w.watchB = b;
    if (a != 0) watchers_[PairKey(a, b)].insert(w.index);
}

// The index must belong to the address the datagram came from. Otherwise the refusal is logged and
// null returned, so callers need only test the pointer.
RelayServer::Entry* RelayServer::Sender(qint64 index, const RelayAddress& a, const QString& text) {
    Entry* e = ByIndex(index);
    if (e && e->address == a) return e;
    refusals_.Refused(a, QStringLiteral(" (not signed on as %1)").arg(index), text);
    return nullptr;
}

// Goes on from the last index given, wrapping from 32767 to 1, so a freed index is not given out
// again at once. Returns 0 when every index is taken.
int RelayServer::NewIndex() {
    for (int tries = 0; tries < kMaxIndex; ++tries) {
        lastIndex_ = lastIndex_ >= kMaxIndex ? 1 : lastIndex_ + 1;
        if (!entries_.count(lastIndex_)) return lastIndex_;
    }
    return 0;
}

std::vector<RelayServer::Entry*> RelayServer::Watchers(int a, int b) {
    std::vector<Entry*> w;
    const auto it = watchers_.constFind(PairKey(a, b));
    if (it == watchers_.cend()) return w;
    QList<int> indexes(it->cbegin(), it->cend());
    // The set has no fixed order. Sorting makes the order of sends repeatable, and with it which
    // datagram meets which fault for a given seed.
    std::sort(indexes.begin(), indexes.end());
    for (int i : indexes) {
        if (Entry* e = ByIndex(i)) w.push_back(e);
    }
    return w;
}

// The players come first, then the watchers, without skip. A skip of 0 leaves nobody out, since no
// entry has that index.
std::vector<RelayServer::Entry*> RelayServer::Members(int a, int b, int skip) {
    std::vector<Entry*> m;
    for (int p : {a, b}) {
        Entry* e = ByIndex(p);
        if (e && e->index != skip) m.push_back(e);
    }
    for (Entry* w : Watchers(a, b)) {
        if (w->index != skip) m.push_back(w);
    }
    return m;
}

void RelayServer::LeaveWatching(Entry& w, std::vector<RelaySend>& out) {
    if (w.watchA == 0) return;
    // The others are told before Watch clears the pair, because Members needs it.
    for (Entry* m : Members(w.watchA, w.watchB, w.index)) out.push_back({m->address, LeftText(w.name)});
    log_(QStringLiteral("%1 (%2) stopped watching %3 and %4").arg(w.index).arg(w.name).arg(w.watchA).arg(w.watchB));
    Watch(w, 0, 0);
}

// Removes an entry and every reference to it. Pointers to the entry are invalid afterwards, so
// callers must not use them again.
void RelayServer::Forget(int index, std::vector<RelaySend>& out) {
    Entry* e = ByIndex(index);
    if (!e) return;
    LeaveWatching(*e, out);
    // The partner is freed only if it still points back; it may have been paired anew.
    if (Entry* partner = ByIndex(e->opponent); partner && partner->opponent == index) partner->opponent = 0;
    // Watchers of a pair that no longer exists watch nothing.
    QList<quint64> gone;
    for (auto it = watchers_.cbegin(); it != watchers_.cend(); ++it) {
        const int lo = static_cast<int>(it.key() & 0xffffffffu), hi = static_cast<int>(it.key() >> 32);
        if (lo == index || hi == index) gone << it.key();
    }
    // The keys were gathered first because take changes the hash that the loop above walks
    // through.
    for (quint64 pair : gone) {
        for (int w : watchers_.take(pair)) {
            // The fields are cleared directly, as the whole set has already been taken out.
            if (Entry* we = ByIndex(w)) we->watchA = we->watchB = 0;
        }
    }
    byAddress_.remove(e->address.Text());
    // The user may by now belong to another entry, whose lookup must stay.
    if (e->user > 0 && byUser_.value(e->user) == index) byUser_.remove(e->user);
    const QString host = HostKey(e->address);
    if (--perHost_[host] <= 0) perHost_.remove(host);
    entries_.erase(index);
}

// Pairs two entries only when each asks for the other, so it does not matter who asks first. If
// user 6 wants 9, nothing happens until 9 wants 6.
void RelayServer::TryPair(Entry& e, std::vector<RelaySend>& out) {
    if (e.user <= 0 || e.wants <= 0) return;
    if (Entry* found = ByIndex(byUser_.value(e.wants))) {
        Entry& o = *found;
        if (o.index == e.index || o.user != e.wants || o.wants != e.user) return;
        // When the two are already paired only the answers below are sent again, so repeating the
        // request makes up for a lost one.
        if (e.opponent != o.index) {
            // Former partners are released first, so that no third entry goes on pointing at
            // either of the two.
            if (Entry* old = ByIndex(e.opponent); old && old->opponent == e.index) old->opponent = 0;
            if (Entry* old = ByIndex(o.opponent); old && old->opponent == o.index) old->opponent = 0;
            e.opponent = o.index;
            o.opponent = e.index;
            log_(QStringLiteral("paired %1 (user %2) with %3 (user %4)").arg(e.index).arg(e.user).arg(o.index).arg(o.user));
        }
        out.push_back({e.address, QStringLiteral("OPPO^") + QString::number(o.index)});
        out.push_back({o.address, QStringLiteral("OPPO^") + QString::number(e.index)});
        return;
    }
}

// Leaves e at the sender's entry when the sender is recognised and null otherwise; the end of the
// function relies on this to note when it was last heard.
std::vector<RelaySend> RelayServer::Receive(const RelayAddress& from, const QString& text, qint64 nowMs) {
    std::vector<RelaySend> out;
    const RelayLine line = ReadRelayLine(text);
    using K = RelayLine::Kind;
    Entry* e = nullptr;
    switch (line.kind) {
    case K::SignOn: {
        // A new sign-on replaces the entry of the same address and that of the same user. This
        // comes before the host limit is tested, so a program signing on again frees its own
        // place.
        if (Entry* old = ByAddress(from)) Forget(old->index, out);
        if (line.user > 0) {
            if (Entry* o = ByIndex(byUser_.value(line.user))) Forget(o->index, out);
        }
        if (perHost_.value(HostKey(from)) >= kMostEntriesPerHost) {
            refusals_.Refused(from, QStringLiteral(" (its host holds %1 entries already)").arg(kMostEntriesPerHost), text);
            break;
        }
        const int index = NewIndex();
        if (index == 0) {
            log_(QStringLiteral("no free index for %1").arg(from.Text()));
            break;
        }
        Entry n;
        n.index = index;
        n.user = line.user;
        n.name = line.name;
        n.address = from;
        n.lastHeard = nowMs;
        entries_[index] = n;
        byAddress_.insert(from.Text(), index);
        if (line.user > 0) byUser_.insert(line.user, index);
        ++perHost_[HostKey(from)];
        log_(QStringLiteral("signed on %1 (user %2, %3) from %4").arg(index).arg(line.user).arg(line.name, from.Text()));
        out.push_back({from, QStringLiteral("INDEX^") + QString::number(index)});
        // Returns directly, as the new entry already has its time.
        return out;
    }
    case K::Connect:
        e = ByAddress(from);
        // This form carries no index, so the address finds the entry and the user id must match
        // it.
        if (!e || (e->user != line.user)) {
            refusals_.Refused(from, QStringLiteral(" (not signed on as user %1)").arg(line.user), text);
            // A refused line must not count as a sign of life.
            e = nullptr;
            break;
        }
        e->wants = line.otherUser;
        log_(QStringLiteral("%1 (user %2) asks to play user %3").arg(e->index).arg(e->user).arg(e->wants));
        TryPair(*e, out);
        break;
    case K::GetIndex:
        if ((e = Sender(line.index, from, text))) {
            e->wants = line.otherUser;
            log_(QStringLiteral("%1 (user %2) asks for user %3").arg(e->index).arg(e->user).arg(e->wants));
            TryPair(*e, out);
        }
        break;
    case K::Game:
        if ((e = Sender(line.index, from, text))) {
            Entry* to = ByIndex(line.to);
            // Both entries must name each other. A line that is not forwarded still leaves e set,
            // so the sender stays alive.
            if (!to || e->opponent != to->index || to->opponent != e->index) {
                log_(QStringLiteral("not forwarded: %1 is not paired with %2").arg(e->index).arg(line.to));
                break;
            }
            // The true marks the send as forwarded, which opens it to the fault injector.
            out.push_back({to->address, text, true});
            for (Entry* w : Watchers(e->index, to->index)) out.push_back({w->address, text, true});
        }
        break;
    case K::Ack:
        e = ByAddress(from);
        if (e) {
            Entry* to = ByIndex(line.to);
            if (to && e->opponent == to->index && to->opponent == e->index) {
                // Unlike game datagrams, acknowledgements go to the partner alone and not to the
                // watchers.
                out.push_back({to->address, text, true});
            } else {
                log_(QStringLiteral("not forwarded: %1 is not paired with %2").arg(e->index).arg(line.to));
            }
        } else {
            refusals_.Refused(from, QStringLiteral(" (not signed on)"), text);
        }
        break;
    case K::KeepAlive:
        // A bare "]" is matched by address; with an index, Sender must confirm it.
        e = line.index == 0 ? ByAddress(from) : Sender(line.index, from, text);
        break;
    case K::Watch:
        if ((e = Sender(line.index, from, text))) {
            Entry* a = line.user > 0 ? ByIndex(byUser_.value(line.user)) : nullptr;
            if (a && a->opponent == 0) a = nullptr;
            Entry* b = a ? ByIndex(a->opponent) : nullptr;
            // It is not enough that both users are signed on: b is taken from a's pairing and must
            // be the user asked for.
            if (!a || !b || b->user != line.otherUser) {
                log_(QStringLiteral("%1 asked to watch users %2 and %3, who are not paired").arg(e->index).arg(line.user).arg(line.otherUser));
                break;
            }
            // Moving to another pair tells the old one first; asking again for the same pair gives
            // no such notice.
            if (e->watchA != 0 && !(e->watchA == a->index && e->watchB == b->index)) LeaveWatching(*e, out);
            Watch(*e, a->index, b->index);
            log_(QStringLiteral("%1 (%2) watches %3 and %4, game %5").arg(e->index).arg(e->name).arg(a->index).arg(b->index).arg(line.gameId));
            // Both players serve the game: each uploads it after the shots it strikes.
            for (Entry* player : {a, b}) out.push_back({player->address, QStringLiteral("GAMEPLEASE^") + QString::number(line.gameId)});
            // Watch has already added the sender, so it receives this notice too.
            for (Entry* m : Members(a->index, b->index, 0)) out.push_back({m->address, SpectatingText(e->name)});
        }
        break;
    case K::Unwatch:
        if ((e = Sender(line.index, from, text))) LeaveWatching(*e, out);
        break;
    case K::Fetch:
        e = ByAddress(from);
        if (e && e->opponent != 0) {
            // Sent without the forwarded mark, so faults do not act on it.
            for (Entry* w : Watchers(e->index, e->opponent)) out.push_back({w->address, text});
        }
        break;
    case K::Say:
    case K::Who:
        e = ByAddress(from);
        if (e && e->watchA != 0) {
            // Goes to both players and the other watchers, but not back to the sender.
            for (Entry* m : Members(e->watchA, e->watchB, e->index)) out.push_back({m->address, text});
            if (line.kind == K::Who) {
                QStringList players, watchers;
                for (int p : {e->watchA, e->watchB}) {
                    if (Entry* pe = ByIndex(p)) players << pe->name;
                }
                // The asker is in this list as well.
                for (Entry* w : Watchers(e->watchA, e->watchB)) watchers << w->name;
                out.push_back({from, QStringLiteral("INFO^Playing: %1. Watching: %2<br>")
                                         .arg(players.join(QStringLiteral(", ")), watchers.join(QStringLiteral(", ")))});
            }
        }
        break;
    case K::Unknown:
        log_(QStringLiteral("unknown line from %1: %2").arg(from.Text(), text.left(80)));
        break;
    }
    if (e) e->lastHeard = nowMs;
    return out;
}

std::vector<RelaySend> RelayServer::Expire(qint64 nowMs) {
    std::vector<RelaySend> out;
    std::vector<int> silent;
    // Indexes are collected first because Forget erases from entries_, which must not happen
    // during this loop. An entry silent for exactly silenceMs_ is kept.
    for (auto& [i, e] : entries_) {
        if (nowMs - e.lastHeard > silenceMs_) silent.push_back(i);
    }
    for (int i : silent) {
        log_(QStringLiteral("%1 silent for %2 ms: forgotten").arg(i).arg(silenceMs_));
        Forget(i, out);
    }
    return out;
}
