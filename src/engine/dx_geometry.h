#pragma once
// The small geometric operations the drawing code and the editor tools use.
#include <array>

#include "foundation/vector_math.h"

// a + (b - a) t.
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// Texture coordinates of a pixel rectangle of a 255-texel-wide picture (the
// divisor is 255 whatever the texture's size), in the order of
// DrawTexturedRect2D's corners: without flip (R, B), (L, B), (R, T), (L, T),
// which draws the picture turned half a turn; with flip the reverse order,
// which draws it upright.
std::array<Vec2, 4> RectUVs(float x, float y, float w, float h, bool flip);

// The segment from s's start to the point at fraction t along it.
Segment SegmentPoint(const Segment& s, float t);

// Whether p, lying in the triangle's plane, is inside the triangle a, b, c or
// on its edge.
bool PointInTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& p);

// The angle whose cosine is x, 0 to pi. Throws ProgramError 5 when |x| > 1.
double ArcCos(double x);

// The angle from unit vector a to unit vector b, radians: the angle between
// them, or its complement to a full turn when the normal of a and b is not
// at right angles to reference.
float AngleBetween(const Vec3& a, const Vec3& b, const Vec3& reference);
