#include "room_addresses.h"

namespace {

RoomAddressLookup& Lookup() {
    static RoomAddressLookup lookup;
    return lookup;
}

QHostAddress Plain(const QHostAddress& a) {
    bool v4 = false;
    const quint32 a4 = a.toIPv4Address(&v4);
    return v4 ? QHostAddress(a4) : a;
}

}  // namespace

void PublishRoomAddresses(RoomAddressLookup lookup) { Lookup() = std::move(lookup); }

QHostAddress RoomAddressOf(int32_t id) { return Lookup() ? Lookup()(id) : QHostAddress(); }

bool SameHost(const QHostAddress& a, const QHostAddress& b) {
    return !a.isNull() && !b.isNull() && Plain(a) == Plain(b);
}
