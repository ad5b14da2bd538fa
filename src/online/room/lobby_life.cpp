/*
 * Creates and removes the lobby's state together with its window, and keeps the room told of the
 * player's status. Room().lobby is the shared state: it exists before the window loads and is
 * reset after the window has gone. Unloading asks Form_QueryUnload first and goes on to
 * Form_Unload only when that returns false.
 */
#include "online/room/lobby_life.h"

#include "foundation/translation.h"
#include "foundation/window_services.h"
#include "online/room/noticeboard_composer.h"
#include "online/room/private_chat.h"
#include "online/room/room_presence.h"
#include "online/room/room_protocol.h"
#include "online/room/room_state.h"
#include "online/room/room_window.h"
#include "rules/referee_state.h"

namespace {

constexpr int kStatusAway = 2;
constexpr int kStatusPlaying = 3;

}  // namespace

void LoadLobbyWindow() {
    // Must come first, as the next two lines dereference it.
    Room().lobby = std::make_unique<LobbyState>();
    Room().lobby->PostLang = PostLanguageSetting();
    StartChatTransport(*Room().lobby);
    RoomWin().LoadLobby();
}

bool UnloadLobbyWindow() {
    RoomState& room = Room();
    if (!room.lobby) return true;
    if (Form_QueryUnload()) return false;
    Form_Unload();
    RoomWin().UnloadLobby();
    // Last, so the state still exists while Form_Unload and the window's own unloading run.
    room.lobby.reset();
    return true;
}

bool Form_QueryUnload() {
    const RefereeState& ref = Referee();
    // An opponent index of 0 or less means no on-line game, so nothing holds the lobby open.
    if (RoomWin().ProgramEnding() || ref.gameover || ref.Breakshot || ref.CurrentGame.OpponentIndex <= 0) return false;
    Window().MyMsgBox(xlate(QStringLiteral("You must end the current game before you disconnect - use 'Concede' on the "
                                           "'Game' menu to end the game.")),
                      0, xlate(QStringLiteral("Leaving ?")));
    return true;
}

void Form_Unload() {
    if (RoomWin().ProgramEnding()) return;
    CloseRoomSocket();
    SetConnectedForGame(false);
}

void Leave(bool keepOpen) {
    QRoomData(QStringLiteral("STATUS^Playing^3]"));
    EnableStatusList(false);
    RoomWin().MinimiseLobby();
    if (keepOpen) return;
    CloseRoomSocket();
    // This may refuse while a game is in play; the old lobby then remains and is merely hidden
    // below.
    UnloadLobbyWindow();
    // Hiding an unloaded lobby loads a fresh one first.
    if (!Room().lobby) LoadLobbyWindow();
    RoomWin().HideLobby();
}

void StatusCombo_Click() {
    LobbyModel* model = LoadedLobbyModel();
    // The list cannot be left on "Playing" by hand; Leave reports that status itself.
    if (model && model->StatusIndex() == kStatusPlaying) model->SetStatusIndex(kStatusAway);
    SendStatus();
}

void RefreshPlayers() {
    RoomState& room = Room();
    // ClearPlayers needs a lobby, so one is loaded if the window was closed.
    if (!room.lobby) LoadLobbyWindow();
    room.lobby->ClearPlayers();
    QRoomData(QStringLiteral("GETCURRENTPLAYERS]"));
}
