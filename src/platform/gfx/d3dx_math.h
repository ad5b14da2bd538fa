#pragma once
// The vector, plane and matrix functions under the names the program calls
// them by. Conventions: single-precision records, row vectors (a point p
// transforms as p * M, so A * B applies A first), left-handed coordinates
// unless the name says RH, clip depth 0..1. Functions that fill a record take
// it as the first argument and return a pointer to it; the two that can fail
// (a singular matrix, a line parallel to the plane) return nullptr and leave
// it unchanged. The out record may be one of the inputs.
//
// The small vector operations are inline: the ball simulation and the
// drawing call them in their innermost loops. They use only + - * / and sqrt
// in float, so they give the same bits on every machine. The matrix
// functions that need sin, cos or tan (rotations, projections) serve the
// cameras and the drawing, never the simulation.
#include <cmath>
#include <limits>
#include <utility>

#include "platform/gfx/d3dx_types.h"

// ------------------------------------------------------------------ Vec2

inline float D3DXVec2Dot(const Vec2& a, const Vec2& b) { return a.x * b.x + a.y * b.y; }
inline float D3DXVec2LengthSq(const Vec2& v) { return v.x * v.x + v.y * v.y; }
inline float D3DXVec2Length(const Vec2& v) { return std::sqrt(D3DXVec2LengthSq(v)); }
// The z component of the cross product of (a, 0) and (b, 0).
inline float D3DXVec2CCW(const Vec2& a, const Vec2& b) { return a.x * b.y - a.y * b.x; }

inline Vec2* D3DXVec2Add(Vec2& out, const Vec2& a, const Vec2& b) {
    out = {a.x + b.x, a.y + b.y};
    return &out;
}
inline Vec2* D3DXVec2Subtract(Vec2& out, const Vec2& a, const Vec2& b) {
    out = {a.x - b.x, a.y - b.y};
    return &out;
}
inline Vec2* D3DXVec2Scale(Vec2& out, const Vec2& v, float s) {
    out = {v.x * s, v.y * s};
    return &out;
}
inline Vec2* D3DXVec2Lerp(Vec2& out, const Vec2& a, const Vec2& b, float t) {
    out = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    return &out;
}
// v / |v|; the zero vector stays zero.
inline Vec2* D3DXVec2Normalize(Vec2& out, const Vec2& v) {
    const float len = D3DXVec2Length(v);
    if (len == 0) {
        out = {0, 0};
    } else {
        out = {v.x / len, v.y / len};
    }
    return &out;
}

// ------------------------------------------------------------------ Vec3

inline float D3DXVec3Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float D3DXVec3LengthSq(const Vec3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
inline float D3DXVec3Length(const Vec3& v) { return std::sqrt(D3DXVec3LengthSq(v)); }

inline Vec3* D3DXVec3Add(Vec3& out, const Vec3& a, const Vec3& b) {
    out = {a.x + b.x, a.y + b.y, a.z + b.z};
    return &out;
}
inline Vec3* D3DXVec3Subtract(Vec3& out, const Vec3& a, const Vec3& b) {
    out = {a.x - b.x, a.y - b.y, a.z - b.z};
    return &out;
}
inline Vec3* D3DXVec3Scale(Vec3& out, const Vec3& v, float s) {
    out = {v.x * s, v.y * s, v.z * s};
    return &out;
}
inline Vec3* D3DXVec3Cross(Vec3& out, const Vec3& a, const Vec3& b) {
    out = {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    return &out;
}
// a + (b - a) t; t is not clamped.
inline Vec3* D3DXVec3Lerp(Vec3& out, const Vec3& a, const Vec3& b, float t) {
    out = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    return &out;
}
// v / |v|; the zero vector stays zero.
inline Vec3* D3DXVec3Normalize(Vec3& out, const Vec3& v) {
    const float len = D3DXVec3Length(v);
    if (len == 0) {
        out = {0, 0, 0};
    } else {
        out = {v.x / len, v.y / len, v.z / len};
    }
    return &out;
}
// Component-wise smaller / larger of two vectors.
inline Vec3* D3DXVec3Minimize(Vec3& out, const Vec3& a, const Vec3& b) {
    out = {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
    return &out;
}
inline Vec3* D3DXVec3Maximize(Vec3& out, const Vec3& a, const Vec3& b) {
    out = {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
    return &out;
}

// (x, y, z, 1) * M with x, y, z divided by the resulting w (a point).
inline Vec3* D3DXVec3TransformCoord(Vec3& out, const Vec3& v, const Matrix& m) {
    const float x = v.x * m.m11 + v.y * m.m21 + v.z * m.m31 + m.m41;
    const float y = v.x * m.m12 + v.y * m.m22 + v.z * m.m32 + m.m42;
    const float z = v.x * m.m13 + v.y * m.m23 + v.z * m.m33 + m.m43;
    const float w = v.x * m.m14 + v.y * m.m24 + v.z * m.m34 + m.m44;
    out = {x / w, y / w, z / w};
    return &out;
}
// (x, y, z, 0) * M: a direction, turned and scaled but not moved.
inline Vec3* D3DXVec3TransformNormal(Vec3& out, const Vec3& v, const Matrix& m) {
    out = {v.x * m.m11 + v.y * m.m21 + v.z * m.m31, v.x * m.m12 + v.y * m.m22 + v.z * m.m32,
           v.x * m.m13 + v.y * m.m23 + v.z * m.m33};
    return &out;
}
// (x, y, z, 1) * M, all four components.
Vec4* D3DXVec3Transform(Vec4& out, const Vec3& v, const Matrix& m);
Vec4* D3DXVec4Transform(Vec4& out, const Vec4& v, const Matrix& m);

// World point to viewport pixels and depth: through world * view * projection,
// then x = X + Width (1 + x) / 2, y = Y + Height (1 - y) / 2,
// z = MinZ + z (MaxZ - MinZ).
Vec3* D3DXVec3Project(Vec3& out, const Vec3& v, const Viewport& viewport, const Matrix& projection,
                      const Matrix& view, const Matrix& world);
// The inverse of D3DXVec3Project. When world * view * projection has no
// inverse the result is the zero vector.
Vec3* D3DXVec3Unproject(Vec3& out, const Vec3& v, const Viewport& viewport,
                        const Matrix& projection, const Matrix& view, const Matrix& world);

// ---------------------------------------------------------------- Matrix

Matrix* D3DXMatrixIdentity(Matrix& out);
// The identity matrix as a value.
inline Matrix IdentityMatrix() {
    Matrix m;
    return *D3DXMatrixIdentity(m);
}
bool D3DXMatrixIsIdentity(const Matrix& m);
// a * b: applies a first, then b.
Matrix* D3DXMatrixMultiply(Matrix& out, const Matrix& a, const Matrix& b);
Matrix* D3DXMatrixTranspose(Matrix& out, const Matrix& m);
float D3DXMatrixDeterminant(const Matrix& m);
// The inverse of m; determinant (may be null) receives m's determinant.
// nullptr when m is singular (determinant 0); out is then left unchanged.
Matrix* D3DXMatrixInverse(Matrix& out, float* determinant, const Matrix& m);
Matrix* D3DXMatrixTranslation(Matrix& out, float x, float y, float z);
Matrix* D3DXMatrixScaling(Matrix& out, float sx, float sy, float sz);
// Rotations by angle radians: about z, (1, 0, 0) turns into (cos a, sin a, 0);
// about x, (0, 1, 0) into (0, cos a, sin a); about y, (0, 0, 1) into
// (sin a, 0, cos a).
Matrix* D3DXMatrixRotationX(Matrix& out, float angle);
Matrix* D3DXMatrixRotationY(Matrix& out, float angle);
Matrix* D3DXMatrixRotationZ(Matrix& out, float angle);
// About any axis (normalised here; it need not be unit length).
Matrix* D3DXMatrixRotationAxis(Matrix& out, const Vec3& axis, float angle);
// The view matrix of an eye looking at a point: the eye goes to the origin,
// the view direction to +z (LH) or -z (RH), up to +y as near as it can.
Matrix* D3DXMatrixLookAtLH(Matrix& out, const Vec3& eye, const Vec3& at, const Vec3& up);
Matrix* D3DXMatrixLookAtRH(Matrix& out, const Vec3& eye, const Vec3& at, const Vec3& up);
// Perspective projection from a vertical field of view (radians) and an
// aspect (width / height); depth zn -> 0, zf -> 1.
Matrix* D3DXMatrixPerspectiveFovLH(Matrix& out, float fovy, float aspect, float zn, float zf);
Matrix* D3DXMatrixPerspectiveFovRH(Matrix& out, float fovy, float aspect, float zn, float zf);
// Orthographic projection of a w x h area centred on the view axis.
Matrix* D3DXMatrixOrthoLH(Matrix& out, float w, float h, float zn, float zf);
Matrix* D3DXMatrixOrthoRH(Matrix& out, float w, float h, float zn, float zf);
// The mirror image in a plane (normalised here).
Matrix* D3DXMatrixReflect(Matrix& out, const Plane& plane);

// ----------------------------------------------------------------- Plane

// a x + b y + c z + d w.
inline float D3DXPlaneDot(const Plane& p, const Vec4& v) {
    return p.a * v.x + p.b * v.y + p.c * v.z + p.d * v.w;
}
// a x + b y + c z + d: the signed distance of a point when the normal is unit.
inline float D3DXPlaneDotCoord(const Plane& p, const Vec3& v) {
    return p.a * v.x + p.b * v.y + p.c * v.z + p.d;
}
// a x + b y + c z: the normal's part of a direction.
inline float D3DXPlaneDotNormal(const Plane& p, const Vec3& v) {
    return p.a * v.x + p.b * v.y + p.c * v.z;
}
// The plane scaled so that its normal is unit length (zero stays zero).
Plane* D3DXPlaneNormalize(Plane& out, const Plane& p);
// The plane through point with the given normal (used as it is).
Plane* D3DXPlaneFromPointNormal(Plane& out, const Vec3& point, const Vec3& normal);
// The plane through three points, normal unit((v2 - v1) x (v3 - v1)).
Plane* D3DXPlaneFromPoints(Plane& out, const Vec3& v1, const Vec3& v2, const Vec3& v3);
// Where the unbounded line through v1 and v2 meets the plane; nullptr when
// the line is parallel to it.
Vec3* D3DXPlaneIntersectLine(Vec3& out, const Plane& p, const Vec3& v1, const Vec3& v2);

// ---------------------------------------------------------------- Probes

// The stretch of t over which the ray position + t direction lies between
// the faces of an axis-aligned box, narrowed one axis at a time as
// D3DXBoxBoundProbe narrows it. missed once the ray cannot meet the box.
struct RaySpan {
    float tNear = -std::numeric_limits<float>::infinity();
    float tFar = std::numeric_limits<float>::infinity();
    bool missed = false;
};
// Narrows span by one axis: the box's faces at lo and hi, the ray starting at
// p and moving d along that axis.
inline void NarrowRaySpan(RaySpan& span, float lo, float hi, float p, float d) {
    if (d == 0) {
        if (p < lo || p > hi) span.missed = true;
        return;
    }
    float t1 = (lo - p) / d;
    float t2 = (hi - p) / d;
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > span.tNear) span.tNear = t1;
    if (t2 < span.tFar) span.tFar = t2;
    if (span.tNear > span.tFar) span.missed = true;
}
// Whether the ray meets the box once span holds all three axes.
inline bool RaySpanMeets(const RaySpan& span) { return !span.missed && span.tFar >= 0; }

// Whether the ray from position along direction (a half-line) meets the
// axis-aligned box min..max, a start inside the box included: the ray meets
// the box when the stretches of t it spends between each pair of faces
// overlap somewhere at t >= 0. Inline: the cue's casts ask it of every zone
// and plane they reach.
inline bool D3DXBoxBoundProbe(const Vec3& min, const Vec3& max, const Vec3& position,
                              const Vec3& direction) {
    RaySpan span;
    NarrowRaySpan(span, min.x, max.x, position.x, direction.x);
    if (span.missed) return false;
    NarrowRaySpan(span, min.y, max.y, position.y, direction.y);
    if (span.missed) return false;
    NarrowRaySpan(span, min.z, max.z, position.z, direction.z);
    return RaySpanMeets(span);
}
// Whether the ray from position along direction (a half-line) meets the
// sphere, a start inside the sphere included.
bool D3DXSphereBoundProbe(const Vec3& centre, float radius, const Vec3& position,
                          const Vec3& direction);
