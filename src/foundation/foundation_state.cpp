/*
 * Keeps the state behind Shared(): the installed one, or the built-in when none is.
 */
#include "foundation/foundation_state.h"

namespace {
FoundationState g_builtin;
FoundationState* g_state = &g_builtin;
}  // namespace

FoundationState& Shared() { return *g_state; }
void InstallFoundationState(FoundationState* state) { g_state = state ? state : &g_builtin; }
