#pragma once
// The per-tick loss of speed of a ball rolling on the bed (or on a rail's
// top), and the friction at a contact with a surface. With the simple model
// a rolling ball loses a share of its speed (the Decay setting) and a fixed
// amount (the Drag setting) each tick. With the accurate model friction at
// the contact point turns sliding into rolling by moving momentum between the
// velocity and the spin, and rolling resistance and air drag slow both.
#include <cstdint>

#include "physics/physics_world.h"
#include "platform/gfx/d3dx_types.h"

// The per-tick loss of ball (which rests on the bed or another floor);
// nothing for a ball at rest. The accurate model runs Friction against the
// bed (material 1), or against the face under a ball held up off the bed.
void DecayVelocity(PhysicsWorld& world, int16_t ball);
// Friction of ball against a surface of material (an index into the
// material library) whose unit normal points to the ball.
void Friction(PhysicsWorld& world, int16_t ball, const Vec3& normal, int32_t material);
