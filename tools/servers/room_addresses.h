#pragma once
// Where the room service's players are: the chat relay asks it for the
// address of a user id's room connection, so that only that address may
// sign the id on.
#include <QHostAddress>
#include <cstdint>
#include <functional>

using RoomAddressLookup = std::function<QHostAddress(int32_t id)>;
// The room service publishes its lookup when it listens.
void PublishRoomAddresses(RoomAddressLookup lookup);
// The address of id's room connection; null when it has none (or no room
// service runs).
QHostAddress RoomAddressOf(int32_t id);
// Two addresses of one host (an IPv4 address and its IPv6-mapped form alike).
bool SameHost(const QHostAddress& a, const QHostAddress& b);
