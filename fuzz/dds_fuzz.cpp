// A compressed texture from the texture cache, as the texture pool reads it.
#include "platform/gfx/dds_file.h"
#include "platform/system/program_error.h"
#include "support/fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString file = World().folders.WriteDataFile(QStringLiteral("cache/t.dds"), InputBytes(data, size));
    try {
        platform::LoadDdsFile(file);
    } catch (const ProgramError&) {
        // The texture pool makes the texture afresh from its picture.
    }
    return 0;
}
