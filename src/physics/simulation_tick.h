#pragma once
// The simulation tick. One cycle advances the table by one tick (1 /
// CyclesPerSecond of play) in sub-steps: each finds the earliest event of
// the moving bodies, moves every moving ball to two per cent short of it and
// resolves the contacts recorded at that moment. After the tick every moving
// ball is tested for pots, for leaving the table, for its speed loss and for
// stopping. The whole simulation uses only + - * / and sqrt and the program's
// own transcendental functions, reads no clock into ball state and lets no
// events run, so two machines get the same result to the bit.
#include <cstdint>

#include "physics/event_search.h"
#include "physics/physics_world.h"

// One tick of world. Returns the
// first non-zero shot outcome of a pot at the end of the tick, else 0. A
// paused game stops the tick after the current sub-step; the next cycle goes
// on from there. A guide's run (RunEnd::AtFirstContact) ends the tick at the
// struck ball's first ball, cushion or edge, unresolved. Traps and reports
// its errors.
int32_t cycle(PhysicsWorld& world, RunEnd end = RunEnd::AtRest);
// One sub-step over the fraction remaining of the tick. Returns the part of
// it that was used (EarliestFraction), 0 when a guide stops or on a fault.
// Traps and reports its errors.
float MOVEBALLS(PhysicsWorld& world, float remaining, RunEnd end = RunEnd::AtRest);
// Turns the markings of a pool ball by its movement over the fraction t.
void Rolling(PhysicsWorld& world, int16_t ball, float t);
// Gravity for the fraction f of a tick, on every ball slot that is neither
// at rest nor supported by the bed.
void Gravity(PhysicsWorld& world, float f);
// The same, given moving, the list of the table's balls not at rest.
void Gravity(PhysicsWorld& world, float f, const MovingBalls& moving);
