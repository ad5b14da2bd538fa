#pragma once
// The game server's client: the server stores game states under ids. A
// ranked game against the computer gets an id ("GGID^") and uploads its
// state at every strike, so an interrupted game is restored on the next
// start ("GETGAME^"); a player's game is uploaded for its watchers; a shot
// goes to the gallery or to support with a description ("GETGALLERYID^",
// then the upload and "GDESC^").
//
// Requests are Windows-1252 text without a closing "]", except "DELETE^"
// (its sender's, UTF-16LE); replies are read as Windows-1252 text and told
// apart by their beginning: "GAMEID^" id, "GOTIT^" text, "GALLERYID^" id,
// anything else a game state (game_state_datagram.h). Replies are taken only
// from the servers' address and the game port.
//
// The four timers are the main window's (LinkWindow::SetGameServerTimer):
// Tmr_GGID 1.5 s, getgametimer 2 s, Tmr_GetGalleryID 2 s, SendGameTimer 1 s.
#include <QByteArray>
#include <QString>
#include <cstdint>

// One text request on the game server's socket (Windows-1252); a failure to
// send is ignored.
void SendGameServerText(const QString& request);
// "DELETE^" and its kind: the UTF-16LE bytes of l; a failure is ignored.
void SendGameServerData(const QString& l);

// Uploads the game-state file (a full path) as one datagram stored under
// id, pointing the socket at the servers' address first when it holds
// another. A file whose bound would pass 7999 is reported (not shown) and
// not sent; a compression failure shows "Compression library missing" and
// the game no longer counts for points. Nothing waits for an answer.
void SendGameState(int32_t id, const QString& file);

// The timers' bodies.
// Every 1.5 s: with a GameID already, "gameid was already:" id (shown) and
// nothing else; otherwise "GGID^" & the whole seconds since midnight; the
// fifth try stops the timer with "Could not contact the server..".
void Tmr_GGID_Timer();
// Every 2 s, not counted while a shot runs: the notice "Fetching game state
// " id " try " n and "GETGAME^" id; the fourth try gives up: a watcher is
// told "didn't receive game state " id; a player's "Sorry" box (critical),
// two seconds without events, GameID 0 and a new game.
void GetGameTimer_Timer();
// At once and every 2 s: "GETGALLERYID^" & seconds; the fifth try stops it
// with "Could not contact the server.."; a failed send rebinds the socket
// and does not count.
void Tmr_GetGalleryID_Timer();
// Every 1 s from "GALLERYID^": the shot ar.dat uploaded under GalleryID at
// the first three ticks; the fourth warns that it was not acknowledged.
void SendGameTimer_Timer();

// What starts them: a ranked game to restore (ggtry 0, getgametimer on), a
// new ranked game (ggidtry 0, Tmr_GGID on), the last shot to the gallery or
// (problemReport) to support (one request at once, then galleryidtry 0 and
// the timer on: six requests, the last at 10 s).
void StartGameFetch();
void StartGameIdRequest();
// A new state is to be fetched: GotGame false, ggtry 0, a "GETGAME^" at once
// (none while a shot runs) and getgametimer on.
void FetchGameNow();
void StartGalleryUpload(bool problemReport);

// The game server socket's arrival event.
void ArSocket_DataArrival(int bytesTotal);
// One reply as its bytes (faults reported and shown as description " at "
// step " in arsocket_dataarrival").
void TakeGameServerReply(const QByteArray& reply);
