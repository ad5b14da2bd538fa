#pragma once
// The on-line link's share of the main window: the servers' address, the
// machine identity, the player's e-mail address, the link's own state and
// its sockets (the result server's, the game server's and the relay's). The
// game context owns one and installs it; code reaches it through Link(). The
// link runs without a window.
#include <QString>
#include <cstdint>
#include <memory>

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
    // This program's index at the relay; 0 while not signed on.
    int16_t MyIndex = 0;
    // This program watches another game: it plays no shots and queues no
    // game commands.
    bool Spectating = false;
    // Game commands queued and not yet cut into datagrams, each closed by its "]".
    QString GameDataBuffer;
    // The program clock (HighResClock) of the last datagram sent to the relay.
    double LastSendTime = 0;

    // The result server's datagram socket.
    platform::DatagramSocket Winsocket;
    // The game server's datagram socket.
    platform::DatagramSocket ArSocket;
    // The relay's socket: made anew by each sign-on attempt (udpconnect),
    // then kept; none before the first.
    std::unique_ptr<platform::DatagramSocket> UDPsocket;
};

LinkState& Link();
// Installs a state (nullptr restores the built-in one). The caller keeps ownership.
void InstallLink(LinkState* link);
