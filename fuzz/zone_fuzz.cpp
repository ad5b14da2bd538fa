// A table's stored zone file as loading the table reads it: a damaged one is
// logged and the tree built again.
#include "physics/collision/zone_file.h"
#include "support/fuzz_table.h"
#include "support/fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzWorld& w = FuzzingWorld();
    const QString tables = w.folders.programFolder + QStringLiteral("tables\\");
    static const bool sceneWritten =
        !w.folders.WriteProgramFile(QStringLiteral("tables/") + kFuzzTableFile, QByteArray(64, 'x')).isEmpty();
    (void)sceneWritten;
    w.folders.WriteProgramFile(QStringLiteral("tables/t.data"), InputBytes(data, size));
    ReadStoredZones(tables, kFuzzTableFile, FuzzTable());
    return 0;
}
