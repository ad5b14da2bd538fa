#pragma once
// The room's player list: the records PLAYER lines fill (RoomPlayers,
// PlayerCount), their rows in the player grid (column 1 the shield, 2 the
// flag and the name, 3 the town, 4 the status, 5 the comments, 6 the id),
// the rows' colours, sorting by a column with its "> " or "< " marker, the
// selected player's highlight, and the PLAYER, PLAYERLEFT and STATUS words.
// Everything works on the loaded lobby's members (Room().lobby).
#include <QString>
#include <cstdint>

class Steps;
struct LobbyState;

// The grid's row colours (&HBBGGRR).
constexpr int32_t kSelectedRowColour = 0x00FFFF;  // yellow
constexpr int32_t kOwnRowColour = 0xFF8080;       // light blue
constexpr int32_t kBusyRowColour = 0x8080FF;      // light red
constexpr int32_t kPlayingRowColour = 0x808080;   // grey
constexpr int32_t kFreeRowColour = 0xFFFFFF;      // white

// The first record 1..PlayerCount with this id / this GUID (case counts); 0 none.
int16_t FindPlayerById(const LobbyState& lobby, int32_t id);
int16_t FindPlayerByGuid(const LobbyState& lobby, const QString& guid);
// The first grid row whose column 6, read strictly as a number, is id; 0
// none. A row whose column 6 is not a number fails (13).
int FindGridRowById(const LobbyState& lobby, int32_t id);

void FillPlayerRow(LobbyState& lobby, int row, int16_t record);
void ColourPlayerRow(LobbyState& lobby, int row);
void SortGridByColumn(LobbyState& lobby, int col);
void RestoreGridSort(LobbyState& lobby);
void HighlightSelectedPlayer(LobbyState& lobby);

// The words, under the reader's error rule.
void ReadPlayer(Steps& s);
void ReadPlayerLeft(Steps& s);
void ReadStatus(Steps& s);

// The grid's double click: the box "Not so fast".
void grid_DblClick();
