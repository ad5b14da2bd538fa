#pragma once
// The "ANSI" code page of the program's texts and files: Windows-1252.
#include <QByteArray>
#include <QString>

namespace platform {

// Encodes text as Windows-1252 bytes; characters without a mapping become '?'.
QByteArray ToAnsi(const QString& text);
// Decodes Windows-1252 bytes, one character per byte.
QString FromAnsi(const QByteArray& bytes);
// One character each way.
char16_t AnsiToUnicode(unsigned char byte);
bool UnicodeToAnsi(char16_t ch, unsigned char& byte);

}  // namespace platform
