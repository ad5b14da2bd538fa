#pragma once
// The hints of the start screen: the lines of hints.txt in the program
// folder, read once per run, stepped through forwards and backwards. The
// number of the hint shown last is kept in the setting "hint", so each start
// shows the one after it.
#include <QString>

#include "context/hint_state.h"

// Reads hints.txt of the program folder: each line one hint, every "]" a
// line break, blanks trimmed at both ends; an empty line is an empty hint.
// Without the file there are no hints. A file of more than 32767 lines
// keeps the first 32767 and raises "Overflow".
void LoadHints();
// The hint after the one stored in "hint" (after the last: the first), which
// is stored in its place. A stored number outside 1..HintCount gives the
// first hint. Empty text without hints.
QString nexthint();
// The hint before the one stored (before the first, or from a number outside
// 1..HintCount: the last), which is stored in its place. Empty text without
// hints.
QString PreviousHint();
