#pragma once
// The waiting room's received messages are handled on the game-command
// timer's tick, before anything of the game link: by the drain the room
// gives the link when its socket's events are connected (ProcessWRInQue).
// The link includes nothing of the room for it.

// Hands the room's received messages to the room's drain; nothing before the
// room has given one.
void HandleRoomInput();
// The room's drain of its received messages (nullptr: none).
void SetRoomDrain(void (*drain)());
