/*
 * Converts between UTF-16 units and single bytes with one table, indexed by byte when decoding and
 * searched when encoding. The string functions call the one-character functions unit by unit, so
 * the length stays the same, and a character held as two surrogates becomes two question marks.
 */
#include "platform/system/ansi.h"

namespace platform {
namespace {

// Bytes 0x80..0x9F of Windows-1252; 0 marks the five undefined bytes, which
// decode to the control character of the same number.
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

char16_t AnsiToUnicode(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F && kHigh[byte - 0x80] != 0) return kHigh[byte - 0x80];
    return byte;
}

bool UnicodeToAnsi(char16_t ch, unsigned char& byte) {
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) {
        byte = static_cast<unsigned char>(ch);
        return true;
    }
    // A zero ch has already returned above, so the table's zero entries cannot match by accident.
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == ch) {
            byte = static_cast<unsigned char>(0x80 + i);
            return true;
        }
    }
    // Control characters map back only where the table has no character: U+0081 becomes byte 0x81,
    // but U+0080 becomes '?' with false.
    if (ch >= 0x80 && ch <= 0x9F && kHigh[ch - 0x80] == 0) {
        byte = static_cast<unsigned char>(ch);
        return true;
    }
    byte = '?';
    return false;
}

QByteArray ToAnsi(const QString& text) {
    QByteArray out;
    out.resize(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        unsigned char b;
        UnicodeToAnsi(text.at(i).unicode(), b);
        out[i] = static_cast<char>(b);
    }
    return out;
}

QString FromAnsi(const QByteArray& bytes) {
    QString out;
    out.resize(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(AnsiToUnicode(static_cast<unsigned char>(bytes.at(i))));
    return out;
}

}  // namespace platform
