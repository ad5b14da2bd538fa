#pragma once
// The room server's words as the lobby reads them (ProcessRoomCommand's
// built-in reader). The word (p[1]) is compared, case counting, with the
// server's words in a fixed order; the first match runs its steps, any other
// word is ignored. Each step is guarded on its own: a fault writes one log
// line (number, a blank, description, " processing ", the word) and the next
// step runs; a failing test runs the steps it guards, except the checks that
// keep outside input in bounds (SOUND, LOADDESIGN, SURFTO, HIVE), which
// refuse. Numbers: a field beyond the array fails with 9 "Subscript out of
// range", a strict number that is not one with 13 "Type mismatch", a number
// too wide for its member with 6 "Overflow".
#include <QString>
#include <QStringList>

void ReadRoomWord(const QStringList& p);

// The settings a room server may write with HIVE: the player's options and
// profile texts (any letter case). Addresses, ports, keys, identities, the
// language and the start table are refused.
bool RoomMayWriteSetting(const QString& key);
