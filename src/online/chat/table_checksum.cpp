/*
 * Reduces the named table file to a 16-bit checksum, with 0 for a refused name or a file that does
 * not open.
 */
#include "online/chat/table_checksum.h"

#include <QFile>

#include "foundation/foundation_state.h"
#include "platform/system/file_paths.h"

int16_t TableChecksum(const QString& venue) {
    const QString name = venue.trimmed().isEmpty() ? QStringLiteral("Snooker7.scn") : venue.trimmed();
    if (!platform::IsBareName(name)) return 0;
    QFile file(platform::FindFile(Shared().ProgramFolder + QStringLiteral("tables/") + name));
    if (!file.open(QIODevice::ReadOnly)) return 0;
    const QByteArray bytes = file.readAll();
    // A CRC above 32767 turns negative: 40000 becomes -25536.
    return static_cast<int16_t>(qChecksum(QByteArrayView(bytes)));
}
