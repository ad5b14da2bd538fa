#include "input/strike_calls.h"

#include "input/strike.h"

void StrikeCalls::Shoot() { ::Shoot(); }

namespace {

StrikeCalls g_direct;
StrikeCalls* g_calls = &g_direct;

}  // namespace

StrikeCalls& StrikeCall() { return *g_calls; }

void InstallStrikeCalls(StrikeCalls* calls) { g_calls = calls ? calls : &g_direct; }
