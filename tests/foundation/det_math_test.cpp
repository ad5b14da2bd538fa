/*
 * Compares the det functions with the system's maths library over random inputs, and with pinned
 * bit patterns at chosen points. Ordinary results may differ by a few units in the last place,
 * while zeros, infinities and NaN are mostly held to exact agreement. Ulps and SameBits are the
 * two measures, and Spread supplies inputs over many orders of magnitude from fixed seeds.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "foundation/det_math.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Our functions against the system's: both may be off by a little, never by more.
constexpr int64_t kMaxUlps = 3;

// Distance in units in the last place between two doubles of one sign.
int64_t Ulps(double a, double b) {
    // A NaN on both sides counts as agreement. A NaN on one side falls through and gives a huge
    // distance, which fails the caller's limit.
    if (std::isnan(a) && std::isnan(b)) return 0;
    if (a == b) return 0;
    // Read as integers, the bits of positive doubles rise in step with their values, so neighbours
    // differ by 1. Negative ones run the other way and are mirrored: -0.0 gets key 0 and the
    // smallest negative subnormal gets -1. The inputs should share a sign, because large values of
    // opposite sign lie further apart than an int64_t can hold.
    auto key = [](double d) {
        const int64_t i = std::bit_cast<int64_t>(d);
        return i < 0 ? std::numeric_limits<int64_t>::min() - i : i;
    };
    const int64_t d = key(a) - key(b);
    return d < 0 ? -d : d;
}

// Stricter than ==, which treats 0.0 and -0.0 as equal. NaNs match whatever their payload.
bool SameBits(double a, double b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b) || (std::isnan(a) && std::isnan(b));
}

// Log-uniform magnitudes between lo and hi with a random sign.
double Spread(std::mt19937_64& g, double lo, double hi, bool signed_ = true) {
    // Drawing the logarithm evenly gives each power of ten the same share. A plain uniform draw
    // from 1e6 to 1e300 would hardly ever produce a small value. lo must be above zero.
    std::uniform_real_distribution<double> u(std::log(lo), std::log(hi));
    const double m = std::exp(u(g));
    return signed_ && (g() & 1) ? -m : m;
}

TEST(DetMathTest, OneArgumentFunctionsStayWithinAFewUlpsOfTheSystems) {
    struct Range {
        const char* name;
        double (*ours)(double);
        double (*system)(double);
        double lo, hi;
        bool signed_;
    };
    // Sine and cosine are split by size so that huge arguments, which need a different reduction,
    // don't hide the worst case among small ones. The lambdas choose the double overload of each
    // std function.
    const Range ranges[] = {
        {"sin", det::sin, [](double x) { return std::sin(x); }, 1e-8, 10, true},
        {"sin", det::sin, [](double x) { return std::sin(x); }, 10, 1e6, true},
        {"sin", det::sin, [](double x) { return std::sin(x); }, 1e6, 1e300, true},
        {"cos", det::cos, [](double x) { return std::cos(x); }, 1e-8, 10, true},
        {"cos", det::cos, [](double x) { return std::cos(x); }, 10, 1e6, true},
        {"cos", det::cos, [](double x) { return std::cos(x); }, 1e6, 1e300, true},
        {"atan", det::atan, [](double x) { return std::atan(x); }, 1e-10, 1e10, true},
        {"exp", det::exp, [](double x) { return std::exp(x); }, 1e-10, 709, true},
        {"exp", det::exp, [](double x) { return std::exp(x); }, 709, 745, false},  // negated below
        {"log", det::log, [](double x) { return std::log(x); }, 1e-300, 1e300, false},
        {"log", det::log, [](double x) { return std::log(x); }, 0.5, 2, false},
    };
    std::mt19937_64 g(20261213);
    for (const Range& r : ranges) {
        int64_t worst = 0;
        double worstX = 0;
        for (int i = 0; i < 20000; ++i) {
            double x = Spread(g, r.lo, r.hi, r.signed_);
            // Picks out the second exp row by its lower limit, so the two literals must change
            // together. From -709 to -745 exp falls from about 1.2e-308 to the smallest subnormal;
            // without the sign change most of these inputs would just overflow.
            if (r.lo == 709) x = -x;  // results in the subnormal range
            const int64_t u = Ulps(r.ours(x), r.system(x));
            if (u > worst) worst = u, worstX = x;
        }
        // One check per range on the worst input, so a bad function gives one message instead of
        // thousands.
        EXPECT_LE(worst, kMaxUlps) << r.name << " of " << worstX;
    }
}

TEST(DetMathTest, SinCosGivesTheBitsOfSinAndCos) {
    auto check = [](double x) {
        double s = 0, c = 0;
        // The pair must match the single functions bit for bit, not just closely, so that code can
        // switch between them without changing its results.
        det::sincos(x, s, c);
        EXPECT_TRUE(SameBits(s, det::sin(x))) << "sin of " << x;
        EXPECT_TRUE(SameBits(c, det::cos(x))) << "cos of " << x;
    };
    const double min = std::numeric_limits<double>::denorm_min();
    // Zeros, infinities and NaN, the edges of the unreduced and the three
    // piece ranges, and quadrant edges of both signs.
    for (double x : {0.0, -0.0, kInf, -kInf, kNaN, min, -min, 0x1p-27, 0x1.fffffffffffffp-28, 0x1.921fb54442d18p-1,
                     0x1.921fb54442d19p-1, 1647099.0, 1647098.9, 1e22, 1e300, std::numeric_limits<double>::max()})
        for (double sign : {1.0, -1.0}) check(sign * x);
    // Multiples of pi/2 over four full turns each way, hit directly and from just below and just
    // above, where the quadrant changes.
    for (int k = -16; k <= 16; ++k)
        for (double d : {-1e-9, 0.0, 1e-9}) check(k * 0x1.921fb54442d18p+0 + d);
    // Log-uniform magnitudes from the tiny to the huge, and float angles as
    // the ball turning takes them.
    std::mt19937_64 g(1213);
    const double ranges[][2] = {{1e-12, 1e-6}, {1e-6, 10}, {10, 1e6}, {1e6, 1e300}};
    for (const auto& r : ranges)
        for (int i = 0; i < 20000; ++i) check(Spread(g, r[0], r[1]));
    // Going through float clears the low 29 bits of the fraction, a pattern the random doubles
    // above hardly ever have.
    for (int i = 0; i < 20000; ++i) check(static_cast<float>(Spread(g, 1e-8, 20)));
}

TEST(DetMathTest, PowStaysWithinAFewUlpsOfTheSystems) {
    std::mt19937_64 g(7);
    std::uniform_real_distribution<double> u(-1, 1);
    struct Pair {
        double x, y;
    };
    auto check = [&](const char* what, auto make) {
        int64_t worst = 0;
        Pair worstP{};
        for (int i = 0; i < 20000; ++i) {
            // Made once per pass, so both functions get the same pair. The braces in the makers
            // below evaluate left to right, so x is drawn before y with any compiler.
            const Pair p = make();
            const int64_t d = Ulps(det::pow(p.x, p.y), std::pow(p.x, p.y));
            if (d > worst) worst = d, worstP = p;
        }
        EXPECT_LE(worst, kMaxUlps) << what << ": pow(" << worstP.x << ", " << worstP.y << ")";
    };
    // At the extremes this is 1000 to the power 100, or 1e300, still inside the range of a double.
    check("general", [&] { return Pair{Spread(g, 1e-3, 1e3, false), u(g) * 100}; });
    // Large exponents near 1 need the extra precision of the logarithm.
    check("near one", [&] { return Pair{1 + u(g) * 1e-3, u(g) * 1e5}; });
    // floor makes the exponent a whole number from -40 to 39, since a negative base with a
    // fraction would give NaN. Odd and even exponents both occur, so the sign is tested too.
    check("negative base", [&] { return Pair{-Spread(g, 0.5, 4, false), std::floor(u(g) * 40)}; });
    // Many of these overflow to infinity or sink to zero. Ulps gives 0 for equal infinities, so
    // they need no special case.
    check("to the edges", [&] { return Pair{Spread(g, 1.5, 1e10, false), u(g) * 1000}; });
}

TEST(DetMathTest, KnownValuesComeOutCorrectlyRounded) {
    // Exact results rounded from a high-precision reference. Pinning the bits
    // also catches a build that reorders or fuses the arithmetic.
    struct Case {
        double (*f)(double);
        double x, expected;
    };
    // The values for log 10 and log 0.1 differ in the last digit on purpose: 0.1 has no exact
    // double, so the two are not mirror images.
    const Case cases[] = {
        {det::sin, 0.5, 0x1.eaee8744b05f0p-2},
        {det::cos, 0.5, 0x1.c1528065b7d50p-1},
        {det::sin, 3.0, 0x1.210386db6d55bp-3},
        {det::sin, 1e22, -0x1.b453ab76bf397p-1},
        {det::cos, 1e22, 0x1.0be2cef01c8f4p-1},
        {det::cos, 0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54},  // the double nearest pi/2
        {det::sin, 0x1.6ac5b262ca1ffp+849, 1.0},                  // very near a multiple of pi/2
        {det::atan, 0.3, 0x1.2a73a661eaf06p-2},
        {det::atan, -7.0, -0x1.6dcc57bb565fdp+0},
        {det::atan, 1e-5, 0x1.4f8b588e06854p-17},
        {det::exp, 1.0, 0x1.5bf0a8b145769p+1},
        {det::exp, -3.5, 0x1.eec1018e4ff66p-6},
        {det::exp, 700.0, 0x1.d945df4f8ec8ep+1009},
        {det::log, 10.0, 0x1.26bb1bbb55516p+1},
        {det::log, 0.1, -0x1.26bb1bbb55515p+1},
        {det::log, 1.0000001, 0x1.ad7f2847b6492p-24},
    };
    for (const Case& c : cases) EXPECT_TRUE(SameBits(c.f(c.x), c.expected)) << c.x << ": " << c.f(c.x);

    EXPECT_EQ(det::pow(2.5, 3.7), 0x1.dac93f32d18ddp+4);
    EXPECT_EQ(det::pow(10.0, -2.5), 0x1.9e7c6e43390b7p-9);
    EXPECT_EQ(det::pow(0.9, 1000.0), 0x1.fee7413dac341p-153);
    // Exact in binary, as are the three lines after it, so anything but equality is an error.
    EXPECT_EQ(det::pow(-1.5, 5.0), -7.59375);
    EXPECT_EQ(det::pow(2.0, 10.0), 1024.0);
    EXPECT_EQ(det::pow(3.0, 2.0), 9.0);
    EXPECT_EQ(det::pow(16.0, 0.5), 4.0);
    EXPECT_EQ(det::exp(0.0), 1.0);
    EXPECT_EQ(det::log(1.0), 0.0);
    EXPECT_EQ(det::atan(1.0), 0x1.921fb54442d18p-1);
}

TEST(DetMathTest, SpecialValuesFollowTheCLibrary) {
    const double min = std::numeric_limits<double>::denorm_min();
    for (double x : {0.0, -0.0, kInf, -kInf, kNaN, min, -min, 1e-310, 5e-324, 1e308}) {
        EXPECT_TRUE(SameBits(det::sin(x), std::sin(x))) << "sin " << x;
        EXPECT_TRUE(SameBits(det::cos(x), std::cos(x)) || Ulps(det::cos(x), std::cos(x)) <= kMaxUlps) << "cos " << x;
        EXPECT_TRUE(SameBits(det::atan(x), std::atan(x))) << "atan " << x;
        EXPECT_TRUE(SameBits(det::exp(x), std::exp(x))) << "exp " << x;
        EXPECT_TRUE(SameBits(det::log(x), std::log(x)) || Ulps(det::log(x), std::log(x)) <= 1) << "log " << x;
    }
    EXPECT_TRUE(std::isnan(det::log(-1.0)));
    // The largest double is about e^709.78, so 710 is just over the edge. Below about -745.13 the
    // result rounds to zero.
    EXPECT_EQ(det::exp(710.0), kInf);
    EXPECT_EQ(det::exp(-746.0), 0.0);

    const double xs[] = {0.0, -0.0, 1.0, -1.0, 0.5, -0.5, 2.0, -2.0, kInf, -kInf, kNaN};
    const double ys[] = {0.0, -0.0, 1.0, -1.0, 2.0, -2.0, 3.0, -3.0, 0.5, -0.5, kInf, -kInf, kNaN, 1e300};
    for (double x : xs)
        for (double y : ys) {
            // Zeros (with their signs), infinities and NaNs exactly; roots
            // such as 2^0.5 to within a unit.
            const double ours = det::pow(x, y), system = std::pow(x, y);
            // Zero is kept out of the ordinary results so that its sign is compared by bits. Ulps
            // would call 0.0 and -0.0 equal.
            const bool ordinary = std::isfinite(system) && system != 0;
            EXPECT_TRUE(ordinary ? Ulps(ours, system) <= 1 : SameBits(ours, system))
                << "pow(" << x << ", " << y << ") = " << ours << " not " << system;
        }
    EXPECT_EQ(det::pow(10.0, 400.0), kInf);
    // The exponent is odd, so the overflow keeps the base's minus sign.
    EXPECT_EQ(det::pow(-10.0, 401.0), -kInf);
    EXPECT_EQ(det::pow(10.0, -400.0), 0.0);
}

}  // namespace
