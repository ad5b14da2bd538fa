#pragma once
// The on-line link's share of the main window: the servers' address, the
// machine identity, the player's e-mail address and the result server's
// socket. The game context owns one and installs it; code reaches it
// through Link().
#include <QString>
#include <cstdint>

#include "platform/net/datagram_socket.h"

struct LinkState {
    // The address of the program's servers.
    QString ServerIP;
    // The machine identity.
    QString myGUID;
    // The player's stored e-mail address.
    QString email;
    // The player's id at the servers; 0 while none is known.
    int32_t UserID = 0;
    // The gallery entry the game server gave for the last shot; 0 none.
    int32_t GalleryID = 0;
    // The result server's datagram socket.
    platform::DatagramSocket Winsocket;
};

LinkState& Link();
// Installs a state (nullptr restores the built-in one). The caller keeps ownership.
void InstallLink(LinkState* link);
