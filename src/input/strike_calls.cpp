/*
 * Passes the strike and the timer's pass through a replaceable object, which falls back to the
 * direct calls when null is installed.
 */
#include "input/strike_calls.h"

#include "input/strike.h"
#include "online/link/datagram_sending.h"
#include "online/link/link_dispatch.h"

void StrikeCalls::Shoot() { ::Shoot(); }

void StrikeCalls::CQTimer_Timer() { ::CQTimer_Timer(); }

namespace {

StrikeCalls g_direct;
StrikeCalls* g_calls = &g_direct;

}  // namespace

StrikeCalls& StrikeCall() { return *g_calls; }

void InstallStrikeCalls(StrikeCalls* calls) { g_calls = calls ? calls : &g_direct; }
