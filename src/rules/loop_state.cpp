/*
 * Keeps one replaceable pointer to the flags, with a built-in fallback.
 */
#include "rules/loop_state.h"

namespace {

LoopState g_builtIn;
LoopState* g_loop = &g_builtIn;

}  // namespace

LoopState& Loop() { return *g_loop; }
void InstallLoop(LoopState* state) { g_loop = state ? state : &g_builtIn; }
