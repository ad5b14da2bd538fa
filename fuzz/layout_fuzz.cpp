// A stored view layout (layout<n>.dat in the data folder) as the game reads it
// when it builds its views: a damaged one is refused with the plain message
// or reported, and never crashes the view set.
#include "support/fuzz_views.h"
#include "support/fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzWorld& w = FuzzingWorld();
    static FuzzViews views;
    w.folders.WriteDataFile(QStringLiteral("layout1.dat"), InputBytes(data, size));
    views.Load();
    return 0;
}
