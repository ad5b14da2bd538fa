#include "input/compose_keys.h"

namespace {

ComposeKeys g_none;
ComposeKeys* g_current = &g_none;

}  // namespace

ComposeKeys& ComposeHost() { return *g_current; }

void InstallComposeKeys(ComposeKeys* keys) { g_current = keys ? keys : &g_none; }
