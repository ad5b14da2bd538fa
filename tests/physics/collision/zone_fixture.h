#pragma once
// Helpers for the zone tree tests: collision strips made straight in a table
// state, a tree's bytes, and a field-by-field comparison of two trees.
#include <gtest/gtest.h>

#include <QByteArray>
#include <initializer_list>
#include <memory>
#include <vector>

#include "foundation/records.h"
#include "foundation/vector_math.h"
#include "physics/collision/cls_zone.h"
#include "physics/table_state.h"

// An empty table state: vertex 0 and strip 0 unused.
inline TableState EmptyTable() {
    TableState table;
    table.CollisionVertices.assign(1, Vec3{});
    table.CollisionStrips.assign(1, CollisionStrip{});
    return table;
}

inline int16_t AddVertex(TableState& table, const Vec3& p) {
    table.CollisionVertices.push_back(p);
    return static_cast<int16_t>(table.CollisionVertices.size() - 1);
}

// A strip or fan over existing vertices, each triangle's plane taken from its
// corners in the order that keeps the first triangle's winding.
inline void AddStrip(TableState& table, const std::vector<int16_t>& indices, bool isfan,
                     int32_t material = 1) {
    CollisionStrip strip;
    strip.Indices.assign(1, 0);
    strip.Indices.insert(strip.Indices.end(), indices.begin(), indices.end());
    strip.Planes.assign(1, Plane{});
    auto at = [&](size_t k) {
        return table.CollisionVertices[static_cast<size_t>(strip.Indices[k])];
    };
    for (size_t k = 1; k + 2 < strip.Indices.size(); ++k) {
        Plane p;
        if (isfan)
            D3DXPlaneFromPoints(p, at(1), at(k + 1), at(k + 2));
        else if (k % 2 == 1)
            D3DXPlaneFromPoints(p, at(k), at(k + 1), at(k + 2));
        else
            D3DXPlaneFromPoints(p, at(k), at(k + 2), at(k + 1));
        strip.Planes.push_back(p);
    }
    strip.MaterialIndex = material;
    strip.isfan = isfan;
    table.CollisionStrips.push_back(strip);
}

// One triangle over three new vertices, as a strip of its own.
inline void AddTriangle(TableState& table, const Vec3& a, const Vec3& b, const Vec3& c,
                        int32_t material = 1) {
    const int16_t i = AddVertex(table, a);
    AddVertex(table, b);
    AddVertex(table, c);
    AddStrip(table, {i, static_cast<int16_t>(i + 1), static_cast<int16_t>(i + 2)}, false, material);
}

// A small triangle facing up with its lower-left corner at (x, y, z).
inline void AddSmallTriangle(TableState& table, float x, float y, float size, int32_t material = 1,
                             float z = 0) {
    AddTriangle(table, {x, y, z}, {x + size, y, z}, {x, y + size, z}, material);
}

inline ClsExtents Box(const Vec3& low, const Vec3& high) {
    ClsExtents box;
    box.Update(low);
    box.Update(high);
    return box;
}

inline std::unique_ptr<ClsZone> BuildZones(const TableState& table, const ClsExtents& box,
                                           int32_t leather = 0) {
    std::unique_ptr<ClsZone> zone;
    BuildTableZones(box, leather, table, zone);
    return zone;
}

inline QByteArray ZoneBytes(const ClsZone& zone) {
    RecordWriter w;
    zone.save(w);
    return w.Data();
}

inline void ExpectSameBox(const ClsExtents& a, const ClsExtents& b) {
    EXPECT_TRUE(Vec3Equal(a.MinCorner(), b.MinCorner()));
    EXPECT_TRUE(Vec3Equal(a.MaxCorner(), b.MaxCorner()));
}

// Boxes, depths, planes, triangles and hot flags, in the same order.
inline void ExpectSameZone(const ClsZone& a, const ClsZone& b) {
    SCOPED_TRACE(testing::Message() << "zone at depth " << a.depth);
    ExpectSameBox(a.extents, b.extents);
    EXPECT_EQ(a.depth, b.depth);
    ASSERT_EQ(a.PlaneCount(), b.PlaneCount());
    for (int i = 1; i <= a.PlaneCount(); ++i) {
        const ClsCollisionPlane& p = a.CollisionPlane(i);
        const ClsCollisionPlane& q = b.CollisionPlane(i);
        ExpectSameBox(p.extents, q.extents);
        EXPECT_EQ(p.plane().a, q.plane().a);
        EXPECT_EQ(p.plane().b, q.plane().b);
        EXPECT_EQ(p.plane().c, q.plane().c);
        EXPECT_EQ(p.plane().d, q.plane().d);
        ASSERT_EQ(p.triangles, q.triangles);
        for (int k = 1; k <= p.triangles; ++k) {
            const ClsCollisionTriangle& s = p.triangle(k);
            const ClsCollisionTriangle& t = q.triangle(k);
            EXPECT_EQ(s.MaterialIndex, t.MaterialIndex);
            ExpectSameBox(s.extents, t.extents);
            EXPECT_EQ(s.HOTEDGES, t.HOTEDGES);
            for (int e = 1; e <= 3; ++e) {
                EXPECT_EQ(s.v(e), t.v(e));
                EXPECT_EQ(s.HotEdge(e), t.HotEdge(e));
            }
        }
    }
    ASSERT_EQ(a.ChildCount(), b.ChildCount());
    for (int c = 1; c <= a.ChildCount(); ++c) ExpectSameZone(a.Child(c), b.Child(c));
}

// The materials of a plane's triangles in order (the tests number their
// triangles by material).
inline std::vector<int32_t> MaterialOrder(const ClsCollisionPlane& plane) {
    std::vector<int32_t> out;
    for (int k = 1; k <= plane.triangles; ++k) out.push_back(plane.triangle(k).MaterialIndex);
    return out;
}

inline std::vector<int16_t> Corners(const ClsCollisionTriangle& tri) {
    return {tri.v(1), tri.v(2), tri.v(3)};
}

inline std::vector<bool> HotFlags(const ClsCollisionTriangle& tri) {
    return {tri.HotEdge(1), tri.HotEdge(2), tri.HotEdge(3)};
}
