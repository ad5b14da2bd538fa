#include "scene/whole_file.h"

#include <QFile>
#include <QSaveFile>

#include "platform/system/file_paths.h"
#include "platform/system/program_error.h"

QByteArray ReadWholeFile(const QString& path) {
    QFile file(platform::FindFile(path));
    if (!file.exists()) RaiseError(QStringLiteral("File not found"), 53);
    if (!file.open(QIODevice::ReadOnly)) RaiseError(QStringLiteral("Path/File access error"), 75);
    return file.readAll();
}

void ReplaceWholeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(platform::FindFile(path));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        RaiseError(QStringLiteral("Path/File access error"), 75);
}
