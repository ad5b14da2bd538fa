/*
 * Holds one process-wide view host pointer that is never null.
 */
#include "engine/view_host.h"

namespace {

ViewHost g_none;
ViewHost* g_host = &g_none;

}  // namespace

ViewHost& TheViewHost() { return *g_host; }

void InstallViewHost(ViewHost* host) { g_host = host ? host : &g_none; }
