#pragma once
// The waiting room's received messages are handled on the game-command
// timer's tick, before anything of the game link. The room connection
// installs its handler; until then there is nothing to handle.
#include <functional>

// Handles the room's received messages with the installed handler.
void ProcessWRInQue();
// An empty handler restores the quiet one.
void InstallRoomInput(std::function<void()> handler);
