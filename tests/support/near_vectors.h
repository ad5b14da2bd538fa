#pragma once
// A vector compared with the one expected coordinate by coordinate.
#include <gtest/gtest.h>

#include "platform/gfx/d3dx_types.h"

inline void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-6f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
