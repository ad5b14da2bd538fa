#pragma once
// The on-line link's share of the main window: the servers' address, the
// machine identity, the player's e-mail address, the link's own state and
// its sockets (the result server's, the game server's and the relay's). The
// game context owns one and installs it; code reaches it through Link(). The
// link runs without a window.
#include <QString>
#include <cstdint>
#include <memory>

#include "online/link/datagram_queue.h"
#include "online/link/watched_senders.h"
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
    // The gallery id asked for is for a problem report (set by "Send last
    // shot to support", cleared when the answer has been used).
    bool ProblemReport = false;
    // This program's index at the relay; 0 while not signed on.
    int16_t MyIndex = 0;
    // The user id the last sign-on with the relay carried (the relay pairs
    // players by it).
    int32_t SignedOnAs = 0;
    // This program watches another game: it plays no shots and queues no
    // game commands.
    bool Spectating = false;
    // Game commands queued and not yet cut into datagrams, each closed by its "]".
    QString GameDataBuffer;
    // The program clock (HighResClock) of the last datagram sent to the relay.
    double LastSendTime = 0;

    // The outgoing and incoming datagrams and the received commands waiting
    // to run (datagram_queue.h).
    DatagramQueue ODGQue;
    DatagramQueue IDGQue;
    DatagramQueue GameCommandQueue;
    // Delivered text that does not yet end with a whole command.
    QString ReassemblyBuffer;
    // A watcher's own count of the game datagrams it received.
    int16_t SpectatorSqn = 0;
    // Sent and unacknowledged datagrams found at the last tick.
    int32_t UnackedCount = 0;
    // The count last drawn on the bar (-1: none drawn yet).
    int32_t BuffMeterDrawn = -1;
    // The warnings of a failing link have been given; an acknowledgement
    // clears them.
    bool PoorConnectionWarned = false;
    bool NoResponseWarned = false;
    // A resend scan is running (it lets events run, so a tick may start inside it).
    bool Resending = false;
    // The typing notice: the program clock of the last count sent and the
    // compose box's length then.
    double LastCharsTime = 0;
    int32_t LastComposeLength = 0;
    // The keep-alive's count of ticks; the news status goes out at 0.
    int16_t StatusTick = 0;
    // The watchers' names, each followed by ", ".
    QString SpectatorNames;
    // The program clock when a link test began (the "OK" command's box);
    // nothing starts one, so it stays 0.
    double TestStartedAt = 0;

    // The game server's requests (game_server_client.h): the tries of
    // "GETGAME^", "GGID^", "GETGALLERYID^" and of the gallery upload; the
    // next gallery id belongs to a problem report.
    int16_t ggtry = 0;
    int16_t ggidtry = 0;
    int16_t galleryidtry = 0;
    int16_t sendgametry = 0;
    // A game state has come for the current "GETGAME^" series (later ones
    // are dropped); the watched game's first state has come.
    bool GotGame = false;
    bool GotSpectateGame = false;
    // getgametimer is on: a stored game state is being fetched.
    bool FetchingGame = false;

    // The result server answered the report being sent ("ACK" or "NAK").
    bool Acked = false;
    // reportwin is waiting for its answer.
    bool Reporting = false;
    // The program clock when the stored unanswered result last went out.
    double PendingResultSentAt = 0;

    // A watcher's datagrams, kept apart by sender, and its shots and
    // fetches (watched_senders.h).
    WatchedSenders Watched;
    // On a watcher: the player (1 or 2) who conceded out of turn; the frame
    // ends when the turn passes to them (0: none).
    int16_t WatchedConceder = 0;
    // The relay index of the player whose received command runs now (a
    // watcher's; 0 otherwise).
    int32_t CommandFrom = 0;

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
