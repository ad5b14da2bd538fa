#pragma once
// Starting a frame, leg or game, and switching the game-over state with
// everything that depends on it.
#include <QString>
#include <cstdint>

struct RefereeState;

// Begins a frame, leg or game on table Venue (empty: "Snooker7.scn"; loaded
// only when it differs from the table loaded, and only a bare file name in
// the tables folder): physics constants, rack, names, the stakes message,
// the referee state reset, and the first shot to whostarts. With
// ResetTheScores false (the next leg) scores and breaks stay. A fault is
// reported (" in Startgame") and leaves the game as far as it got.
void StartGame(const QString& Venue, const QString& P1Name, const QString& p2name,
               int16_t whostarts, bool ResetTheScores = true);

// referee's gameover := newvalue; at game over removes a stored game against
// the computer from the game server and forgets the game's ids; then enables
// the menus by gameover and Breakshot and, with ResetToDefaultGameType,
// marks the program connected for a game as far as the room connection is.
void SetGameOver(RefereeState& referee, bool newvalue, bool ResetToDefaultGameType = true);
