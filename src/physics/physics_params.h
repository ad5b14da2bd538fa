#pragma once
// The simulation's parameters, members of the main window that the game
// shell, the referee and the settings dialog set. The game context owns one
// and installs it; code reaches it through Physics(). Tests install their own.
#include <cstdint>

// Pi as the simulation's formulas use it, to 15 significant figures (its
// results are kept to the bit, so every formula takes this one value).
namespace physics {
inline constexpr double kPi = 3.14159265358979;
}  // namespace physics

struct PhysicsParams {
    // Simulation ticks per second of play: 40, or 400 in slow motion.
    int16_t CyclesPerSecond = 40;
    // Metres; at each game start the BallDiameter setting / 2000.
    float BallRadius = 0.03125f;
    // Kilograms.
    float BallMass = 0.25f;
    // The largest ball speed, metres per second.
    float Maxv = 6.5f;
    // Maxv / CyclesPerSecond: the farthest a ball moves in one tick.
    float Maxd = 6.5f / 40;
    // Gravity / (2 x CyclesPerSecond^2): the vertical speed change per tick;
    // set when a game starts and when the settings dialog closes.
    float gstep = 0;
    // The accurate model: spin, friction against surfaces, spin transfer.
    bool AccuratePhysics = false;
    // The ball the cue strikes (1, the white, unless shot control picks another).
    int16_t SelectedCueBall = 1;
};

// CyclesPerSecond := cycles, and the per-tick values that follow from it:
// gstep = gravity / (2 x cycles²) with gravity in m/s², Maxd = Maxv / cycles.
void SetCyclesPerSecond(PhysicsParams& p, int16_t cycles, double gravity);

// The live world's parameters (physics/physics_world.h).
PhysicsParams& Physics();
// Makes the live world's parameters the ones the settings dialog writes.
void ConnectPhysicsTuning();
