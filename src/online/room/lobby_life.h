#pragma once
// The lobby window's life and the player's status: loading it (its members
// made afresh), unloading it (refused during an on-line game in play),
// leaving it when a game pairs up or the room is gone, the status list and
// the refresh of the player list that the main window's menu command asks
// for (the status itself is sent by room_presence.h).

// Loads the lobby window, hidden, with fresh members (Room().lobby).
void LoadLobbyWindow();
// Unloads it: the query step first (false when it refused), then the unload
// step; the window and its members go.
bool UnloadLobbyWindow();

// The query step: unless the program is ending, during an on-line game
// neither over nor at the break shows "Leaving ?" and refuses (true).
bool Form_QueryUnload();
// The unload step: unless the program is ending, closes the room socket and
// marks the program not connected.
void Form_Unload();

// Queues "STATUS^Playing^3]", disables the status list and minimises the
// lobby; unless keepOpen, also closes the room socket, unloads the lobby and
// leaves it hidden (a fresh one when the unload went through).
void Leave(bool keepOpen);

// The player chose a status: "Playing" (3) becomes "Away" (2); then
// SendStatus (room_presence.h).
void StatusCombo_Click();
// Empties the player list (records 0 to 100, the grid's title row only) and
// queues "GETCURRENTPLAYERS]".
void RefreshPlayers();
