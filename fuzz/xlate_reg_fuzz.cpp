// The program folder's xlate.reg as setting up the translation component
// reads it: pointed at the program folder and written back, then handed to
// the component's installer (none is installed, as on a system without one).
#include "foundation/hive.h"
#include "foundation/translator_setup.h"
#include "support/fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzWorld& w = FuzzingWorld();
    w.folders.WriteProgramFile(QStringLiteral("xlate.reg"), InputBytes(data, size));
    // A fresh attempt each time: no attempts counted, not yet installed.
    w.ctx.hive.Clear();
    RegXlate();
    return 0;
}
