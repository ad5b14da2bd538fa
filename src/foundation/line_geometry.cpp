/*
 * Finds a point's distance from a line as parallelogram area over base length.
 */
#include "foundation/line_geometry.h"

float DistFromLine(const Vec3& c, const Vec3& a, const Vec3& b) {
    const Vec3 along = Vec3Sub(b, a);
    return Vec3Length(Vec3Cross(along, Vec3Sub(c, a))) / Vec3Length(along);
}
