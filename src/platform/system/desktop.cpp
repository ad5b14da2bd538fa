/*
 * Hands desktop requests to Qt and reads a number from an identity file, with the beep count as
 * the only state.
 */
#include "platform/system/desktop.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QUrl>

#include "platform/system/file_paths.h"

namespace platform {

bool ShellOpen(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(FindFile(path)));
}

namespace {
int g_beeps = 0;
}

void Beep() {
    ++g_beeps;
    // Without a QApplication the cast gives null, and the beep is counted but makes no sound.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
}

int BeepCount() { return g_beeps; }

uint32_t MachineNumber(const QString& machineIdFile) {
    QFile f(machineIdFile);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray head = f.read(8);
    bool ok = false;
    // The text is read as hexadecimal, so "0000001f" gives 31.
    const uint32_t n = head.toUInt(&ok, 16);
    return ok ? n : 0;
}

}  // namespace platform
