#pragma once
// What happens to the balls between and after the sub-steps of a tick.
#include <cstdint>

#include "physics/ball_record.h"
#include "physics/physics_world.h"

// Pushes overlapping balls on the table apart, pass after pass, until a pass
// corrects nothing or more than 50 corrections were made; a ball pushed
// below the bed is put back on it, and none is pushed into the table (a ball
// against a face or an edge moves only as far as it is free to).
void CheckOverlap(PhysicsWorld& world);
// Pots the ball when it has fallen deep enough near a pocket (the referee's
// PotBall); returns the first non-zero shot outcome, else 0.
int32_t CheckPockets(PhysicsWorld& world, int16_t ball);
// A ball that has fallen far below the table leaves it: a foul.
void CheckDropped(PhysicsWorld& world, int16_t ball);
// A ball come to rest anywhere but on the bed or in a pocket (held on a
// rail's top, it stopped before it rolled off the top's edge) has left the
// table too, with the same foul as one that fell.
void CheckRestingOffBed(PhysicsWorld& world, int16_t ball);
// Stops a ball that has become slow enough: one held up when it no longer
// moves across its floor (and, in the accurate model, no longer spins); one
// held by nothing when it hardly rises or falls within a hop of a floor,
// where it is put on that floor, unless it lies in a pocket or over a
// pocket's mouth (within its capture radius). A ball with no floor near
// under it goes on falling.
void CheckStopped(PhysicsWorld& world, BallRecord& ball);
