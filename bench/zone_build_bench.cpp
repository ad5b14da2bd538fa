// Building a table's zone tree: filing the triangles under their planes, the
// hot-edge search (a scan over every triangle for every edge) and the
// subdivision into quadrants; and reading a built tree back from its record.
#include <benchmark/benchmark.h>

#include <memory>

#include "foundation/records.h"
#include "foundation/vector_math.h"
#include "physics/collision/cls_zone.h"
#include "physics/table_state.h"

namespace {

// A bed of n x n squares, each a strip of two triangles over its own four
// corners (so that neighbouring squares share no vertices and every edge is
// an open border), gently tilted square by square so that the planes differ.
TableState Grid(int n) {
    TableState table;
    table.CollisionVertices.assign(1, Vec3{});
    table.CollisionStrips.assign(1, CollisionStrip{});
    const float size = 3.6f / static_cast<float>(n);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const float x0 = size * x, y0 = size * y, z = 0.001f * static_cast<float>((x + y) % 7);
            const Vec3 corners[4] = {
                {x0, y0, z}, {x0, y0 + size, z}, {x0 + size, y0, z}, {x0 + size, y0 + size, z}};
            CollisionStrip strip;
            strip.Indices.assign(1, 0);
            for (const Vec3& c : corners) {
                table.CollisionVertices.push_back(c);
                strip.Indices.push_back(static_cast<int16_t>(table.CollisionVertices.size() - 1));
            }
            Plane p;
            D3DXPlaneFromPoints(p, corners[0], corners[1], corners[2]);
            strip.Planes = {Plane{}, p, p};
            strip.MaterialIndex = 1 + (x + y) % 3;
            table.CollisionStrips.push_back(strip);
        }
    }
    return table;
}

ClsExtents GridBox() {
    ClsExtents box;
    box.Update({0, 0, 0});
    box.Update({3.6f, 3.6f, 0.01f});
    return box;
}

void BM_BuildTableZones(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const TableState table = Grid(n);
    const ClsExtents box = GridBox();
    for (auto _ : state) {
        std::unique_ptr<ClsZone> zone;
        BuildTableZones(box, 2, table, zone);
        benchmark::DoNotOptimize(zone.get());
    }
    state.counters["triangles"] = 2.0 * n * n;
}
BENCHMARK(BM_BuildTableZones)->Arg(20)->Arg(32)->Arg(45)->Unit(benchmark::kMillisecond);

void BM_LoadZoneRecord(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const TableState table = Grid(n);
    std::unique_ptr<ClsZone> built;
    BuildTableZones(GridBox(), 2, table, built);
    RecordWriter w;
    built->save(w);
    for (auto _ : state) {
        RecordReader r(w.Data());
        ClsZone zone;
        zone.Load(r, table);
        benchmark::DoNotOptimize(zone.PlaneCount());
    }
    state.counters["bytes"] = static_cast<double>(w.Size());
}
BENCHMARK(BM_LoadZoneRecord)->Arg(45)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
