// A ball snapshot file (Balls<n>.tmp) as taking back a shot reads it.
#include "physics/ball_snapshots.h"
#include "platform/system/program_error.h"
#include "support/fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzingWorld().folders.WriteDataFile(QStringLiteral("Balls1.tmp"), InputBytes(data, size));
    try {
        LoadBallsFromFile(1);
    } catch (const ProgramError&) {
        // The caller's handler reports it.
    }
    return 0;
}
