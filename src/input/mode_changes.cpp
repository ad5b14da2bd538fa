/*
 * Routes mode changes through one replaceable object, whose base version forwards to the global
 * Setmode and PopMode after narrowing the numbers to int16_t.
 */
#include "input/mode_changes.h"

#include "rules/modes.h"

void ModeChanges::Setmode(int32_t newMode, int32_t detail, bool force) {
    ::Setmode(newMode, static_cast<int16_t>(detail), force);
}

void ModeChanges::PopMode(int32_t fallback) { ::PopMode(static_cast<int16_t>(fallback)); }

namespace {

ModeChanges g_direct;
ModeChanges* g_changes = &g_direct;

}  // namespace

ModeChanges& ModeChange() { return *g_changes; }

void InstallModeChanges(ModeChanges* changes) { g_changes = changes ? changes : &g_direct; }
