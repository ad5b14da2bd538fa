/*
 * Computes texture corners, points on segments, triangle tests and angles from its arguments
 * alone, with AngleBetween relying on ArcCos for the angle itself.
 */
#include "engine/dx_geometry.h"

#include <cmath>

#include "foundation/det_math.h"
#include "platform/system/program_error.h"

namespace {

constexpr float kFullTurnF = 6.2831853568f;
constexpr float kHalfTurnF = 3.1415927f;

float Sign(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }

}  // namespace

std::array<Vec2, 4> RectUVs(float x, float y, float w, float h, bool flip) {
    const float l = x / 255, t = y / 255, r = (x + w) / 255, b = (y + h) / 255;
    if (flip) return {{{l, t}, {r, t}, {l, b}, {r, b}}};
    return {{{r, b}, {l, b}, {r, t}, {l, t}}};
}

Segment SegmentPoint(const Segment& s, float t) { return {s.start, Vec3Lerp(s.start, s.end, t)}; }

bool PointInTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& p) {
    const Vec3 e1 = Vec3Normalize(Vec3Sub(b, a));
    const Vec3 e2 = Vec3Normalize(Vec3Sub(c, b));
    const Vec3 e3 = Vec3Normalize(Vec3Sub(a, c));
    const Vec3 n = Vec3Normalize(Vec3Cross(e1, e2));
    // The side of each edge that p lies on, seen along the normal.
    auto side = [&](const Vec3& corner, const Vec3& edge) {
        // For a point inside, all three edges give -1, whichever way the corners wind, because n
        // is built from the same edges.
        return Sign(Vec3Dot(Vec3Normalize(Vec3Cross(Vec3Normalize(Vec3Sub(p, corner)), edge)), n));
    };
    const float s1 = side(a, e1);
    if (s1 == 0) return true;
    const float s2 = side(b, e2);
    if (s2 == 0) return true;
    if (s2 != s1) return false;
    const float s3 = side(c, e3);
    return s3 == 0 || s3 == s2;
}

// Built from the arc tangent: for x = 0.5 the quotient is -0.577, its arc tangent -pi/6, and
// adding pi/2 gives pi/3.
double ArcCos(double x) {
    if (x == 1) return 0;
    if (x > 1 || x < -1) RaiseError(QStringLiteral("Invalid procedure call or argument"), 5);
    // At -1 the quotient is infinite and its arc tangent a quarter turn.
    return det::atan(-x / std::sqrt(1 - x * x)) + 2 * det::atan(1);
}

float AngleBetween(const Vec3& a, const Vec3& b, const Vec3& reference) {
    const float d = Vec3Dot(a, b);
    // Rounding can push the dot product of two unit vectors slightly past 1 or -1, where ArcCos
    // would throw, so both ends are settled first.
    if (d >= 1) return 0;
    if (d <= -1) return kHalfTurnF;
    const float theta = static_cast<float>(ArcCos(d));
    const Vec3 n = Vec3Normalize(Vec3Cross(a, b));
    return Vec3Dot(n, reference) != 0 ? kFullTurnF - theta : theta;
}
