/*
 * Builds a pair of folders in a temporary directory and points the installed foundation state at
 * them for the fixture's lifetime, with helpers that create files there or at a path the caller
 * gives.
 */
#include "support/test_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "platform/system/file_paths.h"

namespace {
QString WriteUnder(const QString& base, const QString& relative, const QByteArray& content) {
    // Plain concatenation, so base must already end in "/".
    const QString path = base + platform::ToSlashes(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(content);
    return path;
}
}  // namespace

TestFolders::TestFolders() {
    programFolder = dir_.path() + QStringLiteral("/program/");
    dataFolder = dir_.path() + QStringLiteral("/fm/");
    QDir().mkpath(programFolder);
    QDir().mkpath(dataFolder);
    state.ProgramFolder = programFolder;
    state.temppath = dataFolder;
    InstallFoundationState(&state);
}

TestFolders::~TestFolders() {
    // Uninstalls only its own state, which dies with this object; one installed since stays in
    // place.
    if (&Shared() == &state) InstallFoundationState(nullptr);
}

QString TestFolders::WriteProgramFile(const QString& relative, const QByteArray& content) {
    return WriteUnder(programFolder, relative, content);
}

QString TestFolders::WriteDataFile(const QString& relative, const QByteArray& content) {
    return WriteUnder(dataFolder, relative, content);
}

QString WriteTestFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A short write counts as failure too; ADD_FAILURE is non-fatal, so the path is still
    // returned.
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
}

QString SourceDataFolder() {
    const QByteArray src = qgetenv("FELTMARK_SOURCE_DIR");
    return QString::fromLocal8Bit(src) + QStringLiteral("/data/");
}

QByteArray Utf16LeFile(const QString& text) {
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : text) {
        // Low byte first: U+20AC becomes AC 20. A character beyond U+FFFF arrives as two
        // surrogates, written in turn.
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}
