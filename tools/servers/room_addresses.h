#pragma once
// Where players are signed in: the room service publishes the address of
// each user id's room connection, and the news service the host it last
// heard each account's identity from. A record of a player changes only on
// a request from such a host (the services that keep records ask here).
#include <QHostAddress>
#include <cstdint>
#include <functional>

using RoomAddressLookup = std::function<QHostAddress(int32_t id)>;
// The room service publishes its lookup when it listens.
void PublishRoomAddresses(RoomAddressLookup lookup);
// The address of id's room connection; null when it has none (or no room
// service runs).
QHostAddress RoomAddressOf(int32_t id);
// The room service publishes which sign-in each id's room connection is: a
// number that changes with each INTRODUCE (0: none).
void PublishRoomSignIns(std::function<quint64(int32_t id)> lookup);
quint64 RoomSignInOf(int32_t id);
// Two addresses of one host (an IPv4 address and its IPv6-mapped form alike).
bool SameHost(const QHostAddress& a, const QHostAddress& b);

// The news service heard account id's identity from host (now). Only the
// latest few thousand accounts are remembered.
void HeardAccountAt(int32_t id, const QHostAddress& host);
// The news service runs in this program: HeardAccountAt tells where players are.
void PublishNewsHeard();
// A room or news service runs in this program, so SignedInFrom can tell;
// without either (a single service run for a test) nobody can be checked.
bool PlayersKnown();
// id is signed in from host: its room connection is there, or the news
// service heard its identity from there within the last ten minutes.
bool SignedInFrom(int32_t id, const QHostAddress& host);
