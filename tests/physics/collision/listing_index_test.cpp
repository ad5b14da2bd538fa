#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <thread>
#include <vector>

#include "collision_fixture.h"
#include "physics/collision/cls_collision_plane.h"
#include "physics/collision/listing_index.h"

namespace {

// Vertices 2k+1 = (k, 0, z) and 2k+2 = (k, 1, z) for k = 0..columns, a
// strip of unit squares along x at height z.
TableState Strip(int columns, float z) {
    TableState table = TableWithVertices({});
    for (int k = 0; k <= columns; ++k) {
        table.CollisionVertices.push_back({float(k), 0, z});
        table.CollisionVertices.push_back({float(k), 1, z});
    }
    return table;
}

// A plane of the strip's first count triangles, with edge 1 of each
// triangle in hot (1-based) heated.
ClsCollisionPlane PlaneOf(const TableState& table, int count, std::vector<int> hot) {
    ClsCollisionPlane plane;
    for (int k = 0; k < count; ++k) {
        const int16_t first = static_cast<int16_t>(k + 1);
        plane.AddTriangle(MakeTriangle(table, first, first + 1, first + 2), table);
    }
    for (const int k : hot) plane.triangle(k).HeatEdge(1);
    return plane;
}

// b's corners in lanes 0 to 2 of a, and -inf and +inf in lane 3.
bool SameBox(const LaneBox& a, const ClsExtents& b) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    return a.low[0] == b.XMin && a.low[1] == b.YMin && a.low[2] == b.ZMin && a.low[3] == -inf && a.high[0] == b.XMax &&
           a.high[1] == b.YMax && a.high[2] == b.ZMax && a.high[3] == inf;
}

}  // namespace

// Each plane's box, whether it has triangles, and its triangles with hot
// edges in the plane's order with their boxes; a plane with a damaged count
// or an empty slot gets -1 and leaves nothing behind for the planes after it.
TEST(ListingIndexTest, IndexHoldsEachPlanesHotTrianglesInOrderAndMarksDamagedPlanes) {
    const TableState table = Strip(12, 0.5f);
    std::vector<ClsCollisionPlane> planes;
    planes.push_back(PlaneOf(table, 5, {4, 1, 3}));
    planes.push_back(PlaneOf(table, 3, {}));
    planes.push_back(PlaneOf(table, 4, {1, 2}));
    planes.back().SetTriangle(3, nullptr);  // an empty slot after hot ones
    planes.push_back(PlaneOf(table, 2, {2}));
    planes.back().triangles = 12;  // beyond the list's room
    planes.push_back(PlaneOf(table, 6, {6, 2}));
    planes.push_back(PlaneOf(table, 2, {1}));
    planes.back().triangles = 0;  // its triangles no longer counted

    const ListingIndex index(planes);
    struct Want {
        int count;
        std::vector<int> triangles;
    };
    const std::vector<Want> want = {{3, {1, 3, 4}}, {0, {}}, {-1, {}}, {-1, {}}, {2, {2, 6}}, {0, {}}};
    ASSERT_EQ(index.planes.size(), want.size());
    int32_t next = 0;
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "plane " << i + 1);
        const ListingIndex::Plane& got = index.planes[i];
        EXPECT_EQ(got.count, want[i].count);
        EXPECT_EQ(got.first, next);
        EXPECT_TRUE(SameBox(got.box, planes[i].extents));
        EXPECT_EQ(got.bounded, planes[i].triangles > 0);
        for (size_t k = 0; k < want[i].triangles.size(); ++k) {
            const HotTriangle& hot = index.triangles[static_cast<size_t>(got.first) + k];
            const ClsCollisionTriangle& tri = planes[i].triangle(want[i].triangles[k]);
            EXPECT_EQ(hot.triangle, &tri) << k;
            EXPECT_TRUE(SameBox(hot.box, tri.extents)) << k;
        }
        next += std::max(got.count, 0);
    }
    EXPECT_EQ(index.triangles.size(), static_cast<size_t>(next));
}

// The index is made once and shared, by threads asking at once too; a copy
// of the holder and a dropped one make their own from the planes as they
// are then.
TEST(ListingIndexTest, HolderMakesTheIndexOnceUntilDropped) {
    const TableState table = Strip(4, 0);
    std::vector<ClsCollisionPlane> planes;
    planes.push_back(PlaneOf(table, 4, {2}));

    KeptListingIndex holder;
    std::vector<const ListingIndex*> seen(8);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < seen.size(); ++t) threads.emplace_back([&, t] { seen[t] = &holder.Of(planes); });
    for (std::thread& t : threads) t.join();
    for (const ListingIndex* s : seen) EXPECT_EQ(s, seen[0]);
    EXPECT_EQ(&holder.Of(planes), seen[0]);
    EXPECT_EQ(seen[0]->planes[0].count, 1);

    planes[0].triangle(3).HeatEdge(2);
    const KeptListingIndex copy(holder);
    EXPECT_EQ(copy.Of(planes).planes[0].count, 2);
    EXPECT_EQ(holder.Of(planes).planes[0].count, 1);
    holder.Drop();
    EXPECT_EQ(holder.Of(planes).planes[0].count, 2);
}
