// Ticks per second of the simulation on a small walled table: balls rolling
// freely (one sub-step a tick, the table sweep, the pair search and the
// per-tick speed loss doing the work) and pairs of balls meeting within the
// tick, where the contact reaction parts them in a second sub-step.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "foundation/settings_table.h"
#include "foundation/vector_math.h"
#include "physics/collision/cls_zone.h"
#include "physics/physics_params.h"
#include "physics/simulation_state.h"
#include "physics/simulation_tick.h"
#include "physics/table_in_play.h"
#include "physics/table_state.h"
#include "physics/cue_pose.h"
#include "physics/physics_world.h"
#include "scene/material_library.h"

namespace {

constexpr float kHalfWidth = 0.9f;
constexpr float kHalfLength = 1.8f;
constexpr float kRadius = 0.03125f;

int16_t AddVertex(TableState& table, const Vec3& p) {
    table.CollisionVertices.push_back(p);
    return static_cast<int16_t>(table.CollisionVertices.size() - 1);
}

// A quad as a strip of two triangles a b c, b d c, facing (b - a) x (c - a).
void AddQuad(TableState& table, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d,
             int32_t material) {
    CollisionStrip strip;
    strip.Indices = {0, AddVertex(table, a), AddVertex(table, b), AddVertex(table, c),
                     AddVertex(table, d)};
    Plane p1, p2;
    D3DXPlaneFromPoints(p1, a, b, c);
    D3DXPlaneFromPoints(p2, b, d, c);
    strip.Planes = {Plane{}, p1, p2};
    strip.MaterialIndex = material;
    table.CollisionStrips.push_back(strip);
}

void AddWall(TableState& table, float x0, float y0, float x1, float y1) {
    AddQuad(table, {x0, y0, 0}, {x1, y1, 0}, {x0, y0, 0.05f}, {x1, y1, 0.05f}, 2);
}

// The bed and four cushions facing it, built into the table in play.
void SetUpTable() {
    // The tuning defaults (ball bounce, decay, drag) and a cloth and a
    // cushion material for the reaction and the speed loss.
    ResetDefaultSettings(false);
    Material cloth;
    cloth.name = QStringLiteral("Cloth");
    cloth.bounce = 0.5f;
    Material cushion = cloth;
    cushion.name = QStringLiteral("Cushion");
    cushion.bounce = 0.8f;
    Materials().entries = {Material{}, cloth, cushion};
    Materials().count = 2;
    Physics() = PhysicsParams{};
    Physics().gstep = 9.81f / (2.0f * 40 * 40);
    TableState& table = Table();
    table = TableState{};
    table.CollisionVertices.assign(1, Vec3{});
    table.CollisionStrips.assign(1, CollisionStrip{});
    AddQuad(table, {-kHalfWidth, -kHalfLength, 0}, {kHalfWidth, -kHalfLength, 0},
            {-kHalfWidth, kHalfLength, 0}, {kHalfWidth, kHalfLength, 0}, 1);
    AddWall(table, kHalfWidth, kHalfLength, kHalfWidth, -kHalfLength);
    AddWall(table, -kHalfWidth, -kHalfLength, -kHalfWidth, kHalfLength);
    AddWall(table, -kHalfWidth, kHalfLength, kHalfWidth, kHalfLength);
    AddWall(table, kHalfWidth, -kHalfLength, -kHalfWidth, -kHalfLength);
    ClsExtents box;
    box.Update({-kHalfWidth, -kHalfLength, 0});
    box.Update({kHalfWidth, kHalfLength, 0.05f});
    std::unique_ptr<ClsZone> zone;
    BuildTableZones(box, 2, table, zone);
    InPlay().Zone = std::move(zone);
    Simulation() = SimulationState{};
    Simulation().CueHasStruck = true;
    Cue().CueStopped = true;
}

BallRecord RollingBall(float x, float y, float vx, float vy) {
    BallRecord b;
    b.Position = {x, y, kRadius + 0.0001f};
    b.Velocity = {vx, vy, 0};
    b.OnTable = true;
    b.Supported = true;
    b.AtRest = vx == 0 && vy == 0;
    b.Orientation.m11 = b.Orientation.m22 = b.Orientation.m33 = b.Orientation.m44 = 1;
    return b;
}

// n balls on a grid, each rolling 1 cm a tick in its own direction.
std::vector<BallRecord> FreeBalls(int n) {
    std::vector<BallRecord> balls;
    for (int i = 0; i < n; ++i) {
        const float x = -0.6f + 0.3f * static_cast<float>(i % 5);
        const float y = -1.2f + 0.3f * static_cast<float>(i / 5);
        balls.push_back(RollingBall(x, y, 0.01f * static_cast<float>(i % 3 - 1) + 0.005f, 0.01f));
    }
    return balls;
}

// n / 2 pairs, each a ball meeting another at rest within the first tick.
std::vector<BallRecord> MeetingBalls(int n) {
    std::vector<BallRecord> balls;
    for (int i = 0; i + 1 < n; i += 2) {
        const float y = -1.2f + 0.3f * static_cast<float>(i / 2);
        balls.push_back(RollingBall(-0.3f, y, 0, 0));
        balls.push_back(RollingBall(-0.3f + 0.065f, y, -0.06f, 0.001f));
    }
    return balls;
}

// Each iteration puts the balls back where they started and runs one tick.
void RunTicks(benchmark::State& state, const std::vector<BallRecord>& start) {
    SetUpTable();
    TableState& table = Table();
    table.NumBalls = static_cast<int16_t>(start.size());
    for (auto _ : state) {
        for (size_t i = 0; i < start.size(); ++i) {
            BallRecord& b = table.Balls[i + 1];
            b.Position = start[i].Position;
            b.Velocity = start[i].Velocity;
            b.OnTable = start[i].OnTable;
            b.AtRest = start[i].AtRest;
            b.Supported = start[i].Supported;
        }
        Simulation().RemainingFraction = 0;
        benchmark::DoNotOptimize(cycle(Live()));
    }
    state.counters["ticks/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_TickFreeBalls(benchmark::State& state) {
    RunTicks(state, FreeBalls(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_TickFreeBalls)->Arg(1)->Arg(4)->Arg(8)->Arg(16);

void BM_TickBallsMeeting(benchmark::State& state) {
    RunTicks(state, MeetingBalls(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_TickBallsMeeting)->Arg(2)->Arg(8);

}  // namespace

BENCHMARK_MAIN();
