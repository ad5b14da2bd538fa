#pragma once
// The option menus' handlers that belong to the shell: the display aids,
// the retake of the last shot, the three view layouts and their reset, the
// new game, and the Website, help, About, error-test and graphics-refresh
// commands. The game-type items are rules/game_menus.h's.
#include <cstdint>

class QWidget;
class SnapshotWindow;

// ------------------------------------------------------------ display aids
// Each click turns its item's tick over and stores the state it is left in
// at once, "yes" or "no": "Colourblind", "OBPath", "ShowAngle", "trails",
// "halo". The cue-ball path stores nothing.
void ColourBlind_Click();
void MnuCueBallPath_Click();
void MnuObjectBallPath_Click();
void MnuShowAngle_Click();
void MnuTrails_Click();
void MnuHalo_Click();

// Refused with a box on line and in games for points; handed to the
// computer's turn while it runs; else the table as it stood before the
// last shot, and picking the cue ball at the bottom of the mode stack.
void MnuRetake_Click(SnapshotWindow& window);

// ----------------------------------------------------------------- layouts
// The engine's CurrentLayout := n and the views rebuilt from layout n at
// the next frame (ResizedAt := 1), as the number keys do.
void SelectLayout(int16_t n);
// Ticks layout n alone, then SelectLayout(n).
void MnuLay1_Click();
void MnuLay2_Click();
void MnuLay3_Click();
// Deletes the current layout's file (a missing one is only logged as
// file & " file not found") and rebuilds the views from the default layout
// with the table's stored cameras (ResizedAt := 0.15).
void MnuResetLay_Click();

// ---------------------------------------------------------------- new game
// While the computer takes its turn: only QuitComputerGo and StartNewGame,
// and the turn starts the game when it ends. Otherwise: the concession rule
// unless at the break; on line the opponent is offered a new game and the
// pairing starts it on both machines (nothing more here); a spectator stops
// watching ("UNWATCH^" & MyIndex, then the datagram queues emptied); then
// the game over state cleared, the computer opponent set from the checked
// skill and a game started on the current table with the scores reset.
void NewGame_Click();
// The table chooser's way to NewGame_Click.
void clicknewgame();

// ---------------------------------------------------------------- commands
// The web site, and its help page help.htm, in the desktop's browser.
void Website_Click();
void OnLineHelp_Click();
// The start screen, modal.
void About_Click(QWidget* parent);
// A test report to the result server (winner 1, the test flag).
void MnuTestWR_Click();
// The texture and mesh caches of the data folder (*.dds, *.scn) deleted,
// errors ignored, and the graphics rebuilt at the next frame.
void MnuRefresh_Click();
