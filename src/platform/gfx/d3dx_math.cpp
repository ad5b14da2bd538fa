/*
 * Builds and applies the 4x4 transforms, projections and planes declared in the header, and tests
 * a ray against a sphere. Most matrix builders pass sixteen values to FromRows; the axis rotations
 * get sine and cosine from SinCos, and both look-at functions share LookAlong with opposite
 * directions. Determinant and inverse both come from Minors. D3DXVec3Project and D3DXVec3Unproject
 * chain the same world, view and projection product, the second through its inverse. Nothing is
 * kept between calls, and an out record is written only after the inputs have been read, so it may
 * be one of them.
 */
#include "platform/gfx/d3dx_math.h"

#include <cstring>
#include <limits>
#include <utility>

namespace {

// sin and cos of a float angle, worked in double and rounded once.
void SinCos(float angle, float& s, float& c) {
    s = static_cast<float>(std::sin(static_cast<double>(angle)));
    c = static_cast<float>(std::cos(static_cast<double>(angle)));
}

// Arguments run row by row, so every four values in a call are one row; with row vectors the last
// four carry the translation.
Matrix FromRows(float m11, float m12, float m13, float m14, float m21, float m22, float m23,
                float m24, float m31, float m32, float m33, float m34, float m41, float m42,
                float m43, float m44) {
    Matrix m;
    m.m11 = m11, m.m12 = m12, m.m13 = m13, m.m14 = m14;
    m.m21 = m21, m.m22 = m22, m.m23 = m23, m.m24 = m24;
    m.m31 = m31, m.m32 = m32, m.m33 = m33, m.m34 = m34;
    m.m41 = m41, m.m42 = m42, m.m43 = m43, m.m44 = m44;
    return m;
}

// The view matrix whose rows are the camera axes x, y, z (unit, right-handed
// or left-handed as the caller built them) and whose last row moves the eye
// to the origin.
Matrix ViewFromAxes(const Vec3& x, const Vec3& y, const Vec3& z, const Vec3& eye) {
    // The axes stand in the columns, so a point times this matrix gives its dot product with x, y
    // and z. The last row subtracts the eye's own dot products, which is why the eye itself lands
    // on 0, 0, 0.
    return FromRows(x.x, y.x, z.x, 0,  //
                    x.y, y.y, z.y, 0,  //
                    x.z, y.z, z.z, 0,  //
                    -D3DXVec3Dot(x, eye), -D3DXVec3Dot(y, eye), -D3DXVec3Dot(z, eye), 1);
}

// The camera axes for a view direction z (pointing from the eye into the
// picture): x = unit(up x z), y = z x x.
Matrix LookAlong(const Vec3& eye, const Vec3& forward, const Vec3& up) {
    // up need not be perpendicular to forward or of unit length, but must not lie along it: the
    // cross product then vanishes and there is no x axis to normalise. y needs no normalising,
    // since z and x are already unit and perpendicular.
    Vec3 z, x, y, upCrossZ;
    D3DXVec3Normalize(z, forward);
    D3DXVec3Cross(upCrossZ, up, z);
    D3DXVec3Normalize(x, upCrossZ);
    D3DXVec3Cross(y, z, x);
    return ViewFromAxes(x, y, z, eye);
}

// Cofactor expansion of a 4x4 matrix through its 2x2 minors, in double:
// the determinant, and when wanted the inverse.
struct Minors {
    double a[4][4];
    // Both arrays run over the column pairs 01, 02, 03, 12, 13, 23, so s[i] and c[5 - i] cover all
    // four columns between them. The determinant sums those complementary pairs.
    double s[6], c[6];
    double det;

    explicit Minors(const Matrix& m) {
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 4; ++k) a[r][k] = m.at(r, k);
        // Minors of the top two rows (s) and of the bottom two rows (c).
        s[0] = a[0][0] * a[1][1] - a[1][0] * a[0][1];
        s[1] = a[0][0] * a[1][2] - a[1][0] * a[0][2];
        s[2] = a[0][0] * a[1][3] - a[1][0] * a[0][3];
        s[3] = a[0][1] * a[1][2] - a[1][1] * a[0][2];
        s[4] = a[0][1] * a[1][3] - a[1][1] * a[0][3];
        s[5] = a[0][2] * a[1][3] - a[1][2] * a[0][3];
        c[5] = a[2][2] * a[3][3] - a[3][2] * a[2][3];
        c[4] = a[2][1] * a[3][3] - a[3][1] * a[2][3];
        c[3] = a[2][1] * a[3][2] - a[3][1] * a[2][2];
        c[2] = a[2][0] * a[3][3] - a[3][0] * a[2][3];
        c[1] = a[2][0] * a[3][2] - a[3][0] * a[2][2];
        c[0] = a[2][0] * a[3][1] - a[3][0] * a[2][1];
        det = s[0] * c[5] - s[1] * c[4] + s[2] * c[3] + s[3] * c[2] - s[4] * c[1] + s[5] * c[0];
    }

    // Call it only when det is not 0. b is the transposed cofactor matrix, row by row, each entry
    // made of one row's elements and the minors of the other row pair. For a diagonal of 2, 2, 2,
    // 1: s[0] = 4, c[5] = 2, det = 8, b[0] = 2 * 2 = 4, and 4 / 8 gives 0.5.
    Matrix Inverse() const {
        const double k = 1.0 / det;
        const double b[16] = {
            a[1][1] * c[5] - a[1][2] * c[4] + a[1][3] * c[3],
            -a[0][1] * c[5] + a[0][2] * c[4] - a[0][3] * c[3],
            a[3][1] * s[5] - a[3][2] * s[4] + a[3][3] * s[3],
            -a[2][1] * s[5] + a[2][2] * s[4] - a[2][3] * s[3],

            -a[1][0] * c[5] + a[1][2] * c[2] - a[1][3] * c[1],
            a[0][0] * c[5] - a[0][2] * c[2] + a[0][3] * c[1],
            -a[3][0] * s[5] + a[3][2] * s[2] - a[3][3] * s[1],
            a[2][0] * s[5] - a[2][2] * s[2] + a[2][3] * s[1],

            a[1][0] * c[4] - a[1][1] * c[2] + a[1][3] * c[0],
            -a[0][0] * c[4] + a[0][1] * c[2] - a[0][3] * c[0],
            a[3][0] * s[4] - a[3][1] * s[2] + a[3][3] * s[0],
            -a[2][0] * s[4] + a[2][1] * s[2] - a[2][3] * s[0],

            -a[1][0] * c[3] + a[1][1] * c[1] - a[1][2] * c[0],
            a[0][0] * c[3] - a[0][1] * c[1] + a[0][2] * c[0],
            -a[3][0] * s[3] + a[3][1] * s[1] - a[3][2] * s[0],
            a[2][0] * s[3] - a[2][1] * s[1] + a[2][2] * s[0],
        };
        Matrix out;
        for (int i = 0; i < 16; ++i) out.at(i / 4, i % 4) = static_cast<float>(b[i] * k);
        return out;
    }
};

}  // namespace

// ------------------------------------------------------------------ Vec3/4

Vec4* D3DXVec3Transform(Vec4& out, const Vec3& v, const Matrix& m) {
    return D3DXVec4Transform(out, Vec4{v.x, v.y, v.z, 1}, m);
}

Vec4* D3DXVec4Transform(Vec4& out, const Vec4& v, const Matrix& m) {
    // All four sums are worked out before the assignment, so out may be v.
    out = {v.x * m.m11 + v.y * m.m21 + v.z * m.m31 + v.w * m.m41,
           v.x * m.m12 + v.y * m.m22 + v.z * m.m32 + v.w * m.m42,
           v.x * m.m13 + v.y * m.m23 + v.z * m.m33 + v.w * m.m43,
           v.x * m.m14 + v.y * m.m24 + v.z * m.m34 + v.w * m.m44};
    return &out;
}

Vec3* D3DXVec3Project(Vec3& out, const Vec3& v, const Viewport& viewport, const Matrix& projection,
                      const Matrix& view, const Matrix& world) {
    // With an 800 x 600 viewport at 0, 0, a point that lands on (0.5, 0.5) after the divide by w
    // goes to x = 800 * 1.5 / 2 = 600 and y = 600 * 0.5 / 2 = 150. y is flipped because pixel rows
    // count downwards while clip y points up.
    Matrix m;
    D3DXMatrixMultiply(m, world, view);
    D3DXMatrixMultiply(m, m, projection);
    Vec3 c;
    D3DXVec3TransformCoord(c, v, m);
    out = {static_cast<float>(viewport.X) + static_cast<float>(viewport.Width) * (1 + c.x) / 2,
           static_cast<float>(viewport.Y) + static_cast<float>(viewport.Height) * (1 - c.y) / 2,
           viewport.MinZ + c.z * (viewport.MaxZ - viewport.MinZ)};
    return &out;
}

Vec3* D3DXVec3Unproject(Vec3& out, const Vec3& v, const Viewport& viewport,
                        const Matrix& projection, const Matrix& view, const Matrix& world) {
    Matrix m, inverse;
    D3DXMatrixMultiply(m, world, view);
    D3DXMatrixMultiply(m, m, projection);
    if (!D3DXMatrixInverse(inverse, nullptr, m)) {
        out = {0, 0, 0};
        return &out;
    }
    // Undoes the viewport step first: in the 800 x 600 example, pixel (600, 150) gives 2 * 600 /
    // 800 - 1 = 0.5 and 1 - 300 / 600 = 0.5. Width, Height and the MinZ to MaxZ range must not be
    // zero, as each is a divisor here.
    const Vec3 c = {2 * (v.x - static_cast<float>(viewport.X)) / static_cast<float>(viewport.Width) - 1,
                    1 - 2 * (v.y - static_cast<float>(viewport.Y)) / static_cast<float>(viewport.Height),
                    (v.z - viewport.MinZ) / (viewport.MaxZ - viewport.MinZ)};
    return D3DXVec3TransformCoord(out, c, inverse);
}

// ------------------------------------------------------------------ Matrix

Matrix* D3DXMatrixIdentity(Matrix& out) {
    out = FromRows(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    return &out;
}

bool D3DXMatrixIsIdentity(const Matrix& m) {
    // The comparison is exact: a product that is the identity only up to rounding returns false,
    // while -0 counts as 0.
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
            if (m.at(r, k) != (r == k ? 1.0f : 0.0f)) return false;
    return true;
}

Matrix* D3DXMatrixMultiply(Matrix& out, const Matrix& a, const Matrix& b) {
    // Row r of the product is a(r,0) b's row 0 + ... + a(r,3) b's row 3, all
    // four elements of a row at once: each lane takes the same products and
    // sums in the same order as one element worked alone, so the bits are
    // those of the element-by-element product. The ball turning multiplies
    // for every rolling ball at every sub-step.
    using Row = float __attribute__((vector_size(16)));
    // Reads four floats from m11 on, so Matrix must hold its sixteen elements contiguously in row
    // order.
    const auto row = [](const Matrix& m, int r) {
        Row v;
        std::memcpy(&v, &m.m11 + 4 * r, sizeof v);
        return v;
    };
    const Row b0 = row(b, 0), b1 = row(b, 1), b2 = row(b, 2), b3 = row(b, 3);
    Row p[4];
#pragma GCC unroll 4
    for (int r = 0; r < 4; ++r) {
        const Row ar = row(a, r);
        // Each shuffle repeats one element of a's row across all four lanes, to scale a whole row
        // of b.
        p[r] = __builtin_shufflevector(ar, ar, 0, 0, 0, 0) * b0 + __builtin_shufflevector(ar, ar, 1, 1, 1, 1) * b1 +
               __builtin_shufflevector(ar, ar, 2, 2, 2, 2) * b2 + __builtin_shufflevector(ar, ar, 3, 3, 3, 3) * b3;
    }
    // The result is stored only now because out may be a or b; the projection functions above pass
    // m as both out and a.
    std::memcpy(&out.m11, p, sizeof p);
    return &out;
}

Matrix* D3DXMatrixTranspose(Matrix& out, const Matrix& m) {
    // Works in a temporary: writing straight into out when it is also m would overwrite elements
    // still to be read.
    Matrix t;
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k) t.at(r, k) = m.at(k, r);
    out = t;
    return &out;
}

float D3DXMatrixDeterminant(const Matrix& m) { return static_cast<float>(Minors(m).det); }

Matrix* D3DXMatrixInverse(Matrix& out, float* determinant, const Matrix& m) {
    const Minors minors(m);
    // Written before the singular test, so the caller receives the 0 even when nullptr comes back.
    // The test itself uses the double: a uniform scale of 1e-16 has determinant 1e-48, which
    // becomes 0 as a float but is still inverted.
    if (determinant) *determinant = static_cast<float>(minors.det);
    if (minors.det == 0) return nullptr;
    out = minors.Inverse();
    return &out;
}

Matrix* D3DXMatrixTranslation(Matrix& out, float x, float y, float z) {
    D3DXMatrixIdentity(out);
    // With row vectors the offsets belong in the last row, where a point's w of 1 picks them up
    // and a direction's w of 0 ignores them.
    out.m41 = x, out.m42 = y, out.m43 = z;
    return &out;
}

Matrix* D3DXMatrixScaling(Matrix& out, float sx, float sy, float sz) {
    out = FromRows(sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0, 0, 0, 0, 1);
    return &out;
}

Matrix* D3DXMatrixRotationX(Matrix& out, float angle) {
    float s, c;
    SinCos(angle, s, c);
    out = FromRows(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1);
    return &out;
}

Matrix* D3DXMatrixRotationY(Matrix& out, float angle) {
    float s, c;
    SinCos(angle, s, c);
    out = FromRows(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1);
    return &out;
}

Matrix* D3DXMatrixRotationZ(Matrix& out, float angle) {
    float s, c;
    SinCos(angle, s, c);
    out = FromRows(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    return &out;
}

Matrix* D3DXMatrixRotationAxis(Matrix& out, const Vec3& axis, float angle) {
    // The formula holds only for a unit axis, hence the normalising. A zero axis stays zero, which
    // leaves just cos(angle) on the first three diagonal entries.
    Vec3 n;
    D3DXVec3Normalize(n, axis);
    float s, c;
    SinCos(angle, s, c);
    const float t = 1 - c;
    // Rodrigues' rotation, written for row vectors: row i is where the unit
    // vector along axis i goes.
    out = FromRows(t * n.x * n.x + c, t * n.x * n.y + s * n.z, t * n.x * n.z - s * n.y, 0,
                   t * n.x * n.y - s * n.z, t * n.y * n.y + c, t * n.y * n.z + s * n.x, 0,
                   t * n.x * n.z + s * n.y, t * n.y * n.z - s * n.x, t * n.z * n.z + c, 0,  //
                   0, 0, 0, 1);
    return &out;
}

Matrix* D3DXMatrixLookAtLH(Matrix& out, const Vec3& eye, const Vec3& at, const Vec3& up) {
    Vec3 forward;
    D3DXVec3Subtract(forward, at, eye);
    out = LookAlong(eye, forward, up);
    return &out;
}

Matrix* D3DXMatrixLookAtRH(Matrix& out, const Vec3& eye, const Vec3& at, const Vec3& up) {
    // Passing the reversed direction makes the camera's z axis point back towards the viewer, so
    // what the eye looks at has negative z. x is still up cross z, which keeps the axes
    // right-handed in world space.
    Vec3 backward;
    D3DXVec3Subtract(backward, eye, at);
    out = LookAlong(eye, backward, up);
    return &out;
}

Matrix* D3DXMatrixPerspectiveFovLH(Matrix& out, float fovy, float aspect, float zn, float zf) {
    // The scale is the cotangent of half the field of view: a 90 degree fovy gives 1, so y = z
    // lies on the top edge after the divide by w.
    const float yScale = static_cast<float>(1.0 / std::tan(static_cast<double>(fovy) / 2));
    const float xScale = yScale / aspect;
    // The 1 in the fourth column copies z into w. With zn = 1 and zf = 101, q = 1.01: z = 1 gives
    // 1.01 - 1.01 = 0, and z = 101 gives 102.01 - 1.01 = 101, which divided by w = 101 is 1. zn
    // and zf must differ.
    const float q = zf / (zf - zn);
    out = FromRows(xScale, 0, 0, 0, 0, yScale, 0, 0, 0, 0, q, 1, 0, 0, -zn * q, 0);
    return &out;
}

Matrix* D3DXMatrixPerspectiveFovRH(Matrix& out, float fovy, float aspect, float zn, float zf) {
    const float yScale = static_cast<float>(1.0 / std::tan(static_cast<double>(fovy) / 2));
    const float xScale = yScale / aspect;
    // Visible points have negative z here, so the fourth column holds -1 to keep w positive. z =
    // -zn gives depth 0 and z = -zf gives zf / zf = 1.
    const float q = zf / (zn - zf);
    out = FromRows(xScale, 0, 0, 0, 0, yScale, 0, 0, 0, 0, q, -1, 0, 0, zn * q, 0);
    return &out;
}

Matrix* D3DXMatrixOrthoLH(Matrix& out, float w, float h, float zn, float zf) {
    // x = w / 2 maps to 1, and depth becomes (z - zn) / (zf - zn). w stays 1, so size does not
    // change with distance.
    out = FromRows(2 / w, 0, 0, 0, 0, 2 / h, 0, 0, 0, 0, 1 / (zf - zn), 0, 0, 0, zn / (zn - zf), 1);
    return &out;
}

Matrix* D3DXMatrixOrthoRH(Matrix& out, float w, float h, float zn, float zf) {
    // Depth is (z + zn) / (zn - zf), which runs from 0 at z = -zn to 1 at z = -zf.
    out = FromRows(2 / w, 0, 0, 0, 0, 2 / h, 0, 0, 0, 0, 1 / (zn - zf), 0, 0, 0, zn / (zn - zf), 1);
    return &out;
}

Matrix* D3DXMatrixReflect(Matrix& out, const Plane& plane) {
    // The reflection formula needs a unit normal. For the plane y = 1, stored as (0, 1, 0, -1),
    // the y scale is -1 and the y offset 2, so a point at y = 3 goes to -3 + 2 = -1.
    Plane p;
    D3DXPlaneNormalize(p, plane);
    // p' = p - 2 (n.p + d) n, as a row-vector matrix.
    out = FromRows(1 - 2 * p.a * p.a, -2 * p.b * p.a, -2 * p.c * p.a, 0,  //
                   -2 * p.a * p.b, 1 - 2 * p.b * p.b, -2 * p.c * p.b, 0,  //
                   -2 * p.a * p.c, -2 * p.b * p.c, 1 - 2 * p.c * p.c, 0,  //
                   -2 * p.a * p.d, -2 * p.b * p.d, -2 * p.c * p.d, 1);
    return &out;
}

// ------------------------------------------------------------------- Plane

Plane* D3DXPlaneNormalize(Plane& out, const Plane& p) {
    const float len = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
    if (len == 0) {
        out = {0, 0, 0, 0};
    } else {
        // d is divided as well, so the plane keeps the same points: (0, 2, 0, -4) becomes (0, 1,
        // 0, -2), still y = 2.
        out = {p.a / len, p.b / len, p.c / len, p.d / len};
    }
    return &out;
}

Plane* D3DXPlaneFromPointNormal(Plane& out, const Vec3& point, const Vec3& normal) {
    out = {normal.x, normal.y, normal.z, -D3DXVec3Dot(point, normal)};
    return &out;
}

Plane* D3DXPlaneFromPoints(Plane& out, const Vec3& v1, const Vec3& v2, const Vec3& v3) {
    // The order of the points decides which way the normal faces; swapping v2 and v3 turns it
    // round. Points on one line have a zero cross product and give a plane of zeros.
    Vec3 e1, e2, cross, normal;
    D3DXVec3Subtract(e1, v2, v1);
    D3DXVec3Subtract(e2, v3, v1);
    D3DXVec3Cross(cross, e1, e2);
    D3DXVec3Normalize(normal, cross);
    return D3DXPlaneFromPointNormal(out, v1, normal);
}

Vec3* D3DXPlaneIntersectLine(Vec3& out, const Plane& p, const Vec3& v1, const Vec3& v2) {
    // v2 only sets the direction, so t may fall outside 0..1. For the plane y = 1 and a line from
    // y = 3 to y = 2, along = -1 and t = -2 / -1 = 2, which is y = 1, beyond v2.
    Vec3 d;
    D3DXVec3Subtract(d, v2, v1);
    const float along = D3DXPlaneDotNormal(p, d);
    if (along == 0) return nullptr;
    // v1 + d t with a.(v1 + d t) + d0 = 0.
    const float t = -D3DXPlaneDotCoord(p, v1) / along;
    Vec3 step;
    D3DXVec3Scale(step, d, t);
    return D3DXVec3Add(out, v1, step);
}

// ------------------------------------------------------------------ Probes

bool D3DXSphereBoundProbe(const Vec3& centre, float radius, const Vec3& position,
                          const Vec3& direction) {
    Vec3 m;
    D3DXVec3Subtract(m, position, centre);
    const float c = D3DXVec3LengthSq(m) - radius * radius;
    if (c <= 0) return true;  // starts inside or on the sphere
    const float a = D3DXVec3LengthSq(direction);
    const float b = D3DXVec3Dot(m, direction);
    if (a == 0 || b >= 0) return false;  // no direction, or heading away
    // Putting the ray into the sphere's equation gives a t^2 + 2 b t + c = 0, which has real roots
    // when b^2 - a c >= 0. With c > 0 and b < 0 both roots are ahead of the start; a touching ray
    // counts as a hit. Radius 1 at the origin, seen from z = -3 along +z: b = -3, c = 8, 9 - 8 =
    // 1, a hit. Starting 2 to the side, c = 12 and 9 - 12 is a miss.
    return b * b - a * c >= 0;
}
