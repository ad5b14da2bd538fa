/*
 * Builds, stores and tests one collision triangle, whose corners are vertex indices resolved
 * through the table. Setup or Load sets the corners and derives the edge directions and the
 * hot-edge list from them; HeatEdge then keeps flags, count and list in step. ContainsPoint relies
 * on those stored directions, so vertices that change afterwards would leave the directions and
 * the box out of date.
 */
#include "physics/collision/cls_collision_triangle.h"

#include <cmath>

#include "foundation/records.h"
#include "physics/collision/cls_collision_plane.h"

namespace {

int16_t Sign(float value) { return value > 0 ? 1 : (value < 0 ? -1 : 0); }

}  // namespace

void ClsCollisionTriangle::save(RecordWriter& ff) const {
    ff.Long(MaterialIndex);
    extents.save(ff);
    for (int edge = 1; edge <= 3; ++edge) {
        ff.Boolean(hot_[edge]);
        ff.Integer(corner_[edge]);
    }
}

void ClsCollisionTriangle::HeatEdge(int index) {
    bool& hot = hot_[Checked(index)];
    if (hot) return;
    hot = true;
    ++HOTEDGES;
    ListHotEdges();
}

void ClsCollisionTriangle::ListHotEdges() {
    hotEdgeCount_ = 0;
    for (int16_t edge = 1; edge <= 3; ++edge) {
        if (!hot_[edge]) continue;
        // The last term is the next corner, wrapping round: edge 1 gives 2, edge 2 gives 3, and
        // edge 3 gives 3 % 3 + 1 = 1.
        hotEdges_[hotEdgeCount_++] = {edge, corner_[edge], corner_[edge % 3 + 1]};
    }
}

void ClsCollisionTriangle::Setup(int16_t corner1, int16_t corner2, int16_t corner3,
                                 int32_t material, const TableState& table, float normalX,
                                 float normalY, float normalZ) {
    corner_[1] = corner1;
    corner_[2] = corner2;
    corner_[3] = corner3;
    MaterialIndex = material;
    // Flags already set survive Setup, so their list entries must take up the new corner indices.
    ListHotEdges();
    const Vec3& p1 = CollisionVertex(table, corner1);
    const Vec3& p2 = CollisionVertex(table, corner2);
    const Vec3& p3 = CollisionVertex(table, corner3);
    ComputeEdgeDirections(table);
    // 0.33333334 is the Single nearest to one third.
    Centroid_ = Vec3Scale(Vec3Add(Vec3Add(p1, p2), p3), 0.33333334f);
    Normal_ = {normalX, normalY, normalZ};
    // The box is not reset first, so a second Setup would leave it around the old corners as well.
    extents.Update(p1);
    extents.Update(p2);
    extents.Update(p3);
}

void ClsCollisionTriangle::ComputeEdgeDirections(const TableState& table) {
    const Vec3& p1 = CollisionVertex(table, corner_[1]);
    const Vec3& p2 = CollisionVertex(table, corner_[2]);
    const Vec3& p3 = CollisionVertex(table, corner_[3]);
    edgeDirection_[1] = Vec3Normalize(Vec3Sub(p2, p1));
    edgeDirection_[2] = Vec3Normalize(Vec3Sub(p3, p2));
    edgeDirection_[3] = Vec3Normalize(Vec3Sub(p1, p3));
}

bool ClsCollisionTriangle::LiesInPlane(const TableState& table, const Plane& plane) const {
    for (int corner = 1; corner <= 3; ++corner) {
        // Compared in double: exactly "no more than 1 mm", not the float nearest to it.
        const float distance = D3DXPlaneDotCoord(plane, CornerPosition(table, corner));
        // Written as a negated <= so that a NaN distance is refused too. The distance is in metres
        // only when the plane's normal has unit length.
        if (!(std::fabs(static_cast<double>(distance)) <= 0.001)) return false;
    }
    return true;
}

void ClsCollisionTriangle::Load(RecordReader& ff, const TableState& table) {
    // The loop below adds to this count, so it must start from zero even when the triangle was in
    // use before.
    HOTEDGES = 0;
    MaterialIndex = ff.Long();
    extents.Load(ff);
    for (int edge = 1; edge <= 3; ++edge) {
        hot_[edge] = ff.Boolean();
        corner_[edge] = ff.Integer();
        if (hot_[edge]) ++HOTEDGES;
    }
    // The hot-edge list and the directions are not in the record; both need all three corners,
    // hence their place after the loop.
    ListHotEdges();
    ComputeEdgeDirections(table);
}

// q is inside when it lies on the same side of all three edges. For corners (0,0,0), (1,0,0),
// (0,1,0) and normal (0,0,1), q = (0.25, 0.25, z) gives -1, -1, -1 and is inside at any height z;
// q = (1, 1, z) gives -1, then +1, and is refused at the second edge.
bool ClsCollisionTriangle::ContainsPoint(const ClsCollisionPlane& plane, const TableState& table,
                                         const Vec3& q) const {
    const Plane& p = plane.plane();
    const Vec3 n{p.a, p.b, p.c};
    // The side of edge i's line that q lies on, seen along the normal.
    auto side = [&](int i) {
        const Vec3 fromCorner = Vec3Sub(q, CollisionVertex(table, corner_[i]));
        return Sign(Vec3Dot(Vec3Cross(fromCorner, edgeDirection_[i]), n));
    };
    const int16_t s1 = side(1);
    // A point exactly on an edge shared by two triangles is thus accepted by both, leaving no gap
    // between them.
    if (s1 == 0) return true;
    const int16_t s2 = side(2);
    if (s2 == 0) return true;
    if (s2 != s1) return false;
    const int16_t s3 = side(3);
    if (s3 == 0) return true;
    return s3 == s2;
}

bool TriangleInside(const ClsExtents& box, const TableState& table, const ClsCollisionTriangle& tri,
                    float margin) {
    for (int corner = 1; corner <= 3; ++corner) {
        // Testing the corners is enough: a box that holds all three holds the whole triangle
        // between them.
        if (!box.Contains(tri.CornerPosition(table, corner), margin)) return false;
    }
    return true;
}
