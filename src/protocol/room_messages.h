#pragma once
// The room protocol's byte path: every room message is a word and its fields
// joined by "^" and closed by "]", scrambled on its own (ScrambleText, from
// its first character) and sent as its 16-bit code units, low byte first,
// never converted. Because each message is scrambled from its own start, the
// receiver finds a message's end by unscrambling the waiting bytes from the
// first and looking for the first "]".
#include <QByteArray>
#include <QString>
#include <string_view>

#include "protocol/scramble_text.h"

// The first whole message of waiting (UTF-16LE bytes, scrambled message by
// message), unscrambled on its own and with its "]", and the bytes it takes;
// 0 bytes (and no message) while its "]" has not come.
qsizetype TakeFirstMessage(const QByteArray& waiting, QString& message);

// The number of characters of text up to and including its first "]" once
// unscrambled from its first character (with key, 26 characters); 0 when it
// holds none. The room service cuts its stream with it too.
qsizetype FirstMessageLength(const QString& scrambled, std::u16string_view key = MessageKey);
