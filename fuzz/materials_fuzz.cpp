// materials.dat as loading a table reads it.
#include "platform/system/program_error.h"
#include "scene/material_library.h"
#include "support/fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzWorld& w = FuzzingWorld();
    w.folders.WriteProgramFile(QStringLiteral("materials.dat"), InputBytes(data, size));
    w.ctx.materials = MaterialLibrary{};
    try {
        loadmaterials();
    } catch (const ProgramError&) {
        // Loading a table reports it.
    }
    return 0;
}
