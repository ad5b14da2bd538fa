#pragma once
// The room connection's share of the main window (the one TCP connection to
// the room server, its queues and the room link) and the lobby window's
// members. The game context owns one and installs it; code reaches it
// through Room(). The lobby's members live in a record made afresh each time
// the lobby window loads and dropped when it unloads, so a lobby loaded again
// starts empty.
#include <QString>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <vector>

#include "online/room/lobby_grid.h"
#include "online/room/lobby_model.h"
#include "online/room/room_player.h"
#include "platform/net/datagram_socket.h"
#include "platform/net/stream_socket.h"

namespace platform {
class WebDocument;
}

// The room port when the room link names none (1002 would need privileges).
constexpr int kDefaultRoomPort = 8002;

// The lobby window's members.
struct LobbyState {
    LobbyState();

    // The private-chat send queue: whole datagram texts, oldest first.
    QStringList chatque;
    // The players this one blocked, each id written "^" id "^": their
    // private lines and their challenges are refused unseen.
    QString BlockedPC;
    // Sends the queue (200 ms); repeats the chat relay's sign-on (9 s).
    QTimer ChatQTimer;
    QTimer ChatXChangeTimer;
    // The room's noticeboard page, kept to load it again.
    QString NoticeBoardURL;
    // A challenge may be issued.
    bool CanChallenge = false;
    // Records 1 to PlayerCount are in use; record 0 never holds a player.
    std::vector<RoomPlayer> RoomPlayers;
    int16_t PlayerCount = 0;
    // The player grid (row 0 the titles; column 6 each player's id).
    LobbyGrid grid{7};
    // The grid's sort: the column and the order (0 none yet, 1 ascending, 2 descending).
    int16_t SortColumn = 0;
    int16_t SortOrder = 0;
    // The player the user selected (0 none) and the one highlighted last.
    int32_t SelectedPlayerID = 0;
    int32_t PreviousSelectedID = 0;
    // The message languages the room offers: "flag|code|name" items joined by ",".
    QString LanguageList;
    // Enter posts the composed message (the setting "PostOnEnter").
    bool PostOnEnter = true;
    // The noticeboard page's document once it has loaded (the browser timer
    // keeps it fresh), and the board's HTML that came while the page had no
    // body to take it.
    std::shared_ptr<platform::WebDocument> BoardDocument;
    QString PendingBoardHtml;
    // The compose page's document once the browser timer has found it.
    std::shared_ptr<platform::WebDocument> ComposeDocument;
    // The private-chat socket (UDP to the chat relay).
    platform::DatagramSocket ChatSock;
    // The language code sent with the player's posts (the setting
    // "messagelang" at load and after each post); the code a click on a
    // flag tip translates the post into ("" none offered); the grid row whose
    // flag tip shows (0 hidden).
    QString PostLang;
    QString TranslateTo;
    int16_t TipRow = 0;
    // The moderators' ban or block list (row 0 the titles; ban rows red).
    LobbyGrid Blockgrid{2};
    // What the window shows of the room's state; the window follows it.
    LobbyModel model;

    // Empties the player list: records 0 to 100, none in use, the grid back
    // to its title row.
    void ClearPlayers();
};

struct RoomState {
    // The connection to the room server.
    platform::StreamSocket RoomSocket;
    // Messages waiting to be sent, each scrambled on its own.
    QString RoomQue;
    // Messages received, unscrambled, each ending in "]", not yet handled; an
    // unfinished tail may follow.
    QString WRInQue;
    // The program is connected to a room (set only by SetConnectedForGame).
    bool ConnectedToRoom = false;
    // The room link: the room's number, the room server as host or
    // host:port, the base address of its pages, the host part and the port.
    int16_t RoomID = 0;
    QString RoomURL;
    QString BaseURL;
    QString RoomAddress;
    // 0 to 65 535 (Linux gives ports above 32 767).
    int32_t RoomPort = 0;
    // A drain of WRInQue is running (none starts inside another).
    bool Draining = false;
    // Drains WRInQue every kRoomInputMs while a complete message waits:
    // started by the socket's arrival, stopped once nothing is left to hand
    // on (room_protocol.h). The room connection points it at its handler.
    QTimer RoomInputTimer;
    // What the room server told this player: its address as the server sees
    // it, its bean balance and its rating.
    QString OwnIP;
    int32_t Balance = 0;
    int16_t OwnRating = 0;

    // The lobby window's members while it is loaded; nullptr otherwise.
    std::unique_ptr<LobbyState> lobby;
};

RoomState& Room();
// Installs a state (nullptr restores the built-in one). The caller keeps ownership.
void InstallRoom(RoomState* room);
// The loaded lobby's model; nullptr while no lobby is loaded.
LobbyModel* LoadedLobbyModel();
