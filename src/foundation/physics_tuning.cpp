/*
 * Holds the installed PhysicsTuning pointer and neither owns nor deletes it.
 */
#include "foundation/physics_tuning.h"

namespace {
PhysicsTuning* g_physics = nullptr;
}  // namespace

PhysicsTuning* TunedPhysics() { return g_physics; }
void SetTunedPhysics(PhysicsTuning* physics) { g_physics = physics; }
