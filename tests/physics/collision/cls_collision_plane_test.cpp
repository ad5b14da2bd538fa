/*
 * Checks how a collision plane stores triangles, counts their hot edges and travels through its
 * binary record. The tests build a small vertex table, cut triangles from it and hand them to
 * planes as shared pointers, so a change made through one holder shows in another. Slots are
 * numbered from 1, and the public triangle count, not the room, decides what is summed and saved.
 * Records hold corner numbers instead of positions, so loading needs the vertex table as well.
 */
#include <gtest/gtest.h>

#include <vector>

#include "collision_fixture.h"
#include "physics/collision/cls_collision_plane.h"
#include "platform/system/program_error.h"

namespace {

// A strip of unit squares along x on the bed: vertices 2k+1 = (k, 0, 0) and
// 2k+2 = (k, 1, 0) for k = 0..columns.
TableState BedStrip(int columns) {
    // Slot 0 has to be occupied already, so that the first vertex pushed gets index 1. With
    // columns = 1 the strip holds vertices 1 to 4.
    TableState table = TableWithVertices({});
    for (int k = 0; k <= columns; ++k) {
        table.CollisionVertices.push_back({float(k), 0, 0});
        table.CollisionVertices.push_back({float(k), 1, 0});
    }
    return table;
}

// Triangle k (0-based) of that strip: vertices k + 1 to k + 3, every
// triangle wound as the first.
std::shared_ptr<ClsCollisionTriangle> StripTriangle(const TableState& table, int k) {
    const int16_t first = static_cast<int16_t>(k + 1);
    // Odd triangles swap their last two corners, since neighbours in a strip otherwise wind in
    // opposite directions. For k = 1 the corners are 2, 4, 3, which turn the same way as 1, 2, 3.
    return k % 2 == 0 ? MakeTriangle(table, first, first + 1, first + 2, k + 1)
                      : MakeTriangle(table, first, first + 2, first + 1, k + 1);
}

}  // namespace

TEST(ClsCollisionPlaneTest, AddTriangleAppendsGrowsByTenAndWidensTheBox) {
    const TableState table = BedStrip(6);
    ClsCollisionPlane plane;
    EXPECT_EQ(plane.triangles, 0);
    EXPECT_EQ(plane.TriangleRoom(), 10);
    std::vector<std::shared_ptr<ClsCollisionTriangle>> added;
    for (int k = 0; k < 11; ++k) {
        added.push_back(StripTriangle(table, k));
        plane.AddTriangle(added.back(), table);
        // The first ten triangles fit the initial room. The eleventh finds it full, and the new
        // room is the new count plus ten: 11 + 10 = 21, not 20.
        EXPECT_EQ(plane.TriangleRoom(), k < 10 ? 10 : 21) << k;
    }
    EXPECT_EQ(plane.triangles, 11);
    for (int i = 1; i <= 11; ++i) EXPECT_EQ(&plane.triangle(i), added[i - 1].get()) << i;
    EXPECT_TRUE(Vec3Equal(plane.extents.MinCorner(), {0, 0, 0}));
    // The eleventh triangle uses vertices 11 to 13, and vertex 13 is (6, 0, 0), which sets the
    // largest x.
    EXPECT_TRUE(Vec3Equal(plane.extents.MaxCorner(), {6, 1, 0}));
}

TEST(ClsCollisionPlaneTest, HotEdgesFollowHeatingAndMovingTriangles) {
    const TableState table = BedStrip(3);
    ClsCollisionPlane parent, child;
    for (int k = 0; k < 3; ++k) parent.AddTriangle(StripTriangle(table, k), table);
    EXPECT_EQ(parent.HOTEDGES(), 0);
    parent.triangle(1).HeatEdge(1);
    parent.triangle(1).HeatEdge(3);
    parent.triangle(3).HeatEdge(2);
    EXPECT_EQ(parent.HOTEDGES(), 3);

    // Move triangle 1 into another plane the way the zone builder does: the
    // last triangle fills its slot and the count drops.
    child.AddTriangle(parent.TriangleRef(1), table);
    parent.SetTriangle(1, parent.TriangleRef(parent.triangles));
    --parent.triangles;
    // Slot 1 now holds the former triangle 3 with its single hot edge. The old slot 3 still refers
    // to it, but lies beyond the count and is not summed twice.
    EXPECT_EQ(parent.HOTEDGES(), 1);
    EXPECT_EQ(child.HOTEDGES(), 2);
    // The moved triangle is shared, not copied.
    child.triangle(1).HeatEdge(2);
    EXPECT_EQ(child.HOTEDGES(), 3);
    // The parent's box still covers the triangle that left.
    EXPECT_TRUE(Vec3Equal(parent.extents.MinCorner(), {0, 0, 0}));
    EXPECT_TRUE(Vec3Equal(parent.extents.MaxCorner(), {2, 1, 0}));
    EXPECT_TRUE(Vec3Equal(child.extents.MaxCorner(), {1, 1, 0}));
}

TEST(ClsCollisionPlaneTest, IndicesOutsideTheRoomOrEmptySlotsRaise) {
    const TableState table = BedStrip(1);
    ClsCollisionPlane plane;
    plane.AddTriangle(StripTriangle(table, 0), table);
    // With one triangle stored the room is 10, so 11 is outside it and gives 9, while slot 2 is
    // inside but empty and gives 91. TriangleRef hands back the null of an empty slot instead of
    // raising.
    EXPECT_EQ(ErrorNumber([&] { plane.triangle(11); }), 9);
    EXPECT_EQ(ErrorNumber([&] { plane.SetTriangle(-1, nullptr); }), 9);
    EXPECT_EQ(ErrorNumber([&] { plane.triangle(2); }), 91);
    EXPECT_EQ(plane.TriangleRef(10), nullptr);
}

TEST(ClsCollisionPlaneTest, RecordIsFortyTwoBytesPlusFortyPerTriangle) {
    const TableState table = BedStrip(2);
    ClsCollisionPlane plane;
    plane.plane(Plane{0, 0, 1, -0.25f});
    for (int n = 0; n <= 3; ++n) {
        if (n > 0) plane.AddTriangle(StripTriangle(table, n - 1), table);
        RecordWriter w;
        plane.save(w);
        // The fixed part is 24 bytes of box, 16 of plane coefficients and 2 of triangle count.
        EXPECT_EQ(w.Size(), 42 + 40 * n) << n;
    }
    // One hot edge makes the second triangle's flags differ from its neighbours' in the comparison
    // below.
    plane.triangle(2).HeatEdge(1);

    RecordWriter w;
    plane.save(w);
    const QByteArray& b = w.Data();
    RecordWriter box;
    plane.extents.save(box);
    EXPECT_EQ(b.left(24), box.Data());
    EXPECT_EQ(SingleAt(b, 24), 0.0f);
    EXPECT_EQ(SingleAt(b, 28), 0.0f);
    EXPECT_EQ(SingleAt(b, 32), 1.0f);
    EXPECT_EQ(SingleAt(b, 36), -0.25f);
    EXPECT_EQ(IntegerAt(b, 40), 3);
    for (int i = 1; i <= 3; ++i) {
        RecordWriter one;
        plane.triangle(i).save(one);
        // Triangle records follow the header without gaps, starting at bytes 42, 82 and 122.
        EXPECT_EQ(b.mid(42 + 40 * (i - 1), 40), one.Data()) << i;
    }
}

TEST(ClsCollisionPlaneTest, LoadCreatesExactlyTheStoredTriangles) {
    const TableState table = BedStrip(4);
    ClsCollisionPlane plane;
    plane.plane(Plane{0, 0, -1, 0.5f});
    for (int k = 0; k < 4; ++k) plane.AddTriangle(StripTriangle(table, k), table);
    plane.triangle(1).HeatEdge(2);
    plane.triangle(4).HeatEdge(1);
    plane.triangle(4).HeatEdge(3);
    // Triangles beyond the count are not part of the record.
    plane.triangles = 3;
    RecordWriter w;
    plane.save(w);

    RecordReader r(w.Data());
    ClsCollisionPlane back;
    back.Load(r, table);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(back.triangles, 3);
    EXPECT_EQ(back.TriangleRoom(), 3);
    // Only edge 2 of triangle 1 remains. The two edges heated on triangle 4 were left out with it.
    EXPECT_EQ(back.HOTEDGES(), 1);
    EXPECT_EQ(back.plane().c, -1.0f);
    EXPECT_EQ(back.plane().d, 0.5f);
    EXPECT_TRUE(Vec3Equal(back.extents.MaxCorner(), {2, 1, 0}));
    for (int i = 1; i <= 3; ++i) {
        EXPECT_NE(&back.triangle(i), &plane.triangle(i));
        EXPECT_EQ(back.triangle(i).MaterialIndex, i);
        EXPECT_EQ(back.triangle(i).v(2), plane.triangle(i).v(2));
    }
    RecordWriter again;
    back.save(again);
    EXPECT_EQ(again.Data(), w.Data());

    // A loaded plane takes new triangles as a built one does.
    back.AddTriangle(StripTriangle(table, 3), table);
    EXPECT_EQ(back.triangles, 4);
    // Loading left room for exactly three, so the fourth triangle forces growth to 4 + 10 = 14.
    EXPECT_EQ(back.TriangleRoom(), 14);
}

TEST(ClsCollisionPlaneTest, LoadOfAnEmptyOrDamagedRecord) {
    const TableState table = BedStrip(1);
    ClsCollisionPlane empty;
    RecordWriter w;
    empty.save(w);
    ASSERT_EQ(w.Size(), 42);
    RecordReader r(w.Data());
    ClsCollisionPlane back;
    back.Load(r, table);
    EXPECT_EQ(back.triangles, 0);
    // A loaded plane's room matches its stored count, here 0, whereas a newly constructed one
    // starts with 10.
    EXPECT_EQ(back.TriangleRoom(), 0);
    EXPECT_EQ(back.HOTEDGES(), 0);

    // A negative count cannot size the list; a record cut short is reported
    // by the reader.
    QByteArray negative = w.Data();
    // Bytes 40 and 41 hold the 16-bit count, and setting all their bits makes it -1.
    negative[40] = char(0xFF);
    negative[41] = char(0xFF);
    RecordReader bad(negative);
    EXPECT_EQ(ErrorNumber([&] { ClsCollisionPlane().Load(bad, table); }), 9);

    ClsCollisionPlane one;
    one.AddTriangle(StripTriangle(table, 0), table);
    RecordWriter full;
    one.save(full);
    // The header survives and announces one triangle, but only 30 of its 40 bytes follow, so the
    // data runs out among the edge fields.
    RecordReader cut(full.Data().left(42 + 30));
    EXPECT_EQ(ErrorNumber([&] { ClsCollisionPlane().Load(cut, table); }), 62);
}
