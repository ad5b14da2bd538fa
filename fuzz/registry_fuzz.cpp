// The older version's per-user settings (registry.ini) as the first run
// imports them: each value the first-run settings ask for, unscrambled and
// checked (a value that fails its check is announced and replaced).
#include "foundation/hive.h"
#include "platform/system/old_registry.h"
#include "support/fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzWorld& w = FuzzingWorld();
    const QString file = w.folders.WriteDataFile(QStringLiteral("registry.ini"), InputBytes(data, size));
    platform::UseOldRegistryFile(file);
    const QString app = QStringLiteral("Feltmark");
    for (const char* key : {"MyTown", "MyComments", "MyPreferredGame", "MyName", "MyEmail"})
        GetCheckedSetting(app, QStringLiteral("AboutMe"), QString::fromLatin1(key), QString());
    GetCheckedSetting(app, QStringLiteral("Scores"), QStringLiteral("Highestbreak"), QStringLiteral("0"));
    return 0;
}
