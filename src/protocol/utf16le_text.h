#pragma once
// Text on the relay, the room and the result and news servers travels as its
// 16-bit code units, low byte first: no terminator, no byte-order mark, and
// nothing converted, so any code unit (NUL and lone surrogates included)
// arrives as it left.
#include <QByteArray>
#include <QString>

// The bytes of l as UTF-16LE, 2 per character, no terminator or byte-order mark.
QByteArray Utf16LeBytes(const QString& l);

// The text of a datagram of UTF-16LE bytes (an odd last byte is dropped).
QString Utf16LeText(const QByteArray& bytes);
