#pragma once
// The waiting room's received messages are handled on the game-command
// timer's tick, before anything of the game link: by the drain the room
// gives the link when its socket's events are connected (ProcessWRInQue),
// unless a test has put its own handler in its place. The link includes
// nothing of the room for it.
#include <functional>

// Hands the room's received messages on: the installed handler, else the
// room's drain; nothing before the room has given one.
void HandleRoomInput();
// A handler used instead of the room's; an empty one restores the room's.
void InstallRoomInput(std::function<void()> handler);
// The room's drain of its received messages.
void SetRoomDrain(void (*drain)());
