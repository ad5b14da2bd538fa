// The program's command line as the main window's construction reads it:
// the arguments (the input split at NUL bytes, each in the system's 8-bit
// encoding as the toolkit decodes argv), the switches, the program folder
// they choose and the files found in it.
#include <QStringList>

#include "foundation/log.h"
#include "platform/system/file_paths.h"
#include "shell/command_line.h"
#include "support/fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzWorld& w = FuzzingWorld();
    QStringList args;
    for (const QByteArray& a : InputBytes(data, size).split('\0')) args << QString::fromLocal8Bit(a);
    ReportError(QStringLiteral("Command:") + JoinedCommandLine(args), false);
    const CommandSwitches switches = ReadCommandSwitches(args);
    const QString folder = ProgramFolderFor(switches, w.folders.programFolder);
    platform::FindFile(folder + QStringLiteral("materials.dat"));
    if (switches.Update) platform::FindFile(folder + switches.UpdateFile);
    return 0;
}
