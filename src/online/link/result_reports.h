#pragma once
// The result server: finished on-line games and ranked games against the
// computer are reported to it ("REPORTWIN^"), the live score of an on-line
// game is pushed to it ("NEWSCORES^"), and it answers stake questions
// ("STAKES^" -> "WOULDWIN"). Messages are UTF-16LE text on Winsocket; replies
// are taken only from where the socket sends.
//
// A report that gets neither "ACK" nor "NAK" in three tries, and cannot go
// through the waiting room either, is kept in the setting "PendingResults"
// (one report a line) and sent again every 60 s from the keep-alive tick,
// after a restart too, until the server answers; the player is told once.
#include <QString>
#include <cstdint>

// The "REPORTWIN^" line for a game won by player winner (1 or 2), its 17
// fields and closing "]": the ids, scores, high breaks, the duration in whole
// seconds (at most 32767), league, game type, " " & RoomGameID, table, the
// points flag, the version, " " & RetakeCount, the previous high breaks, "0".
QString ReportWinLine(int16_t winner);

// Reports the game won by winner; test sends "TEST]". Nothing while
// watching, during an action replay or for a gallery game; an invalid
// computer opponent is refused with its box. Up to three sends, waiting 1,
// 2 and 3 s (letting events run) for "ACK" or "NAK", the caption showing
// "Reporting Win - Attempt:" k; then the waiting room's connection when the
// lobby is loaded; else the report is kept and sent again later.
void reportwin(int16_t winner, bool test);

// The result socket's arrival event.
void Winsocket_DataArrival(int bytesTotal);
// One reply's text: "ACK", "NAK", "MESSAGE", "NOTFOUND", "WOULDWIN", or the
// "That was weird" box. Faults are reported (not shown) with " in
// Winsocket_dataarrival".
void TakeResultReply(const QString& text);

// During an on-line game: "NEWSCORES^" with the scores, the turn, the ball
// on, the watchers' settings and names, ending "^]"; then events run once.
void sendscores();

// The keep-alive's part: every 60 s the oldest kept report goes out again.
void ResendPendingResult();
// The kept reports, oldest first.
QStringList PendingResults();
