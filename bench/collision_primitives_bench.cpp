// The collision primitives the ball sweep calls for every candidate triangle
// of every moving ball in every sub-step: the box tests and the prism test.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "physics/collision/cls_collision_plane.h"
#include "physics/collision/cls_collision_triangle.h"
#include "foundation/cls_extents.h"
#include "physics/table_state.h"

namespace {

constexpr size_t kCount = 1024;  // a power of two: inputs cycle with a mask

// A bed of 16 x 16 unit squares, two triangles each, all in one plane.
struct Bed {
    TableState table;
    ClsCollisionPlane plane;
    std::vector<Vec3> points;  // candidate points over the bed and around it

    Bed() {
        constexpr int n = 16;
        table.CollisionVertices.assign(1, Vec3{});
        for (int y = 0; y <= n; ++y) {
            for (int x = 0; x <= n; ++x) table.CollisionVertices.push_back({float(x), float(y), 0});
        }
        auto index = [](int x, int y) { return static_cast<int16_t>(1 + y * (n + 1) + x); };
        plane.plane(Plane{0, 0, 1, 0});
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                auto a = std::make_shared<ClsCollisionTriangle>();
                a->Setup(index(x, y), index(x + 1, y), index(x + 1, y + 1), 1, table, 0, 0, 1);
                plane.AddTriangle(a, table);
                auto b = std::make_shared<ClsCollisionTriangle>();
                b->Setup(index(x, y), index(x + 1, y + 1), index(x, y + 1), 1, table, 0, 0, 1);
                plane.AddTriangle(b, table);
            }
        }
        std::mt19937 g(1);
        std::uniform_real_distribution<float> u(-1, n + 1);
        points.resize(kCount);
        for (Vec3& p : points) p = {u(g), u(g), u(g) * 0.01f};
    }
};

const Bed& TheBed() {
    static const Bed bed;
    return bed;
}

// One triangle against random points: about half inside, half outside.
void BM_ContainsPoint(benchmark::State& state) {
    const Bed& bed = TheBed();
    const ClsCollisionTriangle& tri = bed.plane.triangle(1);
    std::vector<Vec3> points(kCount);
    std::mt19937 g(2);
    std::uniform_real_distribution<float> u(-0.5f, 1.5f);
    for (Vec3& p : points) p = {u(g), u(g), 0};
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            tri.ContainsPoint(bed.plane, bed.table, points[i++ & (kCount - 1)]));
    }
}
BENCHMARK(BM_ContainsPoint);

// The point inside: all three edges are tested.
void BM_ContainsPointInside(benchmark::State& state) {
    const Bed& bed = TheBed();
    const ClsCollisionTriangle& tri = bed.plane.triangle(1);
    const Vec3 q{0.75f, 0.25f, 0.01f};
    for (auto _ : state) {
        benchmark::DoNotOptimize(tri.ContainsPoint(bed.plane, bed.table, q));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ContainsPointInside);

// The sweep's face test over a whole plane: the box rejects first, the prism
// test decides the rest (512 triangles per iteration).
void BM_PlaneFaceSearch(benchmark::State& state) {
    const Bed& bed = TheBed();
    size_t i = 0;
    for (auto _ : state) {
        const Vec3& p = bed.points[i++ & (kCount - 1)];
        int found = 0;
        for (int k = 1; k <= bed.plane.triangles; ++k) {
            const ClsCollisionTriangle& tri = bed.plane.triangle(k);
            if (!tri.extents.Contains(p, 0.05f)) continue;
            if (tri.ContainsPoint(bed.plane, bed.table, p)) ++found;
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * bed.plane.triangles);
}
BENCHMARK(BM_PlaneFaceSearch);

void BM_ExtentsContains(benchmark::State& state) {
    const Bed& bed = TheBed();
    const ClsExtents& box = bed.plane.triangle(37).extents;
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(box.Contains(bed.points[i++ & (kCount - 1)], 0.05f));
    }
}
BENCHMARK(BM_ExtentsContains);

void BM_ExtentsUpdate(benchmark::State& state) {
    const Bed& bed = TheBed();
    ClsExtents box;
    size_t i = 0;
    for (auto _ : state) {
        box.Update(bed.points[i++ & (kCount - 1)]);
        benchmark::DoNotOptimize(box);
    }
}
BENCHMARK(BM_ExtentsUpdate);

void BM_ExtentsSegmentTouches(benchmark::State& state) {
    const Bed& bed = TheBed();
    const ClsExtents& box = bed.plane.triangle(37).extents;
    size_t i = 0;
    for (auto _ : state) {
        const Segment s{bed.points[i & (kCount - 1)], bed.points[(i + 1) & (kCount - 1)]};
        benchmark::DoNotOptimize(box.SegmentTouches(s, 0.01f));
        ++i;
    }
}
BENCHMARK(BM_ExtentsSegmentTouches);

void BM_ExtentsTriangleInside(benchmark::State& state) {
    const Bed& bed = TheBed();
    ClsExtents quadrant;
    quadrant.Update({0, 0, -1});
    quadrant.Update({8, 8, 1});
    size_t i = 0;
    for (auto _ : state) {
        const int k = 1 + static_cast<int>(i++ & 511);
        benchmark::DoNotOptimize(TriangleInside(quadrant, bed.table, bed.plane.triangle(k), 0.005f));
    }
}
BENCHMARK(BM_ExtentsTriangleInside);

// The plane's hot-edge total is summed when read (512 triangles).
void BM_PlaneHotEdges(benchmark::State& state) {
    const Bed& bed = TheBed();
    for (auto _ : state) benchmark::DoNotOptimize(bed.plane.HOTEDGES());
}
BENCHMARK(BM_PlaneHotEdges);

}  // namespace

BENCHMARK_MAIN();
