#pragma once
// The challenged player's answers. Accepting refuses a challenge whose table
// differs from the challenger's (table_checksum.h), else decides who breaks, tells the
// challenger through the room, joins the challenger on the relay and starts
// the game with the challenger as player 1; declining tells the challenger
// why and may block them. The challenge answered is IncomingChallenge; at
// the pairing it becomes CurrentGame.
#include <QString>
#include <cstdint>

// The relay join: after a 0.6 s pause (only when the two programs are not
// linked already) up to four "CONNECT^" requests with waits of 1, 1.5, 2.25
// and 3.375 s of the program's clock, letting events run. A join that fails
// shows "Connection fail - Type F" and leaves the lobby usable again (the
// status list enabled, challenges allowed, the status sent). Every step from
// the log line "accepting game" on is guarded: a fault is reported and
// logged (" in acceptgame") and the next step runs.
void AcceptChallenge();

// block adds the challenger to BlockedPC; the status goes to the room again
// (it showed "BUSY" while the challenge was answered), then
// "CHALLENGEDECLINED^" reason "^" challenger "^" ReasonIndex (empty for
// kNoReasonIndex: a refusal of the program's own, whose text is the reason);
// without an on-line opponent the lobby is unlocked; it is repainted.
constexpr int16_t kNoReasonIndex = -1;
void DeclineGame(bool block, const QString& reason, int16_t ReasonIndex);
