/*
 * Stores a table's built zone tree on disk and reads it back, trying two places in a fixed order:
 * beside the table, then the data folder. Reading and writing build their paths with the same two
 * name functions, so a copy is found only while the scene file still has the size and time it was
 * written under. ReadZoneFile throws on a bad file; ReadStoredZones catches the ProgramError, logs
 * it and goes on to the next place.
 */
#include "physics/collision/zone_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "foundation/foundation_state.h"
#include "foundation/log.h"
#include "foundation/records.h"
#include "foundation/strip_extension.h"
#include "platform/system/file_paths.h"
#include "platform/system/program_error.h"

namespace {

// The data folder's home for zone files of tables whose folder is read-only.
QString CopyFolder() { return platform::FindFile(Shared().temppath + QStringLiteral("zones/")); }

// Every copy of the table with this base name, whatever its size and time.
QRegularExpression CopyPattern(const QString& base) {
    // The escape makes dots and brackets in a table's name match literally. Just two digit groups
    // may follow the base: for base club, club-2048-1700.data matches but club-old-2048-1700.data
    // does not.
    return QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(base) +
                                  QStringLiteral("-\\d+-\\d+\\.data$"),
                              QRegularExpression::CaseInsensitiveOption);
}

void RemoveCopies(const QString& base) {
    QDir folder(CopyFolder());
    if (!folder.exists()) return;
    const QRegularExpression pattern = CopyPattern(base);
    for (const QString& name : folder.entryList(QDir::Files)) {
        if (pattern.match(name).hasMatch()) folder.remove(name);
    }
}

// Writes bytes as the whole file under a temporary name that replaces the
// file only once complete; false when that could not be done.
bool WriteWhole(const QString& file, const QByteArray& bytes) { return !platform::WriteWholeFile(file, bytes); }

}  // namespace

QString ZoneFileName(const QString& path, const QString& fn) {
    return platform::PathInFolder(path, StripExtension(fn) + QStringLiteral(".data"));
}

QString ZoneCopyName(const QString& path, const QString& fn) {
    const QFileInfo scene(platform::PathInFolder(path, fn));
    const QString name =
        StripExtension(fn) + QLatin1Char('-') + QString::number(scene.size()) + QLatin1Char('-') +
        QString::number(scene.lastModified().toMSecsSinceEpoch()) + QStringLiteral(".data");
    return platform::PathInFolder(CopyFolder(), name);
}

std::unique_ptr<ClsZone> ReadZoneFile(const QString& file, const TableState& table) {
    const QString onDisk = platform::FindFile(file);
    if (!QFileInfo(onDisk).isFile()) RaiseError(QStringLiteral("File not found"), 53);
    QFile in(onDisk);
    if (!in.open(QIODevice::ReadOnly)) RaiseError(QStringLiteral("Path/File access error"), 75);
    RecordReader ff(in.readAll());
    auto zone = std::make_unique<ClsZone>();
    zone->Load(ff, table);
    if (!ff.AtEnd()) RaiseError(QStringLiteral("Invalid file format"), 321);
    return zone;
}

std::unique_ptr<ClsZone> ReadStoredZones(const QString& path, const QString& fn,
                                         const TableState& table) {
    // Both names are worked out before the loop starts, so the scene file's size and time are
    // looked up even when the first file serves.
    for (const QString& file : {ZoneFileName(path, fn), ZoneCopyName(path, fn)}) {
        if (!QFileInfo::exists(file)) continue;
        try {
            return ReadZoneFile(file, table);
        } catch (const ProgramError& e) {
            ReportError(QStringLiteral("Damaged zone file ") + file + QStringLiteral(": ") +
                            e.Description(),
                        false);
        }
    }
    return nullptr;
}

QString WriteStoredZones(const QString& path, const QString& fn, const ClsZone& zone) {
    RecordWriter ff;
    zone.save(ff);
    const QString beside = ZoneFileName(path, fn);
    if (WriteWhole(beside, ff.Data())) return beside;

    const QString copy = ZoneCopyName(path, fn);
    // The result goes unchecked because a folder that could not be made shows up as a failed write
    // below.
    QDir().mkpath(CopyFolder());
    // A changed scene gives a new name, which would not overwrite the old copy, so old ones would
    // pile up. This must come before the write: the new copy matches the pattern too and would be
    // deleted.
    RemoveCopies(StripExtension(fn));
    if (WriteWhole(copy, ff.Data())) return copy;
    RaiseError(QStringLiteral("Path/File access error"), 75);
}

void RemoveZoneFiles(const QString& path, const QString& fn) {
    // A file that is not there is no error, so the result is ignored.
    QFile::remove(ZoneFileName(path, fn));
    RemoveCopies(StripExtension(fn));
}
