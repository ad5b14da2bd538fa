#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "collision_fixture.h"
#include "foundation/log.h"
#include "zone_fixture.h"

namespace {

// The triangle whose first corner is vertex first, searched through every
// plane of the zone.
const ClsCollisionTriangle* FindTriangle(const ClsZone& zone, int16_t first) {
    for (int i = 1; i <= zone.PlaneCount(); ++i) {
        const ClsCollisionPlane& plane = zone.CollisionPlane(i);
        for (int k = 1; k <= plane.triangles; ++k)
            if (plane.triangle(k).v(1) == first) return &plane.triangle(k);
    }
    return nullptr;
}

int CountHotEdges(const ClsZone& zone) {
    int hot = 0;
    for (int i = 1; i <= zone.PlaneCount(); ++i) hot += zone.CollisionPlane(i).HOTEDGES();
    return hot;
}

// A zone record written by hand: a box of 0..1, then the given parts.
QByteArray ZoneRecord(int16_t depth, int16_t planeCount, const QByteArray& planes,
                      int16_t childCount, const QByteArray& children = {}) {
    RecordWriter w;
    ClsExtents box = Box({0, 0, 0}, {1, 1, 1});
    box.save(w);
    w.Integer(depth);
    w.Integer(planeCount);
    w.Bytes(planes);
    w.Integer(childCount);
    w.Bytes(children);
    return w.Data();
}

// A plane record holding one triangle with the given corners.
QByteArray PlaneRecord(int16_t c1, int16_t c2, int16_t c3) {
    RecordWriter w;
    Box({0, 0, 0}, {1, 1, 0}).save(w);
    for (float f : {0.0f, 0.0f, 1.0f, 0.0f}) w.Single(f);
    w.Integer(1);
    w.Long(1);
    Box({0, 0, 0}, {1, 1, 0}).save(w);
    for (int16_t c : {c1, c2, c3}) {
        w.Boolean(true);
        w.Integer(c);
    }
    return w.Data();
}

}  // namespace

TEST(ClsZoneTest, StripsAndFansKeepTheWindingOfTheirFirstTriangle) {
    TableState table = EmptyTable();
    for (float x : {0.0f, 1.0f, 2.0f}) {
        AddVertex(table, {x, 0, 0});
        AddVertex(table, {x, 1, 0});
    }
    for (Vec3 p : {Vec3{5, 5, 1}, Vec3{6, 5, 1}, Vec3{6, 6, 1}, Vec3{5, 6, 1}, Vec3{4, 6, 1}})
        AddVertex(table, p);
    AddStrip(table, {1, 2, 3, 4, 5, 6}, false);
    AddStrip(table, {7, 8, 9, 10, 11}, true);

    const auto zone = BuildZones(table, Box({0, 0, 0}, {6, 6, 1}));
    ASSERT_EQ(zone->PlaneCount(), 2);
    const ClsCollisionPlane& strip = zone->CollisionPlane(1);
    const ClsCollisionPlane& fan = zone->CollisionPlane(2);
    ASSERT_EQ(strip.triangles, 4);
    ASSERT_EQ(fan.triangles, 3);
    const std::vector<std::vector<int16_t>> stripCorners = {
        {1, 2, 3}, {2, 4, 3}, {3, 4, 5}, {4, 6, 5}};
    const std::vector<std::vector<int16_t>> fanCorners = {{7, 8, 9}, {7, 9, 10}, {7, 10, 11}};
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(Corners(strip.triangle(k)), stripCorners[k - 1]) << k;
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(Corners(fan.triangle(k)), fanCorners[k - 1]) << k;
    EXPECT_EQ(zone->TriangleCount(), 7);
    EXPECT_EQ(zone->ChildCount(), 0);
}

TEST(ClsZoneTest, HotEdgesAreOpenBordersAndConvexRidgesHeatedOnce) {
    // Two triangles share the edge A-B: the left one runs it A -> B, the
    // right one B -> A. Where the right one's far corner lies decides the
    // shape: below the edge a ridge, above it a crease, level with it flat.
    const Vec3 A{0, 0, 1}, B{0, 1, 1};
    struct Case {
        const char* name;
        std::optional<std::pair<Vec3, Vec3>> farCorners;  // left, right; none: left alone
        int32_t rightMaterial;
        int32_t leather;
        std::vector<bool> left, right;
    };
    const auto ridge = std::pair{Vec3{-1, 0, 0}, Vec3{1, 0, 0}};
    const auto crease = std::pair{Vec3{-1, 0, 2}, Vec3{1, 0, 2}};
    const auto flat = std::pair{Vec3{-1, 0, 1}, Vec3{1, 0, 1}};
    // Edge 1 is the shared one.
    const std::vector<bool> allHot{true, true, true}, sharedCold{false, true, true};
    const std::vector<Case> cases = {
        {"ridge", ridge, 1, 0, allHot, sharedCold},
        {"ridge, right leather", ridge, 2, 2, sharedCold, allHot},
        {"ridge, left leather", ridge, 2, 1, allHot, sharedCold},
        {"crease", crease, 1, 0, sharedCold, sharedCold},
        {"flat", flat, 1, 0, sharedCold, sharedCold},
        {"open edge", std::nullopt, 1, 0, allHot, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableState table = EmptyTable();
        const int16_t a = AddVertex(table, A);
        const int16_t b = AddVertex(table, B);
        const Vec3 leftFar = c.farCorners ? c.farCorners->first : ridge.first;
        const int16_t l = AddVertex(table, leftFar);
        AddStrip(table, {a, b, l}, false, 1);
        if (c.farCorners) {
            const int16_t r = AddVertex(table, c.farCorners->second);
            AddStrip(table, {b, a, r}, false, c.rightMaterial);
        }
        const auto zone = BuildZones(table, Box({-1, 0, 0}, {1, 1, 2}), c.leather);
        const ClsCollisionTriangle* left = FindTriangle(*zone, a);
        ASSERT_NE(left, nullptr);
        EXPECT_EQ(HotFlags(*left), c.left);
        int hot = left->HOTEDGES;
        if (c.farCorners) {
            const ClsCollisionTriangle* right = FindTriangle(*zone, b);
            ASSERT_NE(right, nullptr);
            EXPECT_EQ(HotFlags(*right), c.right);
            hot += right->HOTEDGES;
        }
        // The visited list holds exactly the heated edges.
        EXPECT_EQ(zone->HotEdgeCount(), hot);
        EXPECT_EQ(CountHotEdges(*zone), hot);
    }
}

TEST(ClsZoneTest, CoplanarTrianglesShareAPlaneOnlyWhenTheyFaceTheSameWay) {
    // Two triangles facing up and one facing down, all in z = 0, filed in
    // every order: the ups share one plane, the down one has its own, and
    // each plane faces the way its triangles do.
    const int32_t up1 = 1, up2 = 2, down = 3;
    std::vector<int32_t> order{up1, up2, down};
    do {
        SCOPED_TRACE(testing::Message() << order[0] << order[1] << order[2]);
        TableState table = EmptyTable();
        for (int32_t m : order) {
            if (m == up1) AddTriangle(table, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, m);
            if (m == up2) AddTriangle(table, {4, 0, 0}, {5, 0, 0}, {4, 1, 0}, m);
            if (m == down) AddTriangle(table, {2, 0, 0}, {2, 1, 0}, {3, 0, 0}, m);
        }
        const auto zone = BuildZones(table, Box({0, 0, 0}, {5, 1, 0}));
        ASSERT_EQ(zone->PlaneCount(), 2);
        for (int i = 1; i <= 2; ++i) {
            const ClsCollisionPlane& plane = zone->CollisionPlane(i);
            const bool up = plane.plane().c > 0;
            EXPECT_EQ(plane.plane().c, up ? 1.0f : -1.0f);
            EXPECT_EQ(MaterialOrder(plane).size(), up ? 2u : 1u);
            for (int32_t m : MaterialOrder(plane)) EXPECT_EQ(m == down, !up) << m;
        }
        // Planes open in the order their first triangles arrive.
        EXPECT_EQ(zone->CollisionPlane(1).plane().c > 0, order[0] != down);
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(ClsZoneTest, RidgeWhereMoreThanTwoTrianglesMeetIsHeatedOnce) {
    // The edge A-B is shared by four triangles: a floor on its left running
    // A -> B, a slope falling away on its right running B -> A (a convex
    // ridge with the floor), and a double-sided wall hanging below the edge,
    // one face each way. Whatever order they are filed in, the ridge is hot
    // on exactly one of them.
    const Vec3 A{0, 0, 0}, B{0, 1, 0};
    std::vector<int32_t> order{1, 2, 3, 4};  // floor, slope, wall facing -x, wall facing +x
    do {
        SCOPED_TRACE(testing::Message() << order[0] << order[1] << order[2] << order[3]);
        TableState table = EmptyTable();
        const int16_t a = AddVertex(table, A);
        const int16_t b = AddVertex(table, B);
        const int16_t floor = AddVertex(table, {-1, 0.5f, 0});
        const int16_t slope = AddVertex(table, {1, 0.5f, -1});
        const int16_t wall = AddVertex(table, {0, 0.5f, -0.5f});
        for (int32_t m : order) {
            if (m == 1) AddStrip(table, {a, b, floor}, false, m);
            if (m == 2) AddStrip(table, {b, a, slope}, false, m);
            if (m == 3) AddStrip(table, {a, b, wall}, false, m);
            if (m == 4) AddStrip(table, {b, a, wall}, false, m);
        }
        const auto zone = BuildZones(table, Box({-1, 0, -1}, {1, 1, 0}));
        ASSERT_EQ(zone->PlaneCount(), 4);
        int hot = 0;
        for (int i = 1; i <= zone->PlaneCount(); ++i) {
            const ClsCollisionTriangle& tri = zone->CollisionPlane(i).triangle(1);
            for (int e = 1; e <= 3; ++e) {
                const int16_t p = tri.v(e), q = tri.v(e % 3 + 1);
                if (((p == a && q == b) || (p == b && q == a)) && tri.HotEdge(e)) ++hot;
            }
        }
        EXPECT_EQ(hot, 1);
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(ClsZoneTest, SubdivideMovesTrianglesToTheFirstQuadrantThatHoldsThem) {
    // Triangles numbered by material. The box 0..4 splits at x = 2, y = 2.
    TableState table = EmptyTable();
    AddSmallTriangle(table, 1.5f, 1.5f, 1.0f, 1);  // across the centre
    AddSmallTriangle(table, 0.5f, 0.5f, 0.2f, 2);  // lower left
    AddTriangle(table, {1.9f, 0.5f, 0}, {2.006f, 0.5f, 0}, {1.9f, 0.6f, 0}, 3);      // 6 mm over
    AddTriangle(table, {1.9f, 1.0f, 0}, {2.004f, 1.0f, 0}, {1.9f, 1.1f, 0}, 4);      // 4 mm over
    AddTriangle(table, {0.5f, 1.999f, 0}, {0.6f, 1.999f, 0}, {0.5f, 2.001f, 0}, 5);  // on y = 2
    for (int m = 6; m <= 19; ++m) AddSmallTriangle(table, 2.5f + 0.1f * (m - 6), 3.0f, 0.05f, m);
    AddSmallTriangle(table, 0.5f, 1.9f, 0.2f, 20);  // across y = 2

    const auto zone = BuildZones(table, Box({0, 0, 0}, {4, 4, 1}));
    ASSERT_EQ(zone->ChildCount(), 4);
    // A moved triangle's slot takes the plane's last one and is looked at again.
    ASSERT_EQ(zone->PlaneCount(), 1);
    EXPECT_EQ(MaterialOrder(zone->CollisionPlane(1)), (std::vector<int32_t>{1, 20, 3}));
    EXPECT_EQ(zone->TriangleCount(), 3);

    const std::vector<std::pair<Vec3, Vec3>> boxes = {{{0, 2, 0}, {2, 4, 1}},
                                                      {{0, 0, 0}, {2, 2, 1}},
                                                      {{2, 2, 0}, {4, 4, 1}},
                                                      {{2, 0, 0}, {4, 2, 1}}};
    std::vector<int32_t> third;
    for (int m = 19; m >= 6; --m) third.push_back(m);
    const std::vector<std::vector<int32_t>> held = {{5}, {2, 4}, third, {}};
    for (int c = 1; c <= 4; ++c) {
        SCOPED_TRACE(c);
        const ClsZone& child = zone->Child(c);
        EXPECT_EQ(child.depth, 1);
        ExpectSameBox(child.extents, Box(boxes[c - 1].first, boxes[c - 1].second));
        EXPECT_EQ(child.ChildCount(), 0);
        if (held[c - 1].empty()) {
            EXPECT_EQ(child.PlaneCount(), 0);
        } else {
            ASSERT_EQ(child.PlaneCount(), 1);
            EXPECT_EQ(MaterialOrder(child.CollisionPlane(1)), held[c - 1]);
        }
    }
    // The parent's plane box still covers the triangles that left.
    ExpectSameBox(zone->CollisionPlane(1).extents,
                  Box({0.5f, 0.5f, 0}, {2.5f + 0.1f * 13 + 0.05f, 3.0f + 0.05f, 0}));
}

TEST(ClsZoneTest, SubdivideDropsEmptiedPlanesLastPlaneFirst) {
    TableState table = EmptyTable();
    for (int m = 1; m <= 18; ++m)
        AddSmallTriangle(table, 0.1f * m, 0.5f, 0.05f, m);  // all in quadrant 2
    AddSmallTriangle(table, 1.5f, 1.5f, 1.0f, 19, 0.5f);    // across, z 0.5
    AddSmallTriangle(table, 1.5f, 1.5f, 1.0f, 20, 0.7f);    // across, z 0.7

    const auto zone = BuildZones(table, Box({0, 0, 0}, {4, 4, 1}));
    ASSERT_EQ(zone->PlaneCount(), 2);
    EXPECT_EQ(MaterialOrder(zone->CollisionPlane(1)), std::vector<int32_t>{20});
    EXPECT_EQ(MaterialOrder(zone->CollisionPlane(2)), std::vector<int32_t>{19});
    EXPECT_EQ(zone->Child(2).CollisionPlane(1).triangles, 18);
}

TEST(ClsZoneTest, TwentyTrianglesThatFitNoQuadrantStillGetFourEmptyChildren) {
    TableState table = EmptyTable();
    for (int m = 1; m <= 19; ++m) AddSmallTriangle(table, 1.0f, 1.0f + 0.01f * m, 2.0f, m);
    EXPECT_EQ(BuildZones(table, Box({0, 0, 0}, {4, 4, 0}))->ChildCount(), 0);

    AddSmallTriangle(table, 1.0f, 1.5f, 2.0f, 20);
    const auto zone = BuildZones(table, Box({0, 0, 0}, {4, 4, 0}));
    ASSERT_EQ(zone->ChildCount(), 4);
    EXPECT_EQ(zone->TriangleCount(), 20);
    for (int c = 1; c <= 4; ++c) EXPECT_EQ(zone->Child(c).PlaneCount(), 0);
    // The root with one plane of 20 triangles, then four 30-byte children.
    EXPECT_EQ(ZoneBytes(*zone).size(), 30 + (42 + 40 * 20) + 4 * 30);

    // Splitting again replaces the children, with a warning.
    zone->Subdivide(table);
    EXPECT_TRUE(ErrorFormText().contains(QStringLiteral("Shakedown Children")));
    EXPECT_EQ(zone->ChildCount(), 4);
}

TEST(ClsZoneTest, TrianglesThatFitEveryFirstQuadrantStopAtTheDepthLimit) {
    // Smaller than the quadrant margin: at every level all of them fit the
    // first child's grown box.
    TableState table = EmptyTable();
    for (int m = 1; m <= 20; ++m) AddSmallTriangle(table, 1.0f, 1.0f, 0.001f, m);
    const auto zone = BuildZones(table, Box({1, 1, 0}, {1.001f, 1.001f, 0}));

    const ClsZone* z = zone.get();
    for (int depth = 0; depth < kMaxZoneDepth; ++depth) {
        ASSERT_EQ(z->ChildCount(), 4) << depth;
        EXPECT_EQ(z->PlaneCount(), 0) << depth;
        for (int c = 2; c <= 4; ++c) EXPECT_EQ(z->Child(c).PlaneCount(), 0);
        z = &z->Child(1);
    }
    EXPECT_EQ(z->depth, kMaxZoneDepth);
    EXPECT_EQ(z->ChildCount(), 0);
    ASSERT_EQ(z->PlaneCount(), 1);
    EXPECT_EQ(z->CollisionPlane(1).triangles, 20);
}

TEST(ClsZoneTest, NothingCollidableGivesAThirtyByteRootSpanningTheEmptyBox) {
    const auto zone = BuildZones(EmptyTable(), ClsExtents());
    EXPECT_TRUE(
        Vec3Equal(zone->extents.MinCorner(), {-100000000.0f, -100000000.0f, -100000000.0f}));
    EXPECT_TRUE(
        Vec3Equal(zone->extents.MaxCorner(), {1000000000.0f, 1000000000.0f, 1000000000.0f}));
    const QByteArray bytes = ZoneBytes(*zone);
    ASSERT_EQ(bytes.size(), 30);
    EXPECT_EQ(SingleAt(bytes, 0), -100000000.0f);
    EXPECT_EQ(SingleAt(bytes, 12), 1000000000.0f);
    EXPECT_EQ(IntegerAt(bytes, 24), 0);  // depth
    EXPECT_EQ(IntegerAt(bytes, 26), 0);  // planes
    EXPECT_EQ(IntegerAt(bytes, 28), 0);  // children
}

TEST(ClsZoneTest, WrittenTreeReadsBackEqual) {
    TableState table = EmptyTable();
    // 24 along the diagonal of the lower left quadrant, which splits again.
    for (int m = 1; m <= 24; ++m) AddSmallTriangle(table, 0.07f * m, 0.07f * m, 0.1f, m);
    AddSmallTriangle(table, 1.5f, 1.5f, 1.0f, 30, 0.5f);
    // A ridge, so that some edges are cold.
    const int16_t a = AddVertex(table, {3, 0.5f, 1});
    const int16_t b = AddVertex(table, {3, 1, 1});
    AddStrip(table, {a, b, AddVertex(table, {2.5f, 0.5f, 0.5f})}, false, 40);
    AddStrip(table, {b, a, AddVertex(table, {3.5f, 0.5f, 0.5f})}, false, 41);
    const auto built = BuildZones(table, Box({0, 0, 0}, {4, 4, 1}));
    ASSERT_EQ(built->ChildCount(), 4);
    ASSERT_GT(built->Child(1).ChildCount() + built->Child(2).ChildCount() +
                  built->Child(3).ChildCount() + built->Child(4).ChildCount(),
              0);

    const QByteArray bytes = ZoneBytes(*built);
    RecordReader r(bytes);
    ClsZone loaded;
    loaded.Load(r, table);
    EXPECT_TRUE(r.AtEnd());
    ExpectSameZone(*built, loaded);
    EXPECT_EQ(loaded.TriangleCount(), 0);
    EXPECT_EQ(loaded.HotEdgeCount(), 0);
    EXPECT_EQ(ZoneBytes(loaded), bytes);
}

TEST(ClsZoneTest, DamagedRecordsRaiseInsteadOfLoading) {
    TableState table = EmptyTable();
    for (int i = 0; i < 3; ++i) AddVertex(table, {float(i), 0, 0});
    const QByteArray child = ZoneRecord(1, 0, {}, 0);
    const QByteArray fourChildren = child + child + child + child;
    struct Case {
        const char* name;
        QByteArray bytes;
        int error;
    };
    const std::vector<Case> cases = {
        {"sound", ZoneRecord(0, 1, PlaneRecord(1, 2, 3), 4, fourChildren), 0},
        {"ends early", ZoneRecord(0, 1, PlaneRecord(1, 2, 3), 4, fourChildren).chopped(1), 62},
        {"corner beyond the vertices", ZoneRecord(0, 1, PlaneRecord(1, 2, 4), 0), 9},
        {"negative plane count", ZoneRecord(0, -1, {}, 0), 9},
        {"three children", ZoneRecord(0, 0, {}, 3, child + child + child), 321},
        {"root not at depth 0", ZoneRecord(1, 0, {}, 0), 321},
        {"child at the parent's depth",
         ZoneRecord(0, 0, {}, 4, ZoneRecord(0, 0, {}, 0) + child + child + child), 321},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ErrorNumber([&] {
                      RecordReader r(c.bytes);
                      ClsZone zone;
                      zone.Load(r, table);
                  }),
                  c.error);
    }
}

TEST(ClsZoneTest, ATreeDeeperThanTheBuildGoesIsRefused) {
    TableState table = EmptyTable();
    // Zones nested one level past the limit, each with four children.
    QByteArray record = ZoneRecord(kMaxZoneDepth + 1, 0, {}, 0);
    for (int depth = kMaxZoneDepth; depth >= 0; --depth) {
        const QByteArray leaf = ZoneRecord(static_cast<int16_t>(depth + 1), 0, {}, 0);
        record = ZoneRecord(static_cast<int16_t>(depth), 0, {}, 4, record + leaf + leaf + leaf);
    }
    EXPECT_EQ(ErrorNumber([&] {
                  RecordReader r(record);
                  ClsZone zone;
                  zone.Load(r, table);
              }),
              321);
}
