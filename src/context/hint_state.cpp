/*
 * Keeps the hint table pointer non-null by falling back to a built-in table.
 */
#include "context/hint_state.h"

namespace {

HintState g_builtIn;
HintState* g_hints = &g_builtIn;

}  // namespace

HintState& HintTable() { return *g_hints; }
void InstallHints(HintState* hints) { g_hints = hints ? hints : &g_builtIn; }
