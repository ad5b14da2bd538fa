#pragma once
// The on-line side's two one-second timers: UDPKeepAlive keeps the relay
// from forgetting this program and does some housekeeping, TimeOutTimer is
// the shot clock of an on-line snooker game.
#include <QString>

// Seconds without any datagram to the relay before a keep-alive goes.
constexpr double kKeepAliveSeconds = 10;

// One tick of UDPKeepAlive, in order: "]" & MyIndex to the relay when its
// socket is open and nothing was sent for more than 10 s; a watched game
// that has ended is no longer over (SetGameOver(false)); the message boxes'
// and the main window's positions stored; on every tenth tick, the first
// included, the news status line "SN^" GUID "^" machine "^" language "^"
// user id "^" game type "^" level "]" and, while no user id is known,
// "ID^" GUID (no "]") to ask the news server for one; then a result kept
// unanswered goes out again (every 60 s, result_reports.h).
void UDPKeepAlive_Timer();

// The news status line.
QString NewsStatusLine();

// One tick of TimeOutTimer: one second off ShotClock; at exactly 0 in an
// on-line snooker game that is not over, on the opponent's turn, the
// "Too Long" box: with a lead above 20 points "Claim win" (action 2) or
// "Wait" (1), else, marked critical, "Abandon" (25) or "Wait" (1). A fault
// is reported (not shown) as its description & " in Timeouttimer".
void TimeOutTimer_Timer();
