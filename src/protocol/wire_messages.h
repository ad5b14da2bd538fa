#pragma once
// Every on-line message is a command word and its fields joined by "^" and
// closed by "]" ("SHOOT^...]", "YOULOSE]"); a few control lines of the relay
// and the servers carry no "]". User text inside a field goes through
// EscapeProtocolText first (protocol/protocol_text.h), so a field never
// holds "^" or "]". On the relay, the room and the result and news servers a
// message travels as its UTF-16LE code units (protocol/utf16le_text.h).
#include <QString>
#include <QStringList>

// Splits one message (without its "]") into fields: ListArray[1] the word,
// ListArray[2] the first field, and so on; position 0 is not used. The
// separator is "^" when list holds one, else ",". An empty list leaves
// ListArray as it was. At fields 1, 11, 21, ... the array is resized,
// keeping its contents, to hold positions 0..field + 9, so its last position
// is the smallest multiple of ten at or above the number of fields, and
// positions past the last field keep what the array held before the call.
// Fields keep their blanks; nothing is trimmed or unescaped.
void ParseCommaList(const QString& list, QStringList& ListArray);
