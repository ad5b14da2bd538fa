#pragma once
// The program's vector, plane and segment operations: single-precision, row
// vectors, world z up. Every operation takes its arguments unchanged and
// returns a new value, except the text encoders (which cut the caller's
// vector to the grid the text carries) and the out-parameters named below.
// The small ones are inline: the ball simulation, the collision search and
// the drawing call them in their innermost loops. They use only + - * / and
// sqrt, so two machines get the same bits.
#include <QString>

#include "platform/gfx/d3dx_math.h"

// A segment, a ray from start towards end, or the unbounded line through
// both points, as each operation says.
struct Segment {
    Vec3 start;
    Vec3 end;
};

// ------------------------------------------------------------------- 3D

inline Vec3 MakeVec3(float x, float y, float z) { return {x, y, z}; }
inline Vec3 Vec3Add(const Vec3& a, const Vec3& b) {
    Vec3 r;
    return *D3DXVec3Add(r, a, b);
}
inline Vec3 Vec3Sub(const Vec3& a, const Vec3& b) {
    Vec3 r;
    return *D3DXVec3Subtract(r, a, b);
}
inline Vec3 Vec3Scale(const Vec3& v, float s) {
    Vec3 r;
    return *D3DXVec3Scale(r, v, s);
}
inline float Vec3Dot(const Vec3& a, const Vec3& b) { return D3DXVec3Dot(a, b); }
inline Vec3 Vec3Cross(const Vec3& a, const Vec3& b) {
    Vec3 r;
    return *D3DXVec3Cross(r, a, b);
}
inline float Vec3Length(const Vec3& v) { return D3DXVec3Length(v); }
inline float Vec3LengthSq(const Vec3& v) { return D3DXVec3LengthSq(v); }
inline float Vec3Dist(const Vec3& p, const Vec3& q) { return Vec3Length(Vec3Sub(p, q)); }
inline float Vec3DistSq(const Vec3& p, const Vec3& q) { return Vec3LengthSq(Vec3Sub(p, q)); }
// v / |v|; the zero vector stays zero.
inline Vec3 Vec3Normalize(const Vec3& v) {
    Vec3 r;
    return *D3DXVec3Normalize(r, v);
}
// a + (b - a) t; t is not clamped.
inline Vec3 Vec3Lerp(const Vec3& a, const Vec3& b, float t) {
    Vec3 r;
    return *D3DXVec3Lerp(r, a, b, t);
}
// (x, y, z, 1) * m, divided by its w: the point transformed.
inline Vec3 Vec3Transform(const Vec3& v, const Matrix& m) {
    Vec3 r;
    return *D3DXVec3TransformCoord(r, v, m);
}
// x, y and z each exactly equal, no tolerance (two names, one meaning).
inline bool Vec3Equal(const Vec3& a, const Vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool Vec3IsEqual(const Vec3& a, const Vec3& b) { return Vec3Equal(a, b); }

inline Segment MakeSegment(const Vec3& start, const Vec3& end) { return {start, end}; }

// The foot of the perpendicular from point onto the segment's unbounded line.
Vec3 ClosestPointOnLine(const Segment& segment, const Vec3& point);
// The distance from point to the segment's unbounded line; the foot goes to closest.
float DistToLine(const Vec3& point, const Segment& segment, Vec3& closest);
// The segment lengthened by d at each end (shortened when d is negative).
Segment ShortenSegment(const Segment& s, float d);
// True when the point's projection onto the line falls between the two ends
// or exactly on one of them; false when both ends lie on the same side of it.
bool ProjectsWithinSegment(const Vec3& point, const Segment& segment);
// The point of line 1 nearest to line 2 (lines unbounded, nothing clamped).
// parallel is set when a c - b^2 < 0.0001 (absolute, not scaled by the
// lengths); the result is then segment1.start.
Vec3 ClosestPointBetweenLines(const Segment& segment1, const Segment& segment2, bool& parallel);
// point - n (a x + b y + c z + d), n = (a, b, c).
Vec3 ProjectOntoPlane(const Vec3& point, const Plane& plane);
// Where the segment's unbounded line meets the plane; (0, 0, 0) when parallel.
Vec3 SegmentPlaneIntersect(const Segment& segment, const Plane& plane);
// The normal unchanged; reports "Plane normal not" when its squared length
// is below 0.99.
Vec3 CheckPlaneNormal(const Vec3& normal);
// Whether the ray from ray.start towards ray.end meets the sphere; hit gets
// the point where its line enters the sphere (behind ray.start when the ray
// starts inside). Degenerate rays and arithmetic faults are reported and
// give false.
bool SphereProbe(const Vec3& centre, float radius, const Segment& ray, Vec3& hit);

// The text form that carries positions and shot vectors inside game
// commands: three whole numbers joined by "|", each the value times
// 1 000 000 rounded towards minus infinity (z gets +1 first). The caller's
// vector is cut to exactly what the receiver decodes from the text.
QString Vec3ToText(Vec3& v);
// Reads that form. Unless there are exactly three parts: a beep and (0, 0, 0).
Vec3 Vec3FromText(const QString& text);

// ------------------------------------------------------------------- 2D

inline Vec2 MakeVec2(float x, float y) { return {x, y}; }
inline Vec2 Vec2Add(const Vec2& p, const Vec2& q) {
    Vec2 r;
    return *D3DXVec2Add(r, p, q);
}
inline Vec2 Vec2Sub(const Vec2& p, const Vec2& q) {
    Vec2 r;
    return *D3DXVec2Subtract(r, p, q);
}
inline Vec2 Vec2Scale(const Vec2& v, float s) {
    Vec2 r;
    return *D3DXVec2Scale(r, v, s);
}
inline float Vec2Dot(const Vec2& a, const Vec2& b) { return D3DXVec2Dot(a, b); }
// v / |v|; the zero vector stays zero.
inline Vec2 Vec2Normalize(const Vec2& v) {
    Vec2 r;
    return *D3DXVec2Normalize(r, v);
}
inline float Vec2Length(const Vec2& v) { return D3DXVec2Length(v); }
inline float Vec2LengthSq(const Vec2& v) { return D3DXVec2LengthSq(v); }
inline float Vec2Dist(const Vec2& p, const Vec2& q) { return Vec2Length(Vec2Sub(p, q)); }
inline float Vec2DistSq(const Vec2& p, const Vec2& q) { return Vec2LengthSq(Vec2Sub(p, q)); }
// a.x b.y - a.y b.x: the z of a x b for vectors lying in the xy plane.
inline float Vec2Cross(const Vec3& a, const Vec3& b) { return a.x * b.y - a.y * b.x; }

// As Vec3ToText with the factor 10 000 000, two parts, no +1.
QString Vec2ToText(Vec2& v);
// Unless there are exactly two parts: a beep and (0, 0).
Vec2 Vec2FromText(const QString& text);
