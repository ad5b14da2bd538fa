/*
 * Keeps the connected flag, the menus and the player's status in step with each other.
 * SetConnectedForGame stores the flag that SendStatus checks, so a status is queued for the server
 * only while it is set.
 */
#include "online/room/room_presence.h"

#include <cmath>

#include "foundation/hive.h"
#include "online/room/room_protocol.h"
#include "online/room/room_state.h"
#include "online/room/lobby_model.h"
#include "protocol/leading_number.h"
#include "rules/game_menus.h"
#include "rules/referee_state.h"
#include "rules/rules_window.h"

void SetConnectedForGame(bool connected) {
    RoomState& room = Room();
    RefereeState& ref = Referee();
    room.ConnectedToRoom = connected;
    // With an opponent still there, losing the room leaves the running game's menus alone.
    if (ref.CurrentGame.OpponentIndex == 0 && !connected) {
        const double type = std::round(LeadingNumber(Hive().GetValue(QStringLiteral("GameType"), QStringLiteral("1"))));
        SetMenusFromGameType(Referee(), static_cast<int32_t>(type), 0);
    }
    // These three follow the state of the game, not the connected argument, so a call with an
    // unchanged flag still refreshes them.
    RulesUi().SetMenuEnabled(QStringLiteral("mnulegs"), ref.gameover || ref.Breakshot);
    RulesUi().SetMenuEnabled(QStringLiteral("MnuWaitingRoom"), ref.Breakshot || ref.Player(2).IsComputer ||
                                                                   ref.gameover || ref.CurrentGame.OpponentConceded != 0);
    RulesUi().SetMenuEnabled(QStringLiteral("mnuConcede"), !ref.Breakshot && !ref.gameover);
    // A room game has ended: the player is no longer playing. The lobby shows
    // the status the player had chosen again, and the list may be changed.
    if (ref.gameover && connected && room.lobby && !room.lobby->model.StatusEnabled()) {
        // Enabling the list makes the condition above false, so a repeated call does not send the
        // status again.
        room.lobby->model.SetStatusEnabled(true);
        SendStatus();
    }
}

void EnableStatusList(bool enabled) {
    if (LobbyModel* model = LoadedLobbyModel()) model->SetStatusEnabled(enabled);
}

// "Free" at index 0 gives "STATUS^Free^0]"; with no lobby loaded the result is "STATUS^^-1]".
QString StatusMessage() {
    const LobbyModel* model = LoadedLobbyModel();
    return QStringLiteral("STATUS^") + (model ? model->StatusText() : QString()) + QLatin1Char('^') +
           QString::number(model ? model->StatusIndex() : -1) + QLatin1Char(']');
}

void SendStatus() {
    if (!Room().ConnectedToRoom) return;
    QRoomData(StatusMessage());
}
