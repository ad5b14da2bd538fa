#pragma once
// Special folders, deleting files, loaded windows, reading text files line by
// line (ANSI or UTF-16LE) and converting between text and byte strings.
#include <QByteArray>
#include <QString>

class QFile;
class QWidget;

// CSIDL numbers the program asks for.
constexpr long CSIDL_PERSONAL = 5;            // the user's documents
constexpr long CSIDL_DESKTOPDIRECTORY = 16;   // the user's desktop
constexpr long CSIDL_APPDATA = 26;            // the per-user application data

// The folder's path without a trailing separator, or empty.
QString GetSpecialFolder(long csidl);

// True when no file matched path or its deletion succeeded; false with the
// system's message in errText when it could not be deleted.
bool DeleteFileIfExists(const QString& path, QString& errText);

// True when the window is one of the program's open top-level windows.
bool IsFormLoaded(const QWidget* form);

// The next line of an open file as byte text, or "<EOF>". wholeFile: the file
// is UTF-16LE, positioned after its byte-order mark; its lines must end in
// CR LF (text after the last one is not returned), and one file is served at
// a time (pass reset on the first line of another). Otherwise the file is
// ANSI text, opened without QIODevice::Text, lines ending in CR LF.
QString ReadTextLine(QFile& file, bool wholeFile, bool reset);

// Byte text: each character carries one byte of the text's UTF-16LE encoding.
QString AnsiBytesToStr(const QString& s);
QString StrToAnsiBytes(const QString& s);
// Ordinary text from byte text and back.
QString ByteTextToText(const QString& byteText);
QString TextToByteText(const QString& text);

// Decodes UTF-8 bytes (held one per character, as byte text holds them) into text.
void Utf8ToString(const QString& bytes, QString& result);
