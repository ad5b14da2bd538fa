#pragma once
// The room's windows with a real lobby window, shown as the active one, for
// the tests that meet the servers program.
#include <memory>

#include "online/lobby/waiting.h"
#include "online/room/room_state.h"
#include "online/room/room_window.h"
#include "support/recording_room_window.h"

class LiveRoomWindow : public RecordingRoomWindow {
public:
    void LoadLobby() override {
        RecordingRoomWindow::LoadLobby();
        lobby = std::make_unique<waiting>(*Room().lobby);
    }
    void UnloadLobby() override {
        RecordingRoomWindow::UnloadLobby();
        lobby.reset();
    }
    bool LobbyActive() const override { return true; }
    std::unique_ptr<waiting> lobby;
};
