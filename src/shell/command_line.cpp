#include "shell/command_line.h"

#include <QProcess>
#include <algorithm>

QString JoinedCommandLine(const QStringList& args) { return args.join(QLatin1Char(' ')); }

CommandSwitches ReadCommandSwitches(const QStringList& args) {
    CommandSwitches s;
    const QString line = JoinedCommandLine(args);
    s.WithReflections = line.contains(QStringLiteral("/WR"), Qt::CaseInsensitive);
    if (line.contains(QStringLiteral("/LBT"), Qt::CaseInsensitive)) s.BallTextureSize = 512;

    for (const QString& a : args) {
        const qsizetype at = a.indexOf(QStringLiteral("/p="));
        if (at < 0) continue;
        s.ProgramFolderGiven = true;
        const QString rest = a.mid(at + 3);
        const qsizetype cut = std::max(rest.lastIndexOf(QLatin1Char('\\')), rest.lastIndexOf(QLatin1Char('/')));
        s.ProgramFolder = rest.left(cut + 1);
        s.ProgramFolder.replace(QLatin1Char('\\'), QLatin1Char('/'));
        break;
    }

    const qsizetype update = line.indexOf(QStringLiteral("/r "));
    if (update >= 0) {
        s.Update = true;
        s.UpdateFile = line.mid(update + 3);
    }
    return s;
}

QString ProgramFolderFor(const CommandSwitches& switches, const QString& programDir) {
    if (switches.ProgramFolderGiven) return switches.ProgramFolder;
    QString dir = programDir;
    if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
    return dir + QStringLiteral("data/");
}

void ProgramUpdater::StartProgram(const QString& path, const QStringList& arguments) {
    QProcess::startDetached(path, arguments);
}

namespace {
ProgramUpdater g_builtInUpdater;
ProgramUpdater* g_updater = &g_builtInUpdater;
}  // namespace

ProgramUpdater& Updater() { return *g_updater; }

void InstallUpdater(ProgramUpdater* updater) { g_updater = updater ? updater : &g_builtInUpdater; }
