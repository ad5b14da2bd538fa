// A language file as choosing a language loads it.
#include "foundation/translation.h"
#include "support/fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzingWorld().folders.WriteProgramFile(QStringLiteral("languages/fuzz.txt"), InputBytes(data, size));
    LoadTranslations(QStringLiteral("fuzz.txt"));  // reports its own failures
    return 0;
}
