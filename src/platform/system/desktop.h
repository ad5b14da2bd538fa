#pragma once
// Small services of the desktop: opening a folder in the file browser, the
// beep, the shift key, and the machine's stable identity number.
#include <QString>
#include <cstdint>

namespace platform {

// Opens a folder (or document) with the desktop's default program; false when
// nothing could be started.
bool ShellOpen(const QString& path);

// The system beep.
void Beep();
// How many beeps have sounded since the program started (tests read it).
int BeepCount();

// A stable 32-bit number for this machine, read from /etc/machine-id (its
// first eight hex digits); 0 when there is none.
uint32_t MachineNumber(const QString& machineIdFile = QStringLiteral("/etc/machine-id"));

}  // namespace platform
