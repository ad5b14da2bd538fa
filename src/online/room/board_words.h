#pragma once
// The room server's words that give moderator rights, fill the moderators'
// ban and block list and write into the lobby's two pages, the noticeboard
// and the live scores: GRANT, REVOKE, PROMOTEKICKER, BLOCK, BAN, LIVESCORES,
// SCOREUPDATE, SHRED, NOTICEBOARD and BOARDMESSAGE. Each step runs under the
// room reader's error rule (room_steps.h); every check of a page looks at
// the pane's document as it is at that moment.
#include <QString>
#include <cstdint>

class Steps;

// The back colour of a ban row of the block list (&HBBGGRR: red).
constexpr int32_t kBanRowColour = 0x0000FF;

// The NOTICEBOARD waits: for the pane's document, then its body (each at
// most kBoardPageWait seconds of the program's clock), then for the body to
// fill (kBoardFillWait seconds after the body appeared).
constexpr double kBoardPageWait = 10.0;
constexpr double kBoardFillWait = 5.0;

// True when word is one of these words (its steps have run).
bool ReadBoardWord(Steps& s, const QString& word);
