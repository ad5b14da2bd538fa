// The hot vector operations, the matrix layer and the simulation's own
// transcendental functions (against the system's, for scale).
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "foundation/det_math.h"
#include "foundation/vector_math.h"

namespace {

// Times one math call or text round trip per loop pass, on inputs made before the loop from fixed
// seeds or fixed matrices. The vector benchmarks share the table from Points, while the scalar
// ones draw their own values through Doubles. Results pass through DoNotOptimize, since the
// compiler could otherwise drop a call whose value goes unused. The index mask works only while
// kCount is a power of two: 1024 & 1023 is 0, back to the start.
constexpr size_t kCount = 1024;  // a power of two: inputs cycle with a mask

// Built once, on the first call; the benchmarks call it ahead of their loops, so the filling is
// not timed. The braces below draw x, y and z in that order.
const std::vector<Vec3>& Points() {
    static const std::vector<Vec3> points = [] {
        std::mt19937 g(1);
        std::uniform_real_distribution<float> u(-2, 2);
        std::vector<Vec3> v(kCount);
        for (Vec3& p : v) p = {u(g), u(g), u(g)};
        return v;
    }();
    return points;
}

// Seeds its generator afresh on each call, so two benchmarks asking for the same range get the
// same values and their times can be compared.
std::vector<double> Doubles(double lo, double hi) {
    std::vector<double> values(kCount);
    std::mt19937_64 g(2);
    std::uniform_real_distribution<double> u(lo, hi);
    for (double& d : values) d = u(g);
    return values;
}

void BM_Vec3Normalize(benchmark::State& state) {
    const auto& p = Points();
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(Vec3Normalize(p[i++ & (kCount - 1)]));
}
BENCHMARK(BM_Vec3Normalize);

void BM_Vec3Cross(benchmark::State& state) {
    const auto& p = Points();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Vec3Cross(p[i & (kCount - 1)], p[(i + 1) & (kCount - 1)]));
        ++i;
    }
}
BENCHMARK(BM_Vec3Cross);

void BM_DistToLine(benchmark::State& state) {
    const auto& p = Points();
    size_t i = 0;
    Vec3 foot;
    for (auto _ : state) {
        const Segment s{p[i & (kCount - 1)], p[(i + 1) & (kCount - 1)]};
        benchmark::DoNotOptimize(DistToLine(p[(i + 2) & (kCount - 1)], s, foot));
        ++i;
    }
}
BENCHMARK(BM_DistToLine);

void BM_ClosestPointBetweenLines(benchmark::State& state) {
    const auto& p = Points();
    size_t i = 0;
    bool parallel;
    for (auto _ : state) {
        const Segment a{p[i & (kCount - 1)], p[(i + 1) & (kCount - 1)]};
        const Segment b{p[(i + 2) & (kCount - 1)], p[(i + 3) & (kCount - 1)]};
        benchmark::DoNotOptimize(ClosestPointBetweenLines(a, b, parallel));
        ++i;
    }
}
BENCHMARK(BM_ClosestPointBetweenLines);

// Includes opening and closing its profile section.
void BM_SphereProbe(benchmark::State& state) {
    const auto& p = Points();
    size_t i = 0;
    Vec3 hit;
    for (auto _ : state) {
        // Adding 5 to x puts this end between x = 3 and x = 7, outside the unit sphere; the other
        // stays within 2 of the centre on each axis, so a ray may meet the sphere or miss it.
        const Segment ray{Vec3Add(p[i & (kCount - 1)], {5, 0, 0}), p[(i + 1) & (kCount - 1)]};
        benchmark::DoNotOptimize(SphereProbe({0, 0, 0}, 1, ray, hit));
        ++i;
    }
}
BENCHMARK(BM_SphereProbe);

void BM_Vec3TextRoundTrip(benchmark::State& state) {
    const auto& p = Points();
    size_t i = 0;
    for (auto _ : state) {
        Vec3 v = p[i++ & (kCount - 1)];
        benchmark::DoNotOptimize(Vec3FromText(Vec3ToText(v)));
    }
}
BENCHMARK(BM_Vec3TextRoundTrip);

void BM_MatrixMultiply(benchmark::State& state) {
    Matrix a, b, out;
    D3DXMatrixRotationAxis(a, {1, 2, 3}, 0.5f);
    D3DXMatrixPerspectiveFovLH(b, 0.8f, 1.5f, 0.1f, 20);
    for (auto _ : state) {
        benchmark::DoNotOptimize(D3DXMatrixMultiply(out, a, b));
        // Nothing reads out, so the clobber makes the compiler treat memory as used and keep the
        // writes of each pass.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MatrixMultiply);

void BM_MatrixInverse(benchmark::State& state) {
    Matrix a, out;
    D3DXMatrixLookAtLH(a, {1, 2, 3}, {0, 0, 0}, {0, 0, 1});
    for (auto _ : state) {
        benchmark::DoNotOptimize(D3DXMatrixInverse(out, nullptr, a));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MatrixInverse);

// Called through a pointer, ours and the system's alike.
void OneArgument(benchmark::State& state, double (*f)(double), double lo, double hi) {
    const std::vector<double> x = Doubles(lo, hi);
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(f(x[i++ & (kCount - 1)]));
}

double StdSin(double x) { return std::sin(x); }
double StdCos(double x) { return std::cos(x); }
double StdAtan(double x) { return std::atan(x); }
double StdExp(double x) { return std::exp(x); }
double StdLog(double x) { return std::log(x); }
double StdSqrt(double x) { return std::sqrt(x); }

BENCHMARK_CAPTURE(OneArgument, det_sin, det::sin, -10.0, 10.0);
BENCHMARK_CAPTURE(OneArgument, std_sin, StdSin, -10.0, 10.0);
BENCHMARK_CAPTURE(OneArgument, det_cos, det::cos, -10.0, 10.0);
BENCHMARK_CAPTURE(OneArgument, std_cos, StdCos, -10.0, 10.0);
// The draw is even over the range, so about 99 in 100 of these arguments exceed 1e13, many periods
// away from zero.
BENCHMARK_CAPTURE(OneArgument, det_sin_huge, det::sin, 1e7, 1e15);
BENCHMARK_CAPTURE(OneArgument, det_atan, det::atan, -20.0, 20.0);
BENCHMARK_CAPTURE(OneArgument, std_atan, StdAtan, -20.0, 20.0);
BENCHMARK_CAPTURE(OneArgument, det_exp, det::exp, -50.0, 50.0);
BENCHMARK_CAPTURE(OneArgument, std_exp, StdExp, -50.0, 50.0);
// Again an even draw, not one by magnitude: about 1 value in 100,000 falls below 1, so negative
// logarithms are hardly exercised.
BENCHMARK_CAPTURE(OneArgument, det_log, det::log, 1e-5, 1e5);
BENCHMARK_CAPTURE(OneArgument, std_log, StdLog, 1e-5, 1e5);
BENCHMARK_CAPTURE(OneArgument, std_sqrt, StdSqrt, 0.0, 100.0);

void BM_DetPow(benchmark::State& state) {
    // The bases stay above zero, as a negative one has no real power for the exponent 1.2.
    const std::vector<double> x = Doubles(0.01, 10.0);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(det::pow(x[i & (kCount - 1)], 1.2));
        ++i;
    }
}
BENCHMARK(BM_DetPow);

// Asks for the same range as BM_DetPow and so gets the same bases.
void BM_StdPow(benchmark::State& state) {
    const std::vector<double> x = Doubles(0.01, 10.0);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::pow(x[i & (kCount - 1)], 1.2));
        ++i;
    }
}
BENCHMARK(BM_StdPow);

}  // namespace

BENCHMARK_MAIN();
