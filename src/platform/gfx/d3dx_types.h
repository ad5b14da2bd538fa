#pragma once
// The vector, plane and matrix records every subsystem shares. Matrices are
// row-vector, left-handed, depth 0..1: a point p transforms as p * M, and
// the translation sits in m41, m42, m43.

struct Vec2 {
    float x = 0, y = 0;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
};

// A plane a*x + b*y + c*z + d = 0 with a unit normal (a, b, c).
struct Plane {
    float a = 0, b = 0, c = 0, d = 0;
};

struct Matrix {
    float m11 = 0, m12 = 0, m13 = 0, m14 = 0;
    float m21 = 0, m22 = 0, m23 = 0, m24 = 0;
    float m31 = 0, m32 = 0, m33 = 0, m34 = 0;
    float m41 = 0, m42 = 0, m43 = 0, m44 = 0;

    // Element (row, column), both 0..3.
    float& at(int r, int c) { return (&m11)[r * 4 + c]; }
    float at(int r, int c) const { return (&m11)[r * 4 + c]; }
};

// A viewport in pixels, depth range minZ..maxZ.
struct Viewport {
    long X = 0, Y = 0, Width = 0, Height = 0;
    float MinZ = 0, MaxZ = 1;
};
