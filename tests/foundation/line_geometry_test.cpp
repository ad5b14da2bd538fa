#include <gtest/gtest.h>

#include "foundation/line_geometry.h"

namespace {

TEST(LineGeometryTest, DistanceFromTheUnboundedLine) {
    struct Case {
        Vec3 c;
        float distance;
    };
    const Vec3 a = MakeVec3(1, 1, 0);
    const Vec3 b = MakeVec3(3, 1, 0);  // the line y = 1 in the plane z = 0
    for (const Case& k : {Case{{2, 4, 4}, 5},       // beside the segment
                          Case{{-7, 1, 2}, 2},      // beyond its start: the line is unbounded
                          Case{{10, 1, 0}, 0}}) {   // on the line
        SCOPED_TRACE(k.distance);
        EXPECT_FLOAT_EQ(DistFromLine(k.c, a, b), k.distance);
        // Which two points name the line does not matter.
        EXPECT_FLOAT_EQ(DistFromLine(k.c, b, MakeVec3(-5, 1, 0)), k.distance);
    }
}

}  // namespace
