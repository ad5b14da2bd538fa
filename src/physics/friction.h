#pragma once
// The per-tick loss of speed of a ball rolling on the bed (or on a rail's
// top), and the friction at a contact with a surface. With the simple model
// a rolling ball loses a share of its speed (the Decay setting) and a fixed
// amount (the Drag setting) each tick. With the accurate model friction at
// the contact point turns sliding into rolling by moving momentum between the
// velocity and the spin, and rolling resistance and air drag slow both.
#include <cstdint>

#include "foundation/profiler.h"
#include "foundation/settings_table.h"
#include "foundation/vector_math.h"
#include "physics/physics_world.h"
#include "platform/gfx/d3dx_types.h"

// DecayVelocity for ball b (not at rest) in the accurate model.
void DecayAccurate(PhysicsWorld& world, int16_t ball, BallRecord& b);
// The per-tick loss of ball (which rests on the bed or another floor);
// nothing for a ball at rest. The accurate model runs Friction against the
// bed (material 1), or against the face under a ball held up off the bed.
// Inline: the end of every tick asks it of each rolling ball, and the simple
// model's loss is a few sums.
inline void DecayVelocity(PhysicsWorld& world, int16_t ball) {
    ProfileScope profile(ProfileId::DecayVelocity);
    BallRecord& b = world.table.Ball(ball);
    if (b.AtRest) return;
    if (world.physics.AccuratePhysics) {
        DecayAccurate(world, ball, b);
        return;
    }
    // The tuning entries of the simple model's losses.
    constexpr int kDragEntry = 7;
    constexpr int kDecayEntry = 8;
    const SettingsTable& settings = world.Settings();
    const float decay = settings[kDecayEntry].value;
    const float drag = settings[kDragEntry].value;
    // Worked out in a local, not read back from the ball just written.
    const Vec3 slowed = Vec3Scale(b.Velocity, 0.987f + decay / 10000);
    b.Velocity = Vec3Sub(slowed, Vec3Scale(Vec3Normalize(slowed), (100 - drag) / 1000000));
}
// Friction of ball against a surface of material (an index into the
// material library) whose unit normal points to the ball.
void Friction(PhysicsWorld& world, int16_t ball, const Vec3& normal, int32_t material);
