// A saved game state (ar.dat and the others), which also arrives from the
// game server: the whole file is read and checked before the game changes.
#include "platform/system/program_error.h"
#include "shell/game_snapshot_file.h"
#include "support/fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World();
    try {
        ReadGameSnapshot(InputBytes(data, size));
    } catch (const ProgramError&) {
    }
    return 0;
}
