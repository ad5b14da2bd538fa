#pragma once
// The player's presence in the room as the main window and the room server
// see it: the connected flag with the menus that follow it, and the status
// the room shows of the player. The lobby's life and the room connection
// both use it; it uses neither.
#include <QString>

// ConnectedToRoom := connected; outside an on-line game a False restores
// the game-type menus from the setting "GameType" (default "1"); then the
// legs menu is enabled at the break or after the game, the waiting-room menu
// at the break, against the computer, after the game or once the on-line
// opponent has gone, and the concede menu while a game is under way.
void SetConnectedForGame(bool connected);

// The lobby's status list enabled or not, while a lobby is loaded.
void EnableStatusList(bool enabled);
// "STATUS^" & the status list's text & "^" & its index & "]" (no lobby: "" and -1).
QString StatusMessage();
// While connected to a room: queues StatusMessage().
void SendStatus();
