/*
 * Holds one registry for the whole program that tells whether a player is signed in from a given
 * host. Services store lookup functions and heard hosts in it; SignedInFrom asks the room lookup
 * first and falls back on the heard hosts. Until a lookup is published, the questions that need it
 * answer null or 0.
 */
#include "room_addresses.h"

#include <QElapsedTimer>
#include <QHash>

namespace {

constexpr qint64 kHeardLifeMs = 10 * 60 * 1000;
constexpr qsizetype kMostHeard = 4096;

struct Heard {
    QHostAddress host;
    qint64 at = 0;
};

struct Registry {
    RoomAddressLookup lookup;
    std::function<quint64(int32_t)> signIns;
    bool news = false;
    QHash<int32_t, Heard> heard;
    QElapsedTimer clock;
    Registry() { clock.start(); }
};

Registry& Places() {
    static Registry registry;
    return registry;
}

// Brings an IPv4 address and its IPv6-mapped form to one value, because the two do not compare
// equal as they stand.
QHostAddress Plain(const QHostAddress& a) {
    bool v4 = false;
    const quint32 a4 = a.toIPv4Address(&v4);
    return v4 ? QHostAddress(a4) : a;
}

}  // namespace

void PublishRoomAddresses(RoomAddressLookup lookup) { Places().lookup = std::move(lookup); }

QHostAddress RoomAddressOf(int32_t id) { return Places().lookup ? Places().lookup(id) : QHostAddress(); }

void PublishRoomSignIns(std::function<quint64(int32_t id)> lookup) { Places().signIns = std::move(lookup); }

quint64 RoomSignInOf(int32_t id) { return Places().signIns ? Places().signIns(id) : 0; }

bool SameHost(const QHostAddress& a, const QHostAddress& b) {
    return !a.isNull() && !b.isNull() && Plain(a) == Plain(b);
}

void HeardAccountAt(int32_t id, const QHostAddress& host) {
    Registry& r = Places();
    const qint64 now = r.clock.elapsed();
    // The table stays at 4096 entries or fewer: when a new id meets a full one, expired entries go
    // first, and if none has expired an arbitrary one makes room. An id already present needs no
    // room.
    if (r.heard.size() >= kMostHeard && !r.heard.contains(id)) {
        for (auto it = r.heard.begin(); it != r.heard.end();)
            it = now - it->at > kHeardLifeMs ? r.heard.erase(it) : std::next(it);
        if (r.heard.size() >= kMostHeard) r.heard.erase(r.heard.begin());
    }
    r.heard[id] = {host, now};
}

void PublishNewsHeard() { Places().news = true; }

bool PlayersKnown() { return Places().lookup || Places().news; }

bool SignedInFrom(int32_t id, const QHostAddress& host) {
    if (id <= 0) return false;
    if (SameHost(RoomAddressOf(id), host)) return true;
    Registry& r = Places();
    const auto it = r.heard.constFind(id);
    // An entry exactly 600000 ms old still counts; an older one may still be in the table, so its
    // age is checked here too.
    return it != r.heard.cend() && r.clock.elapsed() - it->at <= kHeardLifeMs && SameHost(it->host, host);
}
