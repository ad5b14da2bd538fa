#pragma once
// The player's hands on the lobby's player grid: a click on a column title
// sorts, a click on a player selects them and opens their profile page in a
// pane over the lower half of the grid; the pointer over a player's flag
// shows a tip with the flag's title and, when the player writes in another
// language than this player, offers to translate the post being written into
// it (a click while the tip shows does so). Mouse places come in twips from
// the grid's corner. Everything works on the loaded lobby (Room().lobby) and
// its controls (LobbyWin()); with no lobby loaded nothing happens.
#include <QByteArray>
#include <QString>
#include <cstdint>

struct RoomPlayer;

void grid_MouseDown(int Button, int Shift, int X, int Y);
void grid_MouseMove(int Button, int Shift, int X, int Y);
void grid_MouseUp(int Button, int Shift, int X, int Y);

// Asks the profile page of player record index (0: nobody, an empty
// request) and shows the pane.
void ShowPlayerProfile(int16_t index);

// The profile page's form: HisID, myID, lan, gt, lvl, HisGUID, myGUID in
// that order, each value in Windows-1252 and form-encoded on its own.
QByteArray ProfileFormBody(const RoomPlayer& player);
