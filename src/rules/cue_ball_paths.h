#pragma once
// Straight paths of the cue ball: the point beside a ball at which a line of
// sight passes its edge, and whether any ball stands in the way of a path.
#include <cstdint>

#include "platform/gfx/d3dx_types.h"

struct PhysicsWorld;

// The point at distance beside to, at right angles to the horizontal line
// from from to to: a positive distance to the right of that line seen from
// above, a negative one to the left.
Vec3 SideOffsetPoint(const Vec3& from, const Vec3& to, float distance);

// True when no ball first..last (last 0: NumBalls) other than excluded (and,
// with skipBallsOn, other than balls that are on) blocks the straight path of
// startBall (0: the ball to be struck, SelectedCueBall, whose 0 becomes 1)
// to point. shift moves
// the path's end by shift ball radii along the path (-1: one radius short).
// A ball blocks when its centre lies strictly inside the sphere on the
// path's ends and nearer than two radii to the path's line.
bool PathIsClear(PhysicsWorld& world, const Vec3& point, int16_t excluded, bool skipBallsOn, int16_t first,
                 int16_t last, int16_t shift, int16_t startBall = 0);
