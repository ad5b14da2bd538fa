/*
 * Turns a language file into ordinary text lines, settling the encoding once from the first two
 * bytes.
 */
#include "foundation/language_file.h"

#include "foundation/file_helpers.h"
#include "platform/system/program_error.h"

LanguageFileReader::LanguageFileReader(const QString& path) : file_(path) {
    if (!file_.open(QIODevice::ReadOnly)) RaiseError(QStringLiteral("File not found"), 53);
    unicode_ = file_.read(2) == QByteArray("\xFF\xFE", 2);
    // Without the FF FE mark the two bytes belong to the first line, so reading goes back to them.
    if (!unicode_ && !file_.seek(0)) RaiseError(file_.errorString(), 75);
}

bool LanguageFileReader::NextLine(QString& line) {
    const QString read = ReadTextLine(file_, unicode_, first_);  // the first read starts afresh
    first_ = false;
    if (read == QStringLiteral("<EOF>")) return false;
    line = ByteTextToText(read);
    return true;
}

QString LanguageFileReader::HeaderLine() {
    QString line;
    if (!NextLine(line)) RaiseError(QStringLiteral("Input past end of file"), 62);
    return line;
}
