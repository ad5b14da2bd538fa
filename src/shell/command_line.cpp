/*
 * Reads the program's switches from its arguments and puts a downloaded program file in place of
 * the old one. "/WR", "/LBT" and "/r " are sought in the arguments joined by blanks, "/p=" in each
 * argument by itself. The replacement runs in a fixed order: the old file gets a second name, the
 * new bytes go to a temporary file, and a rename puts that over the program file. Helpers report
 * trouble by a returned text or a raised error, and ReplaceProgramFile turns both into a box and a
 * log line.
 */
#include "shell/command_line.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <unistd.h>

#include "foundation/log.h"
#include "platform/system/clock.h"
#include "platform/system/program_error.h"
#include "shell/startup_calls.h"

QString JoinedCommandLine(const QStringList& args) { return args.join(QLatin1Char(' ')); }

CommandSwitches ReadCommandSwitches(const QStringList& args) {
    CommandSwitches s;
    const QString line = JoinedCommandLine(args);
    s.WithReflections = line.contains(QStringLiteral("/WR"), Qt::CaseInsensitive);
    if (line.contains(QStringLiteral("/LBT"), Qt::CaseInsensitive)) s.BallTextureSize = 512;

    for (const QString& a : args) {
        // The switch may stand anywhere in its argument, and the first argument holding it
        // decides, because the loop stops there.
        const qsizetype at = a.indexOf(QStringLiteral("/p="));
        if (at < 0) continue;
        s.ProgramFolderGiven = true;
        const QString rest = a.mid(at + 3);
        // With neither separator both searches give -1, so cut + 1 is 0 and the folder is empty.
        // For "/p=C:\snooker\x.exe" the last separator is at 10, the first 11 characters are kept
        // and the folder becomes "C:/snooker/".
        const qsizetype cut = std::max(rest.lastIndexOf(QLatin1Char('\\')), rest.lastIndexOf(QLatin1Char('/')));
        s.ProgramFolder = rest.left(cut + 1);
        s.ProgramFolder.replace(QLatin1Char('\\'), QLatin1Char('/'));
        break;
    }

    // The blank usually comes from the joining: the arguments "/r", "My", "File.exe" give the
    // update file "My File.exe". A "/r" that ends the line has no blank after it and doesn't
    // count.
    const qsizetype update = line.indexOf(QStringLiteral("/r "));
    if (update >= 0) {
        s.Update = true;
        s.UpdateFile = line.mid(update + 3);
    }
    return s;
}

QString ProgramFolderFor(const CommandSwitches& switches, const QString& programDir) {
    // The flag is tested rather than the text, so an empty folder from "/p=" is still used as
    // given.
    if (switches.ProgramFolderGiven) return switches.ProgramFolder;
    QString dir = programDir;
    if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
    return dir + QStringLiteral("data/");
}

qint64 ProgramUpdater::StartProgram(const QString& path, const QStringList& arguments) {
    qint64 pid = 0;
    // The process id is used only when the start succeeded; a failure gives 0 whatever pid holds.
    return QProcess::startDetached(path, arguments, QString(), &pid) ? pid : 0;
}

namespace {

// Waits a second, then lets pending events run once.
void PauseASecond() {
    platform::TheClock().SleepMs(1000);
    QCoreApplication::processEvents();
}

// Keeps the old program file as backup: a hard link, else a copy.
std::optional<QString> KeepBackup(const QString& path, const QString& backup) {
    // A hard link can't be made over an existing name, and QFile::copy doesn't overwrite either,
    // so an earlier backup has to go first.
    QFile::remove(backup);
    // The link is a second name for the same file, so path never goes missing. The later rename
    // gives path to the new file while the backup name keeps the old contents. An empty result
    // means success, a text is the reason for failure.
    if (::link(QFile::encodeName(path).constData(), QFile::encodeName(backup).constData()) == 0) return std::nullopt;
    QFile old(path);
    if (old.copy(backup)) return std::nullopt;
    return old.errorString();
}

// Copies from to a temporary file beside path, makes it executable, checks
// its length and renames it over path.
void CopyOver(const QString& from, const QString& path) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) RaiseError(source.errorString(), 53);
    const QByteArray bytes = source.readAll();
    // The temporary file shares path's folder because rename can't move a file from one file
    // system to another.
    const QString temporary = path + QStringLiteral(".new");
    QFile target(temporary);
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate)) RaiseError(target.errorString(), 75);
    // The flush brings out write errors still held in the buffer before the length is judged.
    const bool written = target.write(bytes) == bytes.size() && target.flush();
    target.close();
    const auto exec = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                      QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    // The order matters: the rename comes last and is reached only when the bytes are written, the
    // length on disk matches and the file is executable. Until then path still names the old
    // program.
    if (!written || QFileInfo(temporary).size() != bytes.size() || !QFile::setPermissions(temporary, exec) ||
        std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0) {
        // The reason is taken before the temporary file is removed, since that removal may change
        // errno.
        const QString why = target.error() != QFileDevice::NoError ? target.errorString()
                                                                    : QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(temporary);
        RaiseError(why, 75);
    }
}

}  // namespace

void ProgramUpdater::ReplaceProgramFile(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath() + QLatin1Char('/');
    const QString crlf = QStringLiteral("\r\n");
    // The handler below logs this mark after the error text, so a failed copy ends in " at 5.3".
    // Set it before the work it stands for.
    QString step = QStringLiteral("1");
    try {
        WriteLog(QStringLiteral("renaming .exe"));
        step = QStringLiteral("2");
        Startup().ShowMessage(QStringLiteral("Removing ") + path, QString());
        step = QStringLiteral("3");
        PauseASecond();
        step = QStringLiteral("4");
        // The old program stays as the backup until the new one is whole.
        if (QFileInfo::exists(path)) {
            // Without a backup the update stops here, with the program file untouched. When path
            // doesn't exist there is nothing to keep and the copy goes ahead.
            if (const auto e = KeepBackup(path, path + QStringLiteral(".bak"))) {
                Startup().ShowMessage(
                    QStringLiteral("Couldn't remove previous version - please close ALL copies of snooker and try the "
                                   "update again.") + crlf +
                        QStringLiteral("You *may* need to run the program 'as administrator' when updating (right "
                                       "click, the shortcut and choose 'Run as Administrator') .") + crlf +
                        QStringLiteral("The actual error was:") + *e,
                    QString());
                WriteLog(QStringLiteral("Kill file problem ") + path + QLatin1Char(' ') + *e);
                return;
            }
        }
        step = QStringLiteral("5.1");
        const QString about = QStringLiteral("About to copy ") + folder + QStringLiteral("NewVersion.exe to ") + path;
        Startup().ShowMessage(about, QString());
        WriteLog(about);
        step = QStringLiteral("5.2");
        PauseASecond();
        step = QStringLiteral("5.3");
        CopyOver(folder + QStringLiteral("NewVersion.exe"), path);
    } catch (...) {
        // The caller gets no result from a failed step; the box and the log line are the only
        // signs of it.
        const ProgramError e = AsProgramError(std::current_exception());
        Startup().ShowMessage(
            QStringLiteral("Error whilst trying to overwrite the previous version. -  please close all copies of "
                           "snooker and try the update again.") + crlf +
                QStringLiteral("You *may* need to run the program 'as administrator' when updating. (right click, "
                               "the shortcut and choose 'Run as Administrator')") + crlf +
                QStringLiteral("The actual error was:") + e.Description(),
            QString());
        WriteLog(e.Description() + QStringLiteral(" at ") + step);
    }
}

namespace {
ProgramUpdater g_builtInUpdater;
ProgramUpdater* g_updater = &g_builtInUpdater;
}  // namespace

ProgramUpdater& Updater() { return *g_updater; }

// g_updater is never null, so Updater() can dereference it unchecked. Only the pointer is stored:
// an installed updater must live until another one, or nullptr, is installed.
void InstallUpdater(ProgramUpdater* updater) { g_updater = updater ? updater : &g_builtInUpdater; }
