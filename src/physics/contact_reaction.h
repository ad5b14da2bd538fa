#pragma once
// Resolving the contacts that the event search recorded for the current
// sub-step: the cue striking the struck ball (or touching it again, a
// miscue), balls meeting, a ball dropping into a pocket, a ball bouncing off
// a table surface. The reaction changes velocities and spins, keeps the
// cushion counters and flags the referee reads, plays the table sounds and
// calls the referee's first-contact rule. With the simple model the spin is
// only the chalk-spot offset, applied once at the first ball or cushion
// contact after the strike.
#include <cstdint>

#include "physics/physics_world.h"
#include "platform/gfx/d3dx_types.h"

// Reacts every ball whose EventTime is the sub-step's EarliestFraction, in
// index order; a foul by the first-contact rule or a potted white (outcomes
// 5 and 6) queues the referee's foul call once. Returns the number of balls
// reacted.
int Processcontacts(PhysicsWorld& world);
// The same, for the caller that knows no ball after lastWithEvent has one.
int Processcontacts(PhysicsWorld& world, int lastWithEvent);
// The reaction of ball to its first recorded contact. Returns 5 when the
// cue struck a ball other than the white, the referee's first-contact
// outcome for a ball-ball reaction, else 0. Errors reach the caller.
int32_t React(PhysicsWorld& world, int16_t ball);
// The velocity that ball a hands to ball b when they meet.
Vec3 ContactImpulse(PhysicsWorld& world, int16_t a, int16_t b);
