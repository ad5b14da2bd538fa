/*
 * Hands out the current replay state, with a built-in one as fallback.
 */
#include "context/replay_state.h"

namespace {

ReplayState builtIn;
ReplayState* installed = &builtIn;

}  // namespace

ReplayState& Replay() { return *installed; }
void InstallReplay(ReplayState* state) { installed = state ? state : &builtIn; }
