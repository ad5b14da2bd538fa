#include "shell/program_folders.h"

#include <QDir>

#include "foundation/file_helpers.h"

QString ProgramFolderFromCommandLine(const QStringList& args, const QString& programDir) {
    for (const QString& a : args) {
        const qsizetype at = a.indexOf(QStringLiteral("/p="), 0, Qt::CaseInsensitive);
        if (at < 0) continue;
        const QString rest = a.mid(at + 3);
        const qsizetype cut = std::max(rest.lastIndexOf(QLatin1Char('\\')), rest.lastIndexOf(QLatin1Char('/')));
        if (cut < 0) continue;
        QString folder = rest.left(cut + 1);
        folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
        return folder;
    }
    QString dir = programDir;
    if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
    return dir + QStringLiteral("data/");
}

QString DataFolderPath() {
    QString base = GetSpecialFolder(CSIDL_APPDATA);
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.local/share/feltmark");
    return base + QStringLiteral("/fm/");
}

bool CreateDataFolder(const QString& path) { return QDir().mkpath(path); }
