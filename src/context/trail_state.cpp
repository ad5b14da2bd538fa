#include "context/trail_state.h"

namespace {

TrailState builtIn;
TrailState* installed = &builtIn;

}  // namespace

TrailState& Trails() { return *installed; }
void InstallTrails(TrailState* trails) { installed = trails ? trails : &builtIn; }
