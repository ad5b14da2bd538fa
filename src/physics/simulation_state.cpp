/*
 * Keeps a non-owning pointer to the current simulation state; installing null restores the
 * built-in one.
 */
#include "physics/simulation_state.h"

namespace {

SimulationState g_builtin;
SimulationState* g_state = &g_builtin;

}  // namespace

SimulationState& Simulation() { return *g_state; }

void InstallSimulation(SimulationState* state) { g_state = state ? state : &g_builtin; }
