/*
 * Reacts to the room socket's events and brings the player into the lobby from the menu.
 * ConnectRoomSocketEvents ties the socket and the input timer to their handlers; a close by the
 * server takes the player out of the room, while an error leaves the connected flag alone.
 * MnuWaitingRoom_Click first ends a running on-line game and then decides by the lobby and that
 * flag whether to show the lobby again or open the chooser.
 */
#include "online/room/room_connection.h"

#include <QTimer>

#include "foundation/clock.h"
#include "foundation/event_wait.h"
#include "foundation/interaction_modes.h"
#include "foundation/log.h"
#include "foundation/translation.h"
#include "foundation/window_services.h"
#include "online/link/link_state.h"
#include "online/room/lobby_life.h"
#include "online/room/room_presence.h"
#include "online/room/room_protocol.h"
#include "online/room/room_state.h"
#include "online/room/room_window.h"
#include "rules/modes.h"
#include "rules/referee_state.h"
#include "rules/rules_link.h"
#include "rules/rules_window.h"

namespace {

// The longest wait for the link to send "DISCON]": a link that sends nothing
// must not hold the menu command for ever.
constexpr double kDisconnectWait = 2.0;
// The actions of the boxes' buttons: nothing; close the socket and turn the
// sender on again.
constexpr long kNoAction = 3;
constexpr long kAcceptRoomLoss = 21;

}  // namespace

void RoomSocket_Connect() { WriteLog(QStringLiteral("roomsocket_connect")); }

void RoomSocket_Close() {
    RoomState& room = Room();
    room.RoomQue.clear();
    room.RoomSocket.Close();
    // Leave comes after this, so it finds a lobby loaded even when the connection closes before
    // one was made.
    if (!room.lobby) LoadLobbyWindow();
    Leave(false);
    MsgBoxOptions options;
    options.yesop = kNoAction;
    options.Critical = true;
    Window().MyMsgBox(xlate(QStringLiteral("The server closed the room connection - you are still connected to your opponent")),
                      0, xlate(QStringLiteral("Connection was closed")), options);
    SetConnectedForGame(false);
}

void RoomSocket_Error(int /*number*/, const QString& /*description*/) {
    RoomWin().SetSendDataEnabled(false);
    MsgBoxOptions options;
    options.yesop = kAcceptRoomLoss;
    options.Critical = true;
    Window().MyMsgBox(
        xlate(QStringLiteral("You have lost your connection to the room - and will not see new messages until you reconnect]]")) +
            xlate(QStringLiteral("Any game in progress may well survive - please be patient, you will be reconnected if possible")),
        0, xlate(QStringLiteral("Network Error")), options);
}

void ConnectRoomSocketEvents() {
    platform::StreamSocket& socket = Room().RoomSocket;
    socket.ConnectEvent = [] { RoomSocket_Connect(); };
    socket.DataArrival = [](qint64 bytesTotal) { RoomSocket_DataArrival(bytesTotal); };
    socket.CloseEvent = [] { RoomSocket_Close(); };
    socket.ErrorEvent = [](int number, const QString& description) { RoomSocket_Error(number, description); };
    QTimer& input = Room().RoomInputTimer;
    input.setInterval(kRoomInputMs);
    // Setting the interval does not start the timer. A second call would merely replace the
    // socket's handlers, but would add another connection here, and the drain would then run twice
    // per tick.
    QObject::connect(&input, &QTimer::timeout, [] { RoomInputTimer_Timer(); });
}

void MnuWaitingRoom_Click() {
    RoomState& room = Room();
    RefereeState& ref = Referee();
    const int welcome = RoomWin().WelcomeBoxes();
    for (int i = 0; i < welcome; ++i) Setmode(kBallInHand, 1, true);
    if (welcome > 0) RoomWin().CloseLastWelcomeBox();

    if (ref.CurrentGame.OpponentIndex > 0) {
        GameLink().QGameData(QStringLiteral("DISCON]"));
        // The game-command timer takes it out of the buffer while events run.
        const double start = HighResClock();
        while (!Link().GameDataBuffer.isEmpty() && HighResClock() - start < kDisconnectWait) WaitStep();
        // Cleared before SetConnectedForGame(false) below, which puts the menus back to the saved
        // game type only when there is no opponent.
        ref.CurrentGame.OpponentIndex = 0;
    }
    ref.StartingPlayer = 0;

    // Tested after the wait, not before: events ran meanwhile, and a close by the server may have
    // cleared the flag.
    if (room.lobby && room.ConnectedToRoom) {
        SetConnectedForGame(true);
        RoomWin().ShowLobby();
        room.lobby->CanChallenge = true;
        room.lobby->model.SetStatusEnabled(true);
        SendStatus();
        RefreshPlayers();
        RoomWin().PaintLobby();
        return;
    }
    SetConnectedForGame(false);
    if (RulesUi().Iam().trimmed().isEmpty()) {
        Window().MyMsgBox(xlate(QStringLiteral("Please set a 'nickname' on the 'Internet Play','My Account' screen, and try again.")),
                          0, xlate(QStringLiteral("No Name set")));
        return;
    }
    // Drops what is left of an earlier connection; Connect opens the socket anew once a room has
    // been picked.
    room.RoomSocket.Close();
    RoomWin().ShowRooms();
}
