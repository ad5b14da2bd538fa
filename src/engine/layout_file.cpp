#include "engine/layout_file.h"

#include <QFile>

#include "foundation/foundation_state.h"
#include "foundation/log.h"
#include "platform/system/file_paths.h"
#include "platform/system/program_error.h"

namespace {

bool ReadWhole(const QString& path, QByteArray& bytes) {
    if (!platform::PathExists(path)) return false;
    QFile f(platform::FindFile(path));
    if (!f.open(QIODevice::ReadOnly)) RaiseError(QStringLiteral("Path/File access error"), 75);
    bytes = f.readAll();
    return true;
}

}  // namespace

QString LayoutFileName(int16_t n) {
    return QStringLiteral("layout") + QString::number(n) + QStringLiteral(".dat");
}

bool ReadLayoutFile(int16_t n, QByteArray& bytes) {
    const QString name = LayoutFileName(n);
    return ReadWhole(Shared().temppath + name, bytes) ||
           ReadWhole(Shared().ProgramFolder + name, bytes);
}

void WriteLayoutFile(int16_t n, const QByteArray& bytes) {
    // ReadWrite opens at the start and does not shorten the file.
    // A data folder that cannot be written (read-only, full) costs the
    // stored layout, not the views: said once a run.
    QFile f(platform::FindFile(Shared().temppath + LayoutFileName(n)));
    if (!f.open(QIODevice::ReadWrite) || f.write(bytes) != bytes.size() || !f.flush())
        ReportWriteFailure(QStringLiteral("Saving the view layout"), f.fileName(), f.errorString());
}
