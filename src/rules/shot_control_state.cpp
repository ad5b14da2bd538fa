/*
 * Hands out the installed shot control state; nullptr selects the built-in one, copying nothing.
 */
#include "rules/shot_control_state.h"

namespace {

ShotControlState g_builtinShotControl;
ShotControlState* g_state = &g_builtinShotControl;

}  // namespace

ShotControlState& ShotControl() { return *g_state; }

void InstallShotControl(ShotControlState* state) { g_state = state ? state : &g_builtinShotControl; }
