#pragma once
// Small geometric services on the balls and the table frame: whether the
// white overlaps another ball, placing the white in the D, whether a ball
// lies near a pocket, whether the cue points at the ball, and placing a
// point by offsets along two directions. They keep no state. (The distance
// of a point from a line is DistFromLine in foundation/line_geometry.h.)
#include "platform/gfx/d3dx_types.h"

#include <cstdint>

struct PhysicsWorld;
struct TableState;

// Some ball 2..NumBalls on the table has its centre closer than 2 x
// BallRadius to ball 1's.
bool CueBallOverlaps();
// Places ball 1 in the D: from one radius behind the baulk line and 0.9 of
// the D's radius to the side it steps one radius at a time across the D
// until the placement rule allows the spot, no ball overlaps it and (with
// useLineTest) the computer's line test does not reject it; 21 tries, then
// 21 more without the line test. When all of these fail, it searches the D
// point by point on a fine grid and takes the first free spot, so the white
// always ends inside the D touching nothing.
void PlaceCueBallInD(bool useLineTest);
// The ball's centre lies within 1.1 capture radii of a pocket's centre (on
// the table's plane): of the live table, or of the table given (a copy the
// computer tries a shot on).
bool BallNearPocket(int16_t ball);
bool BallNearPocket(const TableState& table, int16_t ball);
// Whether p lies within reach x CaptureRadius of a pocket's centre (x and y).
bool NearPocket(const Vec3& p, float reach);
// The cue points at the struck ball: unit(CueTip - CueButt) . AimDirection
// >= 0.75.
bool cueable(const PhysicsWorld& world);
// p + u x (a x s) + v x (b x s).
Vec3 OffsetPoint(const Vec3& p, float a, float b, const Vec3& u, const Vec3& v, float s);
