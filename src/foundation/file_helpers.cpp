/*
 * Turns folder numbers into paths, deletes files, looks up windows and reads text a line at a
 * time. Both line readers return byte text, two characters per UTF-16 unit, which ByteTextToText
 * turns back into ordinary text. The UTF-16 reader loads its file whole and keeps text and
 * position in globals, so reads of two such files must not be interleaved; the ANSI reader relies
 * on the file's own position.
 */
#include "foundation/file_helpers.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/system/ansi.h"
#include "platform/system/file_paths.h"

namespace {

// The UTF-16 file being read line by line, as byte text, and where its last
// line end was found (the first line starts at g_lineEnd + 4).
QString g_wholeFile;
qsizetype g_lineEnd = -4;

// Compare with this before calling ByteTextToText: the marker is ordinary text, not byte text.
const QString kEndOfFile = QStringLiteral("<EOF>");

// CR LF of a UTF-16LE text seen as byte text.
const QString kByteTextLineEnd = QStringView(u"\r\0\n\0", 4).toString();

QString WithoutTrailingSeparator(const QString& path) {
    if (path.isEmpty()) return path;
    return QDir::cleanPath(path);
}

QString ReadAnsiLine(QFile& file) {
    if (file.atEnd()) return kEndOfFile;
    // A file opened in text mode has lost its CRs already.
    const QByteArray lineEnd = (file.openMode() & QIODevice::Text) ? QByteArray("\n") : QByteArray("\r\n");
    // readLine stops at each LF, so without text mode a lone LF stays inside the line: "a\nb\r\n"
    // is one line. An unterminated last line is still returned.
    QByteArray line;
    while (!file.atEnd() && !line.endsWith(lineEnd)) line += file.readLine();
    if (line.endsWith(lineEnd)) line.chop(lineEnd.size());
    return TextToByteText(platform::FromAnsi(line));
}

QString ReadUtf16Line(QFile& file, bool reset) {
    if (g_wholeFile.isEmpty() || reset) {
        g_wholeFile = platform::FromAnsi(file.read(qMax<qint64>(0, file.size() - 2)));
        g_lineEnd = -4;
    }
    // A line end takes four characters: for "A" and CR LF, start is 0, found is 2, and the next
    // start is 6.
    const qsizetype start = g_lineEnd + 4;
    const qsizetype found = g_wholeFile.indexOf(kByteTextLineEnd, start);
    if (found < 0) {
        // Text after the last CR LF is not returned.
        g_wholeFile.clear();
        // With the text emptied, the next call loads again even without reset.
        return kEndOfFile;
    }
    g_lineEnd = found;
    return g_wholeFile.mid(start, found - start);
}

}  // namespace

QString GetSpecialFolder(long csidl) {
    switch (csidl) {
        case CSIDL_APPDATA: {
            const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
            return base.isEmpty() ? QString() : WithoutTrailingSeparator(base + QStringLiteral("/feltmark"));
        }
        case CSIDL_PERSONAL:
            return WithoutTrailingSeparator(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        case CSIDL_DESKTOPDIRECTORY:
            return WithoutTrailingSeparator(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
        default:
            return QString();
    }
}

bool DeleteFileIfExists(const QString& path, QString& errText) {
    const QString found = platform::FindFile(path);
    const QFileInfo info(found);
    // A folder at path counts as no file: it stays, and the result is true.
    if (!info.exists() || info.isDir()) return true;
    QFile file(found);
    if (file.remove()) return true;
    errText = file.errorString();
    return false;
}

bool IsFormLoaded(const QWidget* form) {
    // topLevelWidgets needs a QApplication. The form pointer is only compared, not dereferenced,
    // and hidden windows count as loaded.
    if (!form || !qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    return QApplication::topLevelWidgets().contains(const_cast<QWidget*>(form));
}

QString ReadTextLine(QFile& file, bool wholeFile, bool reset) {
    return wholeFile ? ReadUtf16Line(file, reset) : ReadAnsiLine(file);
}

QString TextToByteText(const QString& text) {
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Low byte first: U+20AC becomes AC, then 20.
        bytes[2 * i] = static_cast<char>(text.at(i).unicode() & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(text.at(i).unicode() >> 8);
    }
    return platform::FromAnsi(bytes);
}

QString ByteTextToText(const QString& byteText) {
    QByteArray bytes = platform::ToAnsi(byteText);
    if (bytes.size() % 2) bytes.append('\0');  // an odd last byte keeps a zero high byte
    QString text(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Unsigned, or a byte such as AC would sign-extend and overwrite the high byte.
        const auto lo = static_cast<unsigned char>(bytes.at(2 * i));
        const auto hi = static_cast<unsigned char>(bytes.at(2 * i + 1));
        text[i] = QChar(static_cast<char16_t>(lo | (hi << 8)));
    }
    return text;
}

QString AnsiBytesToStr(const QString& s) { return TextToByteText(s); }

QString StrToAnsiBytes(const QString& s) { return ByteTextToText(s); }

void Utf8ToString(const QString& bytes, QString& result) {
    if (bytes.isEmpty()) {
        result.clear();
        return;
    }
    // Malformed sequences become U+FFFD instead of failing.
    result = QString::fromUtf8(platform::ToAnsi(bytes));
}
