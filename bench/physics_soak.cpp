// The larger soak of the simulation on the shipped start table (the test
// suite runs 2,000 strokes of each): 20,000 seeded strokes for each game
// that racks on it (Full Snooker, Pool, 9 Ball) and each physics model,
// across the whole power range, every direction and every chalk-spot
// offset. Each run counts its strokes, ticks and faults: balls inside a
// surface after a tick, below the bed away from a pocket (and of those, the
// ones that went over a cushion), at rest off the bed outside a pocket's
// catch, hopping along a rail's top, and shots still moving at the tick cap;
// the first faults are described on the error stream.
#include "offscreen_bench_main.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <string>

#include "support/soak_strokes.h"
#include "support/start_table_game.h"

namespace {

using namespace start_table;

constexpr int kStrokes = 20000;

StartTableGame& Game() {
    static StartTableGame* game = new StartTableGame;
    return *game;
}

void BM_Soak(benchmark::State& state, int32_t gameType, bool accurate, uint64_t seed) {
    StartTableGame& game = Game();
    if (!game.loaded) {
        state.SkipWithError("the start table did not load");
        return;
    }
    soak::Counts counts;
    for (auto _ : state) {
        game.RackGame(gameType);
        counts = soak::Play(gameType, accurate, kStrokes, seed);
    }
    state.counters["strokes"] = counts.strokes;
    state.counters["ticks"] = counts.ticks;
    state.counters["inside"] = counts.inside;
    state.counters["below bed"] = counts.belowBed;
    state.counters["off bed"] = counts.offBed;
    state.counters["not at rest"] = counts.notAtRest;
    state.counters["rail-top hops"] = counts.railTopHops;
    state.counters["over a cushion"] = counts.overCushion;
    for (const QString& fault : counts.faults) std::fprintf(stderr, "%s\n", qPrintable(fault));
}

BENCHMARK_CAPTURE(BM_Soak, full_snooker_simple, kFullSnooker, false, 101)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_Soak, full_snooker_accurate, kFullSnooker, true, 102)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_Soak, pool_simple, kPool, false, 103)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_Soak, pool_accurate, kPool, true, 104)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_Soak, nine_ball_simple, kNineBall, false, 105)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_Soak, nine_ball_accurate, kNineBall, true, 106)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) { return RunOffscreenBenchmarks(argc, argv); }
