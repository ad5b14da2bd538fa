// A table's set file as loading the table reads it.
#include "platform/system/program_error.h"
#include "scene/cls_scene.h"
#include "support/fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString file = FuzzingWorld().folders.WriteProgramFile(QStringLiteral("tables/t.set"), InputBytes(data, size));
    clsscene scene;
    try {
        scene.ReadSetFile(file);
    } catch (const ProgramError&) {
        // Loading a table reports it.
    }
    return 0;
}
