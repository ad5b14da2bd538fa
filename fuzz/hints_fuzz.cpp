// The program folder's hints.txt as the start screen reads it, then stepped
// through forwards and backwards from a stored hint number.
#include "foundation/hive.h"
#include "shell/hints.h"
#include "support/fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzWorld& w = FuzzingWorld();
    w.folders.WriteProgramFile(QStringLiteral("hints.txt"), InputBytes(data, size));
    static HintState hints;
    InstallHints(&hints);
    LoadHints();
    // The stored hint number starts afresh for every input.
    w.ctx.hive.Clear();
    nexthint();
    PreviousHint();
    PreviousHint();
    return 0;
}
