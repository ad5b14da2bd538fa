/*
 * Checks the matrix, vector, plane and probe functions of the D3DX-style math against hand-worked
 * numbers. Expected matrices are written out row by row and compared element by element, and most
 * transforms are also checked by sending points through them with Point. Points are row vectors,
 * so translation sits in the fourth row and the left factor of a product acts first. Functions
 * write into their first argument and return a pointer to the result, which lets calls nest; a
 * null return from the inverse or the line intersection means there is no result. Tolerances are
 * absolute, and 0 asks for equal values.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <numbers>
#include <random>

#include "platform/gfx/d3dx_math.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Fills the matrix row by row: value i goes to row i / 4, column i % 4, so the sixth value (i = 5)
// lands in row 1, column 1, counted from 0. Callers pass exactly 16 values; a longer list would
// index past the last row.
Matrix Rows(std::initializer_list<float> values) {
    Matrix m;
    int i = 0;
    for (float v : values) {
        m.at(i / 4, i % 4) = v;
        ++i;
    }
    return m;
}

// Compares all 16 elements without stopping at the first mismatch. The failure message counts rows
// and columns from 1, as the member names do, so r = 3, c = 2 is reported as m43.
void ExpectMatrixNear(const Matrix& actual, const Matrix& expected, float tolerance = 1e-6f) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(actual.at(r, c), expected.at(r, c), tolerance) << "element m" << r + 1 << c + 1;
}

void ExpectVecNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Transforms v as a point, with w taken as 1 and the result divided by the transformed w. The
// result is copied out on return, before the local r goes away.
Vec3 Point(const Vec3& v, const Matrix& m) {
    Vec3 r;
    return *D3DXVec3TransformCoord(r, v, m);
}

TEST(D3dxMathTest, LookAtLHPutsTheEyeAtTheOriginLookingDownPlusZ) {
    // Eye on +x looking at the origin, world z up: the camera's right is
    // world -y, its up world +z, its forward world -x.
    Matrix view;
    // The columns of the view matrix are the camera's right (0, -1, 0), up (0, 0, 1) and forward
    // (-1, 0, 0). The fourth row is minus the eye's dot product with each of them: forward gives
    // -(5 * -1) = 5, the others 0.
    D3DXMatrixLookAtLH(view, {5, 0, 0}, {0, 0, 0}, {0, 0, 1});
    ExpectMatrixNear(view, Rows({0, 0, -1, 0,  //
                                 -1, 0, 0, 0,  //
                                 0, 1, 0, 0,   //
                                 0, 0, 5, 1}));
    ExpectVecNear(Point({5, 0, 0}, view), {0, 0, 0});
    ExpectVecNear(Point({0, 0, 0}, view), {0, 0, 5});
    // One unit to the camera's right and level with the target, hence x = 1 at the same depth of
    // 5.
    ExpectVecNear(Point({0, -1, 0}, view), {1, 0, 5});
    ExpectVecNear(Point({0, 0, 2}, view), {0, 2, 5});

    // An up vector neither unit nor perpendicular gives the same frame.
    Matrix tilted;
    // Only the part of up perpendicular to the view direction counts: (3, 0, 7) loses its x part
    // along the forward axis, and the remaining (0, 0, 7) normalizes to (0, 0, 1).
    D3DXMatrixLookAtLH(tilted, {5, 0, 0}, {0, 0, 0}, {3, 0, 7});
    ExpectMatrixNear(tilted, view);
}

TEST(D3dxMathTest, LookAtRHMirrorsLeftAndRightAndLooksDownMinusZ) {
    Matrix view;
    // Here the z axis points from the target back to the eye, (1, 0, 0), and x is up cross z = (0,
    // 1, 0). The up column stays as in the left-handed view, while the other two change sign.
    D3DXMatrixLookAtRH(view, {5, 0, 0}, {0, 0, 0}, {0, 0, 1});
    ExpectMatrixNear(view, Rows({0, 0, 1, 0,  //
                                 1, 0, 0, 0,  //
                                 0, 1, 0, 0,  //
                                 0, 0, -5, 1}));
    ExpectVecNear(Point({0, 0, 0}, view), {0, 0, -5});
    ExpectVecNear(Point({0, -1, 0}, view), {-1, 0, -5});
}

TEST(D3dxMathTest, PerspectiveFovMapsNearToDepthZeroAndFarToDepthOne) {
    Matrix lh;
    // The vertical scale is cot(fov / 2) = cot(45 degrees) = 1 and the horizontal one is that over
    // the aspect ratio, 1 / 2. Depth uses far / (far - near) = 10 / 9 and -near * 10 / 9, and the
    // 1 in the fourth column copies view z into w for the divide.
    D3DXMatrixPerspectiveFovLH(lh, kPi / 2, 2, 1, 10);
    ExpectMatrixNear(lh, Rows({0.5f, 0, 0, 0,  //
                               0, 1, 0, 0,     //
                               0, 0, 10.0f / 9, 1,  //
                               0, 0, -10.0f / 9, 0}));
    ExpectVecNear(Point({0, 0, 1}, lh), {0, 0, 0});
    ExpectVecNear(Point({0, 0, 10}, lh), {0, 0, 1});
    // At z = 2, w is 2: x = 4 * 0.5 / 2 = 1, y = 2 / 2 = 1, and depth = (20 / 9 - 10 / 9) / 2 = 5
    // / 9. Depth is not linear in distance.
    ExpectVecNear(Point({4, 2, 2}, lh), {1, 1, 5.0f / 9});  // the corner of the view at depth 2

    Matrix rh;
    // Visible points have negative z here, so the fourth column holds -1 to keep w positive: z =
    // -2 gives w = 2 and the same depth 5 / 9 as in the left-handed case.
    D3DXMatrixPerspectiveFovRH(rh, kPi / 2, 2, 1, 10);
    ExpectMatrixNear(rh, Rows({0.5f, 0, 0, 0,  //
                               0, 1, 0, 0,     //
                               0, 0, -10.0f / 9, -1,  //
                               0, 0, -10.0f / 9, 0}));
    ExpectVecNear(Point({0, 0, -1}, rh), {0, 0, 0});
    ExpectVecNear(Point({0, 0, -10}, rh), {0, 0, 1});
    ExpectVecNear(Point({4, 2, -2}, rh), {1, 1, 5.0f / 9});
}

TEST(D3dxMathTest, OrthoMapsTheBoxOntoTheClipVolume) {
    Matrix lh;
    // The arguments are the full width and height, so x runs over -2 to 2 and y over -1 to 1.
    // There is no divide by distance, so depth is linear: 7.55 is midway between 0.1 and 15 and
    // maps to 0.5.
    D3DXMatrixOrthoLH(lh, 4, 2, 0.1f, 15);
    ExpectVecNear(Point({2, 1, 0.1f}, lh), {1, 1, 0});
    ExpectVecNear(Point({-2, -1, 15}, lh), {-1, -1, 1});
    ExpectVecNear(Point({1, 0, 7.55f}, lh), {0.5f, 0, 0.5f});

    Matrix rh;
    D3DXMatrixOrthoRH(rh, 4, 2, 0.1f, 15);
    ExpectVecNear(Point({2, 1, -0.1f}, rh), {1, 1, 0});
    ExpectVecNear(Point({-2, -1, -15}, rh), {-1, -1, 1});
}

TEST(D3dxMathTest, ProjectGivesViewportPixelsAndDepth) {
    Matrix world, view, projection;
    D3DXMatrixIdentity(world);
    D3DXMatrixLookAtLH(view, {0, 0, -5}, {0, 0, 0}, {0, 1, 0});
    D3DXMatrixPerspectiveFovLH(projection, kPi / 2, 2, 1, 10);
    const Viewport viewport{10, 20, 200, 100, 0, 1};
    // In view space (1, 0.5, 2): clip (0.25, 0.25, 5/9).
    Vec3 screen;
    // Screen x is 10 + (1 + 0.25) * 200 / 2 = 135. Screen y grows downwards, so clip y is
    // subtracted: 20 + (1 - 0.25) * 100 / 2 = 57.5.
    D3DXVec3Project(screen, {1, 0.5f, -3}, viewport, projection, view, world);
    ExpectVecNear(screen, {135, 57.5f, 5.0f / 9}, 1e-4f);
    // The view's centre, on the near plane: the middle of the viewport at depth 0.
    D3DXVec3Project(screen, {0, 0, -4}, viewport, projection, view, world);
    ExpectVecNear(screen, {110, 70, 0}, 1e-4f);
    // A depth range scales depth only.
    D3DXVec3Project(screen, {0, 0, 5}, Viewport{0, 0, 200, 100, 1, 10}, projection, view, world);
    // The point lies on the far plane (view z = 10), so its depth of 1 becomes 1 + 1 * (10 - 1) =
    // 10. The x and y values are the plain centre of the viewport.
    ExpectVecNear(screen, {100, 50, 10}, 1e-4f);
}

TEST(D3dxMathTest, UnprojectUndoesProject) {
    Matrix world, view, projection;
    D3DXMatrixRotationZ(world, 0.3f);
    D3DXMatrixLookAtLH(view, {1.5f, -2, 3}, {0.2f, 0.1f, 0}, {0, 0, 1});
    D3DXMatrixPerspectiveFovLH(projection, 0.8f, 1.6f, 0.1f, 20);
    // The second viewport has an offset and a depth range other than 0 to 1, so the inverse has to
    // undo both as well as the three matrices.
    for (const Viewport& viewport : {Viewport{0, 0, 640, 400, 0, 1}, Viewport{37, 12, 300, 200, 0.1f, 20}}) {
        for (const Vec3 p : {Vec3{0, 0, 0}, Vec3{0.5f, -0.3f, 0.2f}, Vec3{-1, 1, -0.5f}, Vec3{0.9f, 0.4f, 1.2f}}) {
            Vec3 screen, back;
            D3DXVec3Project(screen, p, viewport, projection, view, world);
            D3DXVec3Unproject(back, screen, viewport, projection, view, world);
            ExpectVecNear(back, p, 1e-4f);
        }
    }
    // The pick ray under a pixel runs from the near plane to the far plane.
    Matrix identity;
    D3DXMatrixIdentity(identity);
    D3DXMatrixLookAtLH(view, {0, 0, -5}, {0, 0, 0}, {0, 1, 0});
    D3DXMatrixPerspectiveFovLH(projection, kPi / 2, 2, 1, 10);
    const Viewport viewport{10, 20, 200, 100, 0, 1};
    Vec3 nearPoint, farPoint;
    D3DXVec3Unproject(nearPoint, {110, 70, 0}, viewport, projection, view, identity);
    D3DXVec3Unproject(farPoint, {110, 70, 1}, viewport, projection, view, identity);
    ExpectVecNear(nearPoint, {0, 0, -4}, 1e-4f);
    // With these planes depth d belongs to view z = 10 / (10 - 9d). An error in d is multiplied by
    // 0.9 at the near plane but by 90 at the far plane, hence the wider tolerance for this point.
    ExpectVecNear(farPoint, {0, 0, 5}, 1e-3f);
}

TEST(D3dxMathTest, InverseTimesMatrixIsIdentity) {
    Matrix r, s, t, p, m, a;
    D3DXMatrixRotationAxis(r, {1, 2, 3}, 0.7f);
    D3DXMatrixScaling(s, 2, 0.5f, 3);
    D3DXMatrixTranslation(t, 4, -5, 6);
    D3DXMatrixPerspectiveFovLH(p, 1.0f, 1.3f, 0.5f, 50);
    D3DXMatrixMultiply(a, r, s);
    // Here the output is also the first input. The result a is affine, while m below also takes in
    // the projection, so the inverse is tried on a matrix whose fourth column is not (0, 0, 0, 1).
    D3DXMatrixMultiply(a, a, t);
    D3DXMatrixMultiply(m, a, p);
    Matrix identity;
    D3DXMatrixIdentity(identity);
    for (const Matrix& x : {r, s, t, p, a, m}) {
        Matrix inverse, product;
        // The determinant pointer is optional. The assertion must come before the products,
        // because a failed inversion leaves no inverse to multiply with.
        ASSERT_NE(D3DXMatrixInverse(inverse, nullptr, x), nullptr);
        ExpectMatrixNear(*D3DXMatrixMultiply(product, inverse, x), identity, 1e-5f);
        ExpectMatrixNear(*D3DXMatrixMultiply(product, x, inverse), identity, 1e-5f);
    }
    float det = 0;
    Matrix inverse;
    D3DXMatrixInverse(inverse, &det, s);
    // For a scaling the determinant is the product of the factors: 2 * 0.5 * 3 = 3.
    EXPECT_FLOAT_EQ(det, 3.0f);
    EXPECT_FLOAT_EQ(D3DXMatrixDeterminant(s), 3.0f);
    ExpectMatrixNear(inverse, Rows({0.5f, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1.0f / 3, 0, 0, 0, 0, 1}));
}

TEST(D3dxMathTest, SingularMatrixHasNoInverseAndLeavesTheOutputAlone) {
    Matrix flat, out;
    // A zero scale on y flattens space onto a plane, which makes the determinant exactly 0.
    D3DXMatrixScaling(flat, 1, 0, 1);
    D3DXMatrixTranslation(out, 7, 8, 9);
    const Matrix before = out;
    // Starts at a value other than 0, so the check below shows that the determinant is written
    // even when the inversion fails.
    float det = -1;
    EXPECT_EQ(D3DXMatrixInverse(out, &det, flat), nullptr);
    EXPECT_EQ(det, 0.0f);
    ExpectMatrixNear(out, before, 0);
}

TEST(D3dxMathTest, ProductHasTheBitsOfEachElementSummedInOrder) {
    // The ball orientations are simulated state: every element must be
    // ((a0 b0 + a1 b1) + a2 b2) + a3 b3 to the bit, signed zeros (-0 + +0 is
    // +0), infinities and NaN included, and no term may be dropped or fused.
    const float specials[] = {0.0f,
                              -0.0f,
                              1.0f,
                              -1.0f,
                              1e-40f,
                              -1e-40f,
                              std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN()};
    // The fixed seed gives the generator the same sequence in each run, so a failing trial can be
    // repeated.
    std::mt19937 g(34);
    std::uniform_real_distribution<float> u(-2, 2);
    // About one entry in three is drawn from the special values and the rest lie between -2 and 2,
    // so ordinary and special terms mix within one sum.
    auto entry = [&] { return g() % 3 == 0 ? specials[g() % std::size(specials)] : u(g); };
    // Comparing bits tells -0 from +0, which == would not. All NaNs are folded into one pattern,
    // because their sign and payload are not part of the requirement.
    auto bits = [](float f) { return std::isnan(f) ? 0x7fc00000u : std::bit_cast<uint32_t>(f); };
    for (int trial = 0; trial < 2000; ++trial) {
        Matrix a, b;
        // The comma operator finishes the draw for a before the draw for b, which keeps the order
        // of random numbers fixed.
        for (int i = 0; i < 16; ++i) a.at(i / 4, i % 4) = entry(), b.at(i / 4, i % 4) = entry();
        Matrix product, intoB = b;
        D3DXMatrixMultiply(product, a, b);
        D3DXMatrixMultiply(intoB, a, intoB);  // the output may be the second input
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 4; ++k) {
                // The sum starts from the first product and not from 0: four products of -0 add up
                // to -0, but a leading +0 would turn that into +0. The inputs a and b must still
                // be unchanged here, which is why the aliased call writes to a copy.
                float sum = a.at(r, 0) * b.at(0, k);
                sum = sum + a.at(r, 1) * b.at(1, k);
                sum = sum + a.at(r, 2) * b.at(2, k);
                sum = sum + a.at(r, 3) * b.at(3, k);
                EXPECT_EQ(bits(product.at(r, k)), bits(sum)) << "m" << r + 1 << k + 1;
                EXPECT_EQ(bits(intoB.at(r, k)), bits(sum)) << "m" << r + 1 << k + 1;
            }
    }
}

TEST(D3dxMathTest, ProductAppliesTheLeftMatrixFirst) {
    Matrix t, s, ts, st;
    D3DXMatrixTranslation(t, 1, 0, 0);
    D3DXMatrixScaling(s, 3, 3, 3);
    D3DXMatrixMultiply(ts, t, s);
    D3DXMatrixMultiply(st, s, t);
    // Translating first gives (1 + 1) * 3 = 6; scaling first, in the next check, gives 1 * 3 + 1 =
    // 4.
    ExpectVecNear(Point({1, 0, 0}, ts), {6, 0, 0});
    ExpectVecNear(Point({1, 0, 0}, st), {4, 0, 0});
    // The output may be one of the inputs.
    D3DXMatrixMultiply(t, t, s);
    ExpectMatrixNear(t, ts, 0);

    Matrix m = Rows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}), tr;
    D3DXMatrixTranspose(tr, m);
    // In m the element at row 2, column 1 is 5 and the one at row 1, column 4 is 4; the transpose
    // swaps their indices.
    EXPECT_EQ(tr.m12, 5);
    EXPECT_EQ(tr.m41, 4);
    EXPECT_TRUE(D3DXMatrixIsIdentity(*D3DXMatrixIdentity(m)));
    // The identity check has no tolerance, so even this tiny element makes it fail.
    m.m43 = 1e-7f;
    EXPECT_FALSE(D3DXMatrixIsIdentity(m));
}

TEST(D3dxMathTest, RotationsTurnTheAxesAsDocumented) {
    Matrix m;
    D3DXMatrixRotationZ(m, kPi / 2);
    // A positive quarter turn about z carries x to y; about x it carries y to z, and about y it
    // carries z to x.
    ExpectVecNear(Point({1, 0, 0}, m), {0, 1, 0});
    D3DXMatrixRotationX(m, kPi / 2);
    ExpectVecNear(Point({0, 1, 0}, m), {0, 0, 1});
    D3DXMatrixRotationY(m, kPi / 2);
    ExpectVecNear(Point({0, 0, 1}, m), {1, 0, 0});

    // About the axis (1, 1, 1), a third of a turn carries x to y to z; the
    // axis need not be unit length.
    D3DXMatrixRotationAxis(m, {2, 2, 2}, 2 * kPi / 3);
    ExpectVecNear(Point({1, 0, 0}, m), {0, 1, 0});
    ExpectVecNear(Point({0, 1, 0}, m), {0, 0, 1});
    ExpectVecNear(Point({0, 0, 1}, m), {1, 0, 0});

    // About a coordinate axis it agrees with the single-axis rotations.
    struct Case {
        // Need not be unit length; the z case below uses 5.
        Vec3 axis;
        Matrix* (*single)(Matrix&, float);
    };
    for (const Case& c : {Case{{1, 0, 0}, D3DXMatrixRotationX}, Case{{0, 1, 0}, D3DXMatrixRotationY},
                          Case{{0, 0, 5}, D3DXMatrixRotationZ}}) {
        Matrix a, b;
        D3DXMatrixRotationAxis(a, c.axis, 0.4f);
        c.single(b, 0.4f);
        ExpectMatrixNear(a, b);
    }
}

TEST(D3dxMathTest, ReflectMirrorsInThePlane) {
    Matrix m;
    D3DXMatrixReflect(m, {1, 0, 0, 0});
    ExpectVecNear(Point({2, 3, 4}, m), {-2, 3, 4});
    // x = 1, given with a normal of length 2.
    D3DXMatrixReflect(m, {2, 0, 0, -2});
    // The plane 2x - 2 = 0 is x = 1 once its normal is scaled to unit length, and x = 3 mirrors to
    // 2 * 1 - 3 = -1. Without that scaling the distance would be counted too large.
    ExpectVecNear(Point({3, 5, 0}, m), {-1, 5, 0});
    D3DXMatrixReflect(m, {0, 1, 0, 0});
    ExpectVecNear(Point({2, 3, 4}, m), {2, -3, 4});
}

TEST(D3dxMathTest, TransformsOfPointsAndDirections) {
    Matrix m;
    D3DXMatrixTranslation(m, 1, 2, 3);
    Vec3 r;
    // A direction is transformed without the fourth row, so the translation does not move it.
    ExpectVecNear(*D3DXVec3TransformNormal(r, {1, 1, 1}, m), {1, 1, 1});
    ExpectVecNear(*D3DXVec3TransformCoord(r, {1, 1, 1}, m), {2, 3, 4});
    // The coordinate transform divides by w.
    m.m44 = 2;
    // The point becomes (2, 3, 4) with w = 2, and dividing gives (1, 1.5, 2). The four-component
    // transform below keeps x = 2 and w = 2 undivided.
    ExpectVecNear(*D3DXVec3TransformCoord(r, {1, 1, 1}, m), {1, 1.5f, 2});
    Vec4 w;
    D3DXVec3Transform(w, {1, 1, 1}, m);
    EXPECT_EQ(w.x, 2);
    EXPECT_EQ(w.w, 2);
}

TEST(D3dxMathTest, PlanesFromPointsDotsAndLines) {
    Plane p;
    // The normal is (second - first) cross (third - first) = (3, 0, 0) x (0, 2, 0) = (0, 0, 6),
    // scaled to (0, 0, 1). Then d = -1 puts the first point on the plane.
    D3DXPlaneFromPoints(p, {0, 0, 1}, {3, 0, 1}, {0, 2, 1});
    EXPECT_FLOAT_EQ(p.a, 0);
    EXPECT_FLOAT_EQ(p.b, 0);
    EXPECT_FLOAT_EQ(p.c, 1);
    EXPECT_FLOAT_EQ(p.d, -1);
    // A point includes d, 5 - 1 = 4, its signed distance from this unit-normal plane. A direction
    // leaves d out and gives 5.
    EXPECT_FLOAT_EQ(D3DXPlaneDotCoord(p, {7, 8, 5}), 4);
    EXPECT_FLOAT_EQ(D3DXPlaneDotNormal(p, {7, 8, 5}), 5);
    // The winding sets the side the normal faces.
    D3DXPlaneFromPoints(p, {0, 0, 1}, {0, 2, 1}, {3, 0, 1});
    EXPECT_FLOAT_EQ(p.c, -1);

    D3DXPlaneFromPoints(p, {0, 0, 1}, {3, 0, 1}, {0, 2, 1});
    Vec3 hit{9, 9, 9};
    // z rises from 0 to 2 and meets z = 1 halfway, at (1, 2, 1).
    ASSERT_NE(D3DXPlaneIntersectLine(hit, p, {0, 0, 0}, {2, 4, 2}), nullptr);
    ExpectVecNear(hit, {1, 2, 1});
    // The line is unbounded: both points on one side still meet the plane.
    ASSERT_NE(D3DXPlaneIntersectLine(hit, p, {0, 0, 3}, {1, 0, 2}), nullptr);
    // z falls as 3 - t, so the plane is met at t = 2, beyond the second point.
    ExpectVecNear(hit, {2, 0, 1});
    hit = {9, 9, 9};
    // The line is parallel to the plane, so there is no meeting point, and hit must keep the
    // marker values set just above.
    EXPECT_EQ(D3DXPlaneIntersectLine(hit, p, {0, 0, 0}, {1, 1, 0}), nullptr);
    ExpectVecNear(hit, {9, 9, 9}, 0);

    Plane n;
    // The normal (0, 3, 4) has length 5, and d is divided by it too: 10 / 5 = 2. Otherwise the
    // plane itself would move.
    D3DXPlaneNormalize(n, {0, 3, 4, 10});
    EXPECT_FLOAT_EQ(n.b, 0.6f);
    EXPECT_FLOAT_EQ(n.c, 0.8f);
    EXPECT_FLOAT_EQ(n.d, 2);
}

TEST(D3dxMathTest, BoxProbeMeetsTheBoxAlongTheHalfLine) {
    const Vec3 lo{-1, -1, -1}, hi{1, 1, 1};
    struct Case {
        Vec3 position, direction;
        bool hits;
    };
    // The box is closed, so touching counts. In the corner case x reaches -1 at t = 4, just when y
    // = -5 + 1.5 * 4 = 1 leaves the box. With a y step of 2, y leaves at t = 3, before x enters at
    // t = 4, and the probe misses.
    const Case cases[] = {
        {{-5, 0, 0}, {1, 0, 0}, true},        // straight in
        {{-5, 0, 0}, {1, 0.1f, 0.1f}, true},  // slanting in
        {{-5, 0, 0}, {-1, 0, 0}, false},      // the box is behind the start
        {{-5, 3, 0}, {1, 0, 0}, false},       // passes beside it
        {{-5, -5, 0}, {1, 1, 0}, true},       // diagonally through
        {{-5, -5, 0}, {1, 1.5f, 0}, true},    // touches a corner
        {{-5, -5, 0}, {1, 2, 0}, false},      // passes the corner
        {{0, 0, 0}, {0, 0, 1}, true},         // starts inside
        {{-5, 1, 0}, {1, 0, 0}, true},        // runs along a face
        {{-5, 1.0001f, 0}, {1, 0, 0}, false}, // just outside that face
        {{0, 0, 5}, {0, 0, -0.001f}, true},   // the length of the direction does not matter
        {{0, 0, 5}, {0, 0, 0}, false},        // no direction, outside
    };
    for (const Case& c : cases) {
        EXPECT_EQ(D3DXBoxBoundProbe(lo, hi, c.position, c.direction), c.hits)
            << c.position.x << "," << c.position.y << "," << c.position.z << " along " << c.direction.x << ","
            << c.direction.y << "," << c.direction.z;
    }
}

TEST(D3dxMathTest, SphereProbeMeetsTheSphereAlongTheHalfLine) {
    struct Case {
        Vec3 position, direction;
        bool hits;
    };
    // The sphere has its centre at (1, 0, 0) and radius 2, so lines along x pass at a distance
    // equal to their y: 1.9 hits and 2.5 misses. The start (1, 1, 1) is about 1.41 from the
    // centre, hence inside.
    const Case cases[] = {
        {{-5, 0, 0}, {1, 0, 0}, true},
        {{-5, 0, 0}, {-1, 0, 0}, false},
        {{-5, 2.5f, 0}, {1, 0, 0}, false},
        {{-5, 1.9f, 0}, {1, 0, 0}, true},
        {{1, 1, 1}, {1, 0, 0}, true},  // starts inside
        {{-5, 0, 0}, {0, 0, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(D3DXSphereBoundProbe({1, 0, 0}, 2, c.position, c.direction), c.hits) << c.position.y;
}

TEST(D3dxMathTest, VectorHelpers) {
    Vec3 v;
    ExpectVecNear(*D3DXVec3Cross(v, {1, 0, 0}, {0, 1, 0}), {0, 0, 1}, 0);
    ExpectVecNear(*D3DXVec3Normalize(v, {0, 3, 4}), {0, 0.6f, 0.8f});
    // A zero vector has no direction; it stays zero and does not turn into NaN from a division by
    // 0.
    ExpectVecNear(*D3DXVec3Normalize(v, {0, 0, 0}), {0, 0, 0}, 0);
    // The factor is not limited to 0 to 1: 1.5 goes half a step past the second vector.
    ExpectVecNear(*D3DXVec3Lerp(v, {0, 0, 0}, {2, 4, 6}, 1.5f), {3, 6, 9});
    ExpectVecNear(*D3DXVec3Minimize(v, {1, 5, -2}, {3, 0, -1}), {1, 0, -2}, 0);
    ExpectVecNear(*D3DXVec3Maximize(v, {1, 5, -2}, {3, 0, -1}), {3, 5, -1}, 0);
    EXPECT_EQ(D3DXVec3Length({2, 3, 6}), 7);
    // This is the z of the cross product, 1 * 1 - 0 * 0; it is positive when the second vector
    // lies counter-clockwise of the first.
    EXPECT_EQ(D3DXVec2CCW({1, 0}, {0, 1}), 1);
    Vec2 w;
    D3DXVec2Normalize(w, {3, -4});
    EXPECT_FLOAT_EQ(w.y, -0.8f);
}

}  // namespace
