#pragma once
// Operations on all the balls in use (1..NumBalls) of a world's table; the
// forms without one act on the live world.
struct PhysicsWorld;
struct TableState;

// Stops every ball (spin, velocity and spin offset zero, at rest). A ball
// whose centre is higher than BallRadius + 0.01 (on a rail, in the air)
// comes off: the white and balls of Value above 1 are marked for
// respotting, any other ball leaves the table.
void StopAllBalls(PhysicsWorld& world);
// True when some ball is not at rest, whether on the table or not.
bool BallsMoving(const TableState& table);
// True unless some ball on the table has a non-zero x or y velocity.
bool AllBallsStopped();
// Clears every ball's CushionTouched; done before every real or trial shot.
void ClearBallShotFlags(TableState& table);
// Multiplies every ball's Velocity and Spin and the cue's velocity by f
// (slow motion changes the ticks per second).
void Speedballs(float f);
