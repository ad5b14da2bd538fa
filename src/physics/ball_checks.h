#pragma once
// What happens to the balls between and after the sub-steps of a tick.
#include <cstdint>

#include "physics/ball_record.h"
#include "physics/physics_world.h"

// Pushes overlapping balls on the table apart, pass after pass, until a pass
// corrects nothing or more than 50 corrections were made; a ball pushed
// below the bed is put back on it.
void CheckOverlap(PhysicsWorld& world);
// Pots the ball when it has fallen deep enough near a pocket (the referee's
// PotBall); returns the first non-zero shot outcome, else 0.
int32_t CheckPockets(PhysicsWorld& world, int16_t ball);
// A ball that has fallen far below the table leaves it: a foul.
void CheckDropped(PhysicsWorld& world, int16_t ball);
// Stops a ball that has become slow enough: on the bed when it no longer
// moves across it (and, in the accurate model, no longer spins); off the bed
// when it hardly rises or falls, unless it lies in a pocket or over a
// pocket's mouth (within its capture radius).
void CheckStopped(const PhysicsWorld& world, BallRecord& ball);

// The same on the current world.
void CheckOverlap();
int32_t CheckPockets(int16_t ball);
void CheckDropped(int16_t ball);
void CheckStopped(BallRecord& ball);
