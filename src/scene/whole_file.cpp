/*
 * Moves whole files between disk and memory, resolving each path through FindFile first and
 * turning failures into RaiseError calls: 53 for a missing file, 75 for the rest.
 */
#include "scene/whole_file.h"

#include <QFile>

#include "platform/system/file_paths.h"
#include "platform/system/program_error.h"

QByteArray ReadWholeFile(const QString& path) {
    const QString found = platform::FindFile(path);
    QFile file(found);
    if (!file.exists()) RaiseError(QStringLiteral("File not found: ") + found, 53);
    if (!file.open(QIODevice::ReadOnly))
        RaiseError(QStringLiteral("Path/File access error: ") + found + QStringLiteral(" (") + file.errorString() +
                       QStringLiteral(")"),
                   75);
    // readAll hands back whatever it got before a fault, so only the error check after it tells a
    // short read from a complete one.
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        RaiseError(QStringLiteral("Path/File access error: ") + found + QStringLiteral(" (") + file.errorString() +
                       QStringLiteral(")"),
                   75);
    return bytes;
}

void ReplaceWholeFile(const QString& path, const QByteArray& bytes) {
    // A true result means the write failed.
    if (platform::WriteWholeFile(platform::FindFile(path), bytes))
        RaiseError(QStringLiteral("Path/File access error"), 75);
}
