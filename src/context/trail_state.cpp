/*
 * Hands out the installed set of ball trails, or the built-in set after a null install.
 */
#include "context/trail_state.h"

namespace {

TrailState builtInTrail;
TrailState* installedTrail = &builtInTrail;

}  // namespace

TrailState& Trails() { return *installedTrail; }
void InstallTrails(TrailState* trails) { installedTrail = trails ? trails : &builtInTrail; }
