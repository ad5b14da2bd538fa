#pragma once
// The waiting room's received messages are handled on the game-command
// timer's tick, before anything of the game link: the room's own
// ProcessWRInQue, unless a test has put its own handler in its place.
#include <functional>

// Hands the room's received messages on (the room's ProcessWRInQue, or the
// installed handler).
void HandleRoomInput();
// A handler used instead of the room's; an empty one restores the room's.
void InstallRoomInput(std::function<void()> handler);
