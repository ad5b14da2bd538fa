#pragma once
// The server sockets at start-up: the result-server socket is tried, first
// towards the web server's host and then towards the servers' address, and
// the game-server socket is pointed at its server and bound.
#include <QString>

namespace platform {
class DatagramSocket;
}

// At most two attempts: both sockets closed and pointed at their ports; the
// first attempt aims win at webHost and news at the servers' address, the
// second both at the servers' address; each binds win, then news, and waits
// up to 0.5 s of the program's clock, letting events run, for win to be
// open. A pass is reported (not shown) as "connect to " & host & " passed";
// after two failures the "No connection" box (critical, one OK button doing
// nothing) and "connect to " & host & " FAILED". True when win opened.
bool TestResultServer(platform::DatagramSocket& win, platform::DatagramSocket& news, const QString& webHost);

// The game-server socket: remote host the servers' address, the game port, bound.
void OpenGameServerSocket(platform::DatagramSocket& game);
