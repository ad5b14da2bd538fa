/*
 * One function builds the data folder's path; the other creates it, succeeding also when the
 * folder already exists.
 */
#include "shell/program_folders.h"

#include <QDir>

#include "foundation/file_helpers.h"

QString DataFolderPath() {
    QString base = GetSpecialFolder(CSIDL_APPDATA);
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.local/share/feltmark");
    return base + QStringLiteral("/fm/");
}

bool CreateDataFolder(const QString& path) { return QDir().mkpath(path); }
