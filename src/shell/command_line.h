#pragma once
// The switches the main window reads from its command line. The command
// line is the program's arguments joined by blanks.
#include <QString>
#include <QStringList>
#include <cstdint>

struct CommandSwitches {
    bool WithReflections = false;    // "/WR", any case, anywhere
    int16_t BallTextureSize = 256;   // 512 with "/LBT", any case, anywhere
    bool ProgramFolderGiven = false;  // "/p=", lower-case p only
    // The text after "/p=" up to and including its last separator ("\" or
    // "/", turned into "/"); empty when it has none. The text ends with the
    // argument that holds the switch.
    QString ProgramFolder;
    bool Update = false;  // "/r " (lower-case r and one blank)
    QString UpdateFile;   // everything after "/r "
};

QString JoinedCommandLine(const QStringList& args);
CommandSwitches ReadCommandSwitches(const QStringList& args);

// The program folder: the one "/p=" names, else programDir's "data"
// folder (where the build puts the program's data). Ends in "/" unless
// "/p=" gave an empty one.
QString ProgramFolderFor(const CommandSwitches& switches, const QString& programDir);

// Finishing an update: the downloaded file replaces the program file, and
// the program at that path is started. Tests install their own.
class ProgramUpdater {
public:
    virtual ~ProgramUpdater() = default;
    // Replaces the program file at path with "NewVersion.exe" of the same
    // folder: the old file is kept as path & ".bak", the new one is written
    // beside path and renamed over it only when whole and executable, so a
    // failure leaves the old program in place. Failures are told in boxes.
    virtual void ReplaceProgramFile(const QString& path);
    // Starts the program as a process of its own, with arguments; its
    // process id, 0 when it could not be started.
    virtual qint64 StartProgram(const QString& path, const QStringList& arguments = {});
};

ProgramUpdater& Updater();
// nullptr restores the built-in one. The caller keeps ownership.
void InstallUpdater(ProgramUpdater* updater);
