#include <gtest/gtest.h>

#include <array>
#include <span>
#include <vector>

#include "collision_fixture.h"
#include "foundation/cls_extents.h"
#include "physics/collision/cls_collision_plane.h"
#include "physics/collision/cls_collision_triangle.h"
#include "platform/system/program_error.h"
#include "zone_fixture.h"

namespace {

ClsCollisionPlane PlaneWithNormal(float a, float b, float c, float d = 0) {
    ClsCollisionPlane plane;
    plane.plane(Plane{a, b, c, d});
    return plane;
}

// The right triangle (0, 0, 0), (1, 0, 0), (0, 1, 0) and a spare corner.
TableState RightTriangleTable() {
    return TableWithVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {3, 4, 0}});
}

}  // namespace

TEST(ClsCollisionTriangleTest, SetupComputesDirectionsCentroidAndBox) {
    const TableState table = TableWithVertices({{0, 0, 0}, {3, 0, 0}, {3, 4, 1}});
    ClsCollisionTriangle tri;
    tri.Setup(1, 2, 3, 7, table, 0.25f, -0.5f, 1);
    EXPECT_EQ(tri.v(1), 1);
    EXPECT_EQ(tri.v(2), 2);
    EXPECT_EQ(tri.v(3), 3);
    EXPECT_EQ(tri.MaterialIndex, 7);
    EXPECT_TRUE(Vec3Equal(tri.EdgeDirection(1), {1, 0, 0}));
    EXPECT_TRUE(Vec3Equal(tri.EdgeDirection(2), Vec3Normalize({0, 4, 1})));
    EXPECT_TRUE(Vec3Equal(tri.EdgeDirection(3), Vec3Normalize({-3, -4, -1})));
    // The mean is taken with the Single nearest to one third, not by dividing by 3.
    EXPECT_TRUE(Vec3Equal(tri.GetCentroid(), {6 * 0.33333334f, 4 * 0.33333334f, 0.33333334f}));
    EXPECT_TRUE(Vec3Equal(tri.GetNormal(), {0.25f, -0.5f, 1}));
    EXPECT_TRUE(Vec3Equal(tri.extents.MinCorner(), {0, 0, 0}));
    EXPECT_TRUE(Vec3Equal(tri.extents.MaxCorner(), {3, 4, 1}));
    EXPECT_EQ(tri.HOTEDGES, 0);
    for (int e = 0; e <= 3; ++e) EXPECT_FALSE(tri.HotEdge(e));
}

TEST(ClsCollisionTriangleTest, HeatEdgeCountsEachEdgeOnceAndIndicesAreChecked) {
    const TableState table = RightTriangleTable();
    auto tri = MakeTriangle(table, 1, 2, 3);
    tri->HeatEdge(2);
    tri->HeatEdge(2);
    tri->HeatEdge(3);
    EXPECT_EQ(tri->HOTEDGES, 2);
    EXPECT_FALSE(tri->HotEdge(1));
    EXPECT_TRUE(tri->HotEdge(2));
    EXPECT_TRUE(tri->HotEdge(3));
    // Index 0 exists and is unused; 4 and -1 are outside every list.
    EXPECT_EQ(tri->v(0), 0);
    EXPECT_EQ(ErrorNumber([&] { tri->v(4); }), 9);
    EXPECT_EQ(ErrorNumber([&] { tri->HotEdge(4); }), 9);
    EXPECT_EQ(ErrorNumber([&] { tri->HeatEdge(-1); }), 9);
    EXPECT_EQ(ErrorNumber([&] { MakeTriangle(table, 1, 2, 5); }), 9);
    EXPECT_EQ(ErrorNumber([&] { MakeTriangle(table, 0, 1, 2); }), 9);
}

TEST(ClsCollisionTriangleTest, HotEdgesListsTheHotEdgesInIndexOrderWithTheirCorners) {
    const TableState table = RightTriangleTable();
    auto tri = MakeTriangle(table, 2, 4, 3);
    EXPECT_TRUE(tri->HotEdges().empty());
    // Heated out of order, and one edge twice.
    tri->HeatEdge(3);
    tri->HeatEdge(1);
    tri->HeatEdge(3);
    auto expectEdges = [](const ClsCollisionTriangle& t, std::vector<std::array<int16_t, 3>> want,
                          const char* why) {
        const std::span<const ClsHotEdge> got = t.HotEdges();
        ASSERT_EQ(got.size(), want.size()) << why;
        for (size_t k = 0; k < want.size(); ++k) {
            EXPECT_EQ(got[k].edge, want[k][0]) << why << " " << k;
            EXPECT_EQ(got[k].from, want[k][1]) << why << " " << k;
            EXPECT_EQ(got[k].to, want[k][2]) << why << " " << k;
        }
    };
    expectEdges(*tri, {{1, 2, 4}, {3, 3, 2}}, "heated");

    // New corners keep the flags; the list follows the corners.
    tri->Setup(1, 2, 3, 0, table, 0, 0, 1);
    expectEdges(*tri, {{1, 1, 2}, {3, 3, 1}}, "set up again");

    // A triangle read back lists what the record's flags say.
    tri->HeatEdge(2);
    RecordWriter w;
    tri->save(w);
    RecordReader r(w.Data());
    ClsCollisionTriangle back;
    back.HeatEdge(1);
    back.Load(r, table);
    expectEdges(back, {{1, 1, 2}, {2, 2, 3}, {3, 3, 1}}, "loaded");
}

TEST(ClsCollisionTriangleTest, LiesInPlaneAllowsOneMillimetre) {
    const TableState table =
        TableWithVertices({{0, 0, 0.0009f}, {1, 0, -0.0009f}, {0, 1, 0.0009f}, {0, 1, 0.0011f}});
    const Plane bed{0, 0, 1, 0};
    EXPECT_TRUE(MakeTriangle(table, 1, 2, 3)->LiesInPlane(table, bed));
    EXPECT_FALSE(MakeTriangle(table, 1, 2, 4)->LiesInPlane(table, bed));
    // The offset counts: the same corners against the plane z = 0.001.
    EXPECT_TRUE(MakeTriangle(table, 1, 4, 3)->LiesInPlane(table, Plane{0, 0, 1, -0.001f}));
    EXPECT_FALSE(MakeTriangle(table, 2, 4, 3)->LiesInPlane(table, Plane{0, 0, 1, -0.001f}));
}

TEST(ClsCollisionTriangleTest, ContainsPointIsThePrismTestWithEarlyExitOnZero) {
    const TableState table = RightTriangleTable();
    const auto tri = MakeTriangle(table, 1, 2, 3);
    const auto swapped = MakeTriangle(table, 1, 3, 2);
    // Off the edge lines the winding does not matter. On an edge's line the
    // answer depends on which edge is tested first, so swapping two corners
    // (which renumbers the edges) can change it.
    struct Case {
        Vec3 q;
        bool inside;
        bool insideSwapped;
        const char* why;
    };
    const Case cases[] = {
        {{0.25f, 0.25f, 0}, true, true, "inside"},
        {{0.25f, 0.25f, 5}, true, true, "inside, far above the plane"},
        {{0.25f, 0.25f, -5}, true, true, "inside, far below the plane"},
        {{2, 0.1f, 0}, false, false, "beyond the hypotenuse"},
        {{-0.1f, 0.5f, 0}, false, false, "beyond the y axis side"},
        {{0.5f, -0.1f, 0}, false, false, "beyond the x axis side"},
        {{2, 0, 0}, true, false, "on the x axis line, outside: edge 1 gives 0 and ends the test"},
        {{-1, 2, 0}, true, true, "on the hypotenuse's line, outside"},
        {{0, 0.5f, 0}, true, true, "on the y axis side"},
        {{0, -1, 0}, false, true, "on the y axis line, outside: edges 1 and 2 disagree first"},
        {{0, 0, 3}, true, true, "above a corner"},
    };
    const ClsCollisionPlane planes[] = {PlaneWithNormal(0, 0, 1), PlaneWithNormal(0, 0, -1)};
    for (const ClsCollisionPlane& plane : planes) {
        for (const Case& c : cases) {
            EXPECT_EQ(tri->ContainsPoint(plane, table, c.q), c.inside) << c.why;
            EXPECT_EQ(swapped->ContainsPoint(plane, table, c.q), c.insideSwapped)
                << "swapped: " << c.why;
        }
    }
}

TEST(ClsCollisionTriangleTest, ContainsPointMeasuresAlongThePlaneNormal) {
    // A triangle in the plane x = 1, tested against that plane's normal.
    const TableState table = TableWithVertices({{1, 0, 0}, {1, 2, 0}, {1, 0, 2}});
    const auto tri = MakeTriangle(table, 1, 2, 3);
    const ClsCollisionPlane wall = PlaneWithNormal(1, 0, 0, -1);
    EXPECT_TRUE(tri->ContainsPoint(wall, table, {1, 0.5f, 0.5f}));
    EXPECT_TRUE(tri->ContainsPoint(wall, table, {-7, 0.5f, 0.5f}));
    EXPECT_FALSE(tri->ContainsPoint(wall, table, {1, 1.5f, 1.5f}));
}

TEST(ClsCollisionTriangleTest, ContainsPointLooksUpOnlyTheCornersItNeeds) {
    const TableState table = RightTriangleTable();
    const auto tri = MakeTriangle(table, 1, 2, 3);
    TableState shrunk = table;
    shrunk.CollisionVertices.resize(3);  // corner 3's vertex is gone
    const ClsCollisionPlane plane = PlaneWithNormal(0, 0, 1);
    // Edge 1 gives 0 or disagrees with edge 2 before corner 3 is needed.
    EXPECT_TRUE(tri->ContainsPoint(plane, shrunk, {2, 0, 0}));
    EXPECT_EQ(ErrorNumber([&] { tri->ContainsPoint(plane, shrunk, {0.25f, 0.25f, 0}); }), 9);
}

TEST(ClsCollisionTriangleTest, RecordIsFortyBytesInFieldOrder) {
    const TableState table = RightTriangleTable();
    const auto tri = MakeTriangle(table, 2, 4, 3, 0x01020304);
    tri->HeatEdge(1);
    tri->HeatEdge(3);
    RecordWriter w;
    tri->save(w);
    const QByteArray& b = w.Data();
    ASSERT_EQ(b.size(), 40);
    EXPECT_EQ(LongAt(b, 0), 0x01020304);
    const float box[] = {0, 0, 0, 3, 4, 0};  // XMin, YMin, ZMin, XMax, YMax, ZMax
    for (int i = 0; i < 6; ++i) EXPECT_EQ(SingleAt(b, 4 + 4 * i), box[i]) << i;
    const int16_t edges[] = {-1, 2, 0, 4, -1, 3};  // hot flag, first corner; edges 1..3
    for (int i = 0; i < 6; ++i) EXPECT_EQ(IntegerAt(b, 28 + 2 * i), edges[i]) << i;
}

TEST(ClsCollisionTriangleTest, LoadRestoresTheRecordAndRecomputesDirections) {
    const TableState table = RightTriangleTable();
    const auto tri = MakeTriangle(table, 2, 4, 3, 9);
    tri->HeatEdge(2);
    tri->HeatEdge(3);
    RecordWriter w;
    tri->save(w);

    RecordReader r(w.Data());
    ClsCollisionTriangle back;
    back.Load(r, table);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(back.MaterialIndex, 9);
    EXPECT_TRUE(Vec3Equal(back.extents.MinCorner(), tri->extents.MinCorner()));
    EXPECT_TRUE(Vec3Equal(back.extents.MaxCorner(), tri->extents.MaxCorner()));
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(back.v(i), tri->v(i));
        EXPECT_EQ(back.HotEdge(i), tri->HotEdge(i));
        EXPECT_TRUE(Vec3Equal(back.EdgeDirection(i), tri->EdgeDirection(i)));
    }
    EXPECT_EQ(back.HOTEDGES, 2);
    EXPECT_TRUE(Vec3Equal(back.GetNormal(), {0, 0, 0}));
    EXPECT_TRUE(Vec3Equal(back.GetCentroid(), {0, 0, 0}));

    // The directions come from the table state given to Load, not the file:
    // the same record over moved vertices gives the moved edges.
    TableState moved = table;
    moved.CollisionVertices[4] = {1, 5, 0};
    RecordReader again(w.Data());
    ClsCollisionTriangle other;
    other.Load(again, moved);
    EXPECT_TRUE(Vec3Equal(other.EdgeDirection(1), {0, 1, 0}));
    EXPECT_TRUE(Vec3Equal(other.extents.MaxCorner(), {3, 4, 0}));  // the box is as stored
}

namespace {

}  // namespace

TEST(ClsCollisionTriangleTest, TriangleInsideNeedsEveryCorner) {
    const TableState table = TableWithVertices(
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1.5f, 0, 0}, {0, 0, 50}, {0.5f, 0.5f, 0}});
    const ClsExtents box = Box({0, 0, -1}, {1, 1, 1});
    EXPECT_TRUE(TriangleInside(box, table, *MakeTriangle(table, 1, 2, 3), 0));
    EXPECT_FALSE(TriangleInside(box, table, *MakeTriangle(table, 1, 4, 3), 0));
    EXPECT_TRUE(TriangleInside(box, table, *MakeTriangle(table, 1, 4, 3), 0.5f));
    EXPECT_FALSE(TriangleInside(box, table, *MakeTriangle(table, 1, 2, 5), 0.5f));

    // Corner 1 first, stopping at the first corner outside: in a table that
    // has lost vertex 6, a triangle starting outside the box never looks it up.
    const auto startsOutside = MakeTriangle(table, 5, 2, 6);
    const auto endsMissing = MakeTriangle(table, 1, 2, 6);
    TableState shrunk = table;
    shrunk.CollisionVertices.resize(6);
    EXPECT_FALSE(TriangleInside(box, shrunk, *startsOutside, 0));
    try {
        TriangleInside(box, shrunk, *endsMissing, 0);
        FAIL() << "a corner outside CollisionVertices must raise";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.Number(), 9);
    }
}
