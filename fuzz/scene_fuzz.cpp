// A scene file as loading a table reads it.
#include "scene/cls_scene.h"
#include "support/fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString file = FuzzingWorld().folders.WriteProgramFile(QStringLiteral("tables/t.scn"), InputBytes(data, size));
    clsscene scene;
    scene.Load(file);  // reports its own failures
    return 0;
}
