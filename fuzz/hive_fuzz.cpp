// hive.dat read into the settings store as start-up's OpenHive reads it (its
// handler keeps a store that cannot be read aside and starts afresh).
#include "foundation/hive.h"
#include "platform/system/program_error.h"
#include "support/fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzWorld& w = FuzzingWorld();
    w.folders.WriteDataFile(QStringLiteral("hive.dat"), InputBytes(data, size));
    w.ctx.hive.Clear();
    try {
        Hive().Load();
    } catch (const ProgramError&) {
        // OpenHive's handler.
    }
    return 0;
}
