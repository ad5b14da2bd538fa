#include "foundation/det_math.h"

#include <cmath>
#include <cstdint>
#include <limits>

// Only + - * / and sqrt are used on values; frexp, ldexp and floor are exact
// operations (they move the exponent or drop fraction bits), and the
// reduction of huge angles works in integers, so every machine gets the same
// bits. Polynomials are the plain Taylor series, taken far enough that the
// first term left out is below half a unit in the last place. Where a step
// would lose bits, the value is carried as an unevaluated sum of two doubles.

namespace det {
namespace {

// ---------------------------------------------------------------- constants

// pi/2 in pieces of 33 significant bits: k * piece is exact for k < 2^20.
constexpr double kPio2Piece1 = 0x1.921fb544p+0;
constexpr double kPio2Piece2 = 0x1.0b4611a6p-34;
constexpr double kPio2Piece3 = 0x1.3198a2ep-69;
constexpr double kPio2Tail = 0x1.b839a252049c1p-104;
// pi/2 as a double-double.
constexpr double kPio2Hi = 0x1.921fb54442d18p+0;
constexpr double kPio2Lo = 0x1.1a62633145c07p-54;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
// Below this the three pieces reduce exactly; above it the long reduction runs.
constexpr double kMediumLimit = 1647099.0;  // just under 2^20 * pi/2

// ln 2 split so that k * kLn2Hi is exact for |k| < 2^21, and as a double-double.
constexpr double kLn2Hi = 0x1.62e42feep-1;
constexpr double kLn2Lo = 0x1.a39ef35793c76p-33;
constexpr double kLn2DdHi = 0x1.62e42fefa39efp-1;
constexpr double kLn2DdLo = 0x1.abc9e3b39803fp-56;
constexpr double kInvLn2 = 0x1.71547652b82fep+0;

constexpr double kSqrtHalf = 0x1.6a09e667f3bcdp-1;

// 1/3 as a double-double.
constexpr double kThirdHi = 0x1.5555555555555p-2;
constexpr double kThirdLo = 0x1.5555555555555p-56;

// atan(k/8), k = 0..8, as double-doubles.
constexpr double kAtanHi[9] = {
    0.0,
    0x1.fd5ba9aac2f6ep-4,
    0x1.f5b75f92c80ddp-3,
    0x1.6f61941e4def1p-2,
    0x1.dac670561bb4fp-2,
    0x1.1e00babdefeb4p-1,
    0x1.4978fa3269ee1p-1,
    0x1.700a7c5784634p-1,
    0x1.921fb54442d18p-1,
};
constexpr double kAtanLo[9] = {
    0.0,
    -0x1.cd37686760c17p-59,
    0x1.8ab6e3cf7afbdp-57,
    -0x1.c63aae6f6e918p-56,
    0x1.a2b7f222f65e2p-56,
    -0x1.928df287a668fp-58,
    0x1.2419a87f2a458p-56,
    -0x1.8c34d25aadef6p-56,
    0x1.1a62633145c07p-55,
};

// The binary digits of 2/pi, 64 to a word, most significant first: 1280 bits,
// enough to reduce the largest double.
constexpr uint64_t kTwoOverPiBits[20] = {
    0xA2F9836E4E441529ULL, 0xFC2757D1F534DDC0ULL, 0xDB6295993C439041ULL,
    0xFE5163ABDEBBC561ULL, 0xB7246E3A424DD2E0ULL, 0x06492EEA09D1921CULL,
    0xFE1DEB1CB129A73EULL, 0xE88235F52EBB4484ULL, 0xE99C7026B45F7E41ULL,
    0x3991D639835339F4ULL, 0x9C845F8BBDF9283BULL, 0x1FF897FFDE05980FULL,
    0xEF2F118B5A0A6D1FULL, 0x6D367ECF27CB09B7ULL, 0x4F463F669E5FEA2DULL,
    0x7527BAC7EBE5F17BULL, 0x3D0739F78A5292EAULL, 0x6BFB5FB11F8D5D08ULL,
    0x56033046FC7B6BABULL, 0xF0CFBC209AF4361DULL,
};

// ------------------------------------------------------------ double-double

struct DD {
    double hi, lo;
};

DD TwoSum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

DD QuickTwoSum(double a, double b) {  // |a| >= |b|
    const double s = a + b;
    return {s, b - (s - a)};
}

void Split(double a, double& hi, double& lo) {
    const double t = 134217729.0 * a;  // 2^27 + 1
    hi = t - (t - a);
    lo = a - hi;
}

DD TwoProd(double a, double b) {
    const double p = a * b;
    double ah, al, bh, bl;
    Split(a, ah, al);
    Split(b, bh, bl);
    return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

DD Add(DD a, DD b) {
    DD s = TwoSum(a.hi, b.hi);
    const DD t = TwoSum(a.lo, b.lo);
    s.lo += t.hi;
    s = QuickTwoSum(s.hi, s.lo);
    s.lo += t.lo;
    return QuickTwoSum(s.hi, s.lo);
}

DD Neg(DD a) { return {-a.hi, -a.lo}; }

DD Mul(DD a, DD b) {
    DD p = TwoProd(a.hi, b.hi);
    p.lo += a.hi * b.lo + a.lo * b.hi;
    return QuickTwoSum(p.hi, p.lo);
}

DD Mul(DD a, double b) {
    DD p = TwoProd(a.hi, b);
    p.lo += a.lo * b;
    return QuickTwoSum(p.hi, p.lo);
}

DD Div(DD a, DD b) {
    const double q1 = a.hi / b.hi;
    DD r = Add(a, Neg(Mul(b, q1)));
    const double q2 = r.hi / b.hi;
    r = Add(r, Neg(Mul(b, q2)));
    const double q3 = r.hi / b.hi;
    return Add(QuickTwoSum(q1, q2), DD{q3, 0.0});
}

// ------------------------------------------------------------------- sin/cos

// Taylor coefficients, worked out by the compiler.
constexpr double Factorial(int n) { return n <= 1 ? 1.0 : n * Factorial(n - 1); }

// (-1)^j / (2j+3)! for j = 0..7: sin r = r + r z (c0 + c1 z + ...), z = r^2.
constexpr double kSinCoef[8] = {
    -1.0 / Factorial(3),  1.0 / Factorial(5),  -1.0 / Factorial(7),  1.0 / Factorial(9),
    -1.0 / Factorial(11), 1.0 / Factorial(13), -1.0 / Factorial(15), 1.0 / Factorial(17),
};
// (-1)^j / (2j+4)! for j = 0..7: cos r = 1 - z/2 + z^2 (c0 + c1 z + ...).
constexpr double kCosCoef[8] = {
    1.0 / Factorial(4),  -1.0 / Factorial(6),  1.0 / Factorial(8),  -1.0 / Factorial(10),
    1.0 / Factorial(12), -1.0 / Factorial(14), 1.0 / Factorial(16), -1.0 / Factorial(18),
};
// 1/n! for n = 2..13: exp r = 1 + r + r^2 (c0 + c1 r + ...).
constexpr double kExpCoef[12] = {
    1.0 / Factorial(2),  1.0 / Factorial(3),  1.0 / Factorial(4),  1.0 / Factorial(5),
    1.0 / Factorial(6),  1.0 / Factorial(7),  1.0 / Factorial(8),  1.0 / Factorial(9),
    1.0 / Factorial(10), 1.0 / Factorial(11), 1.0 / Factorial(12), 1.0 / Factorial(13),
};
// 2/(2n+1) for n = 1..11: log(1+f) needs 2s^2/3 + 2s^4/5 + ... = z (c0 + c1 z + ...).
constexpr double kLogCoef[11] = {
    2.0 / 3,  2.0 / 5,  2.0 / 7,  2.0 / 9,  2.0 / 11, 2.0 / 13,
    2.0 / 15, 2.0 / 17, 2.0 / 19, 2.0 / 21, 2.0 / 23,
};
// 1/(2n+3) for n = 1..14: the part of 1/3 + z/5 + z^2/7 + ... after 1/3,
// divided by z.
constexpr double kAtanhCoef[14] = {
    1.0 / 5,  1.0 / 7,  1.0 / 9,  1.0 / 11, 1.0 / 13, 1.0 / 15, 1.0 / 17,
    1.0 / 19, 1.0 / 21, 1.0 / 23, 1.0 / 25, 1.0 / 27, 1.0 / 29, 1.0 / 31,
};
// (-1)^(j+1) / (2j+3) for j = 0..7: atan t = t + t z (c0 + c1 z + ...).
constexpr double kAtanCoef[8] = {
    -1.0 / 3, 1.0 / 5, -1.0 / 7, 1.0 / 9, -1.0 / 11, 1.0 / 13, -1.0 / 15, 1.0 / 17,
};

template <int N>
double Horner(const double (&c)[N], double z) {
    double p = c[N - 1];
    // Unrolled: the ball turning works out a sine, a cosine and an arc
    // tangent for every rolling ball at every sub-step.
#pragma GCC unroll 16
    for (int j = N - 2; j >= 0; --j) p = c[j] + z * p;
    return p;
}

// sin(hi + lo) for |hi + lo| <= pi/4.
double SinKernel(double hi, double lo) {
    const double z = hi * hi;
    return hi + (z * hi * Horner(kSinCoef, z) + lo * (1.0 - 0.5 * z));
}

// cos(hi + lo) for |hi + lo| <= pi/4.
double CosKernel(double hi, double lo) {
    const double z = hi * hi;
    const double hz = 0.5 * z;
    const double w = 1.0 - hz;
    // (1 - w) - hz recovers what rounding 1 - hz lost.
    return w + (((1.0 - w) - hz) + (z * z * Horner(kCosCoef, z) - hi * lo));
}

// x = n * pi/2 + (hi + lo), |hi + lo| <= pi/4 (a hair more at the edges).
struct Reduced {
    int n;
    double hi, lo;
};

// The bits b[s] .. b[s+63] of 2/pi = 0.b1 b2 b3 ... (b[i] = 0 for i < 1),
// b[s] the most significant.
uint64_t TwoOverPiWindow(int s) {
    const int p = s - 1;
    if (p < 0) {
        const int shift = -p;
        return shift >= 64 ? 0 : kTwoOverPiBits[0] >> shift;
    }
    const int w = p / 64, b = p % 64;
    uint64_t out = kTwoOverPiBits[w] << b;
    if (b) out |= kTwoOverPiBits[w + 1] >> (64 - b);
    return out;
}

// Reduction of a large positive finite ax by multiplying it with enough
// digits of 2/pi in integer arithmetic.
Reduced ReduceLarge(double ax) {
    using u128 = unsigned __int128;
    int ex = 0;
    const double m = std::frexp(ax, &ex);
    const uint64_t mant = static_cast<uint64_t>(std::ldexp(m, 53));
    const int e = ex - 53;  // ax = mant * 2^e
    // ax * 2/pi = mant * sum b[i] 2^(e-i). Digits with i <= e-2 add multiples
    // of 4, which do not change the angle; keep the 192 digits from i = e-1.
    const uint64_t w2 = TwoOverPiWindow(e - 1);
    const uint64_t w1 = TwoOverPiWindow(e + 63);
    const uint64_t w0 = TwoOverPiWindow(e + 127);
    const u128 p0 = static_cast<u128>(mant) * w0;
    const u128 p1 = static_cast<u128>(mant) * w1 + (p0 >> 64);
    const u128 p2 = static_cast<u128>(mant) * w2 + (p1 >> 64);
    const uint64_t r2 = static_cast<uint64_t>(p2);
    const uint64_t r1 = static_cast<uint64_t>(p1);
    const uint64_t r0 = static_cast<uint64_t>(p0);
    // (r2:r1:r0) * 2^-190 lies in [0, 4): two whole bits, then the fraction.
    int n = static_cast<int>(r2 >> 62);
    const uint64_t fHi = (r2 << 2) | (r1 >> 62);
    const uint64_t fLo = (r1 << 2) | (r0 >> 62);
    // A fraction of one half or more rounds up to the next quadrant; read as
    // a signed 128-bit number the same bits then hold fraction - 1.
    if (fHi >> 63) n += 1;
    const int64_t top = static_cast<int64_t>(fHi);
    const double topD = static_cast<double>(top);
    const __int128 rest = static_cast<__int128>(top) - static_cast<__int128>(topD);
    const DD f = QuickTwoSum(std::ldexp(topD, -64),
                             std::ldexp(static_cast<double>(static_cast<int64_t>(rest)), -64) +
                                 std::ldexp(static_cast<double>(fLo), -128));
    const DD r = Mul(f, DD{kPio2Hi, kPio2Lo});
    return {n & 3, r.hi, r.lo};
}

// Reduce for |x| beyond pi/4, kept out of line: the angles the ball turning
// takes are mostly within pi/4, where Reduce, inline, has nothing to do.
[[gnu::noinline]] Reduced ReduceBeyondQuarter(double x) {
    const double ax = std::fabs(x);
    if (ax < kMediumLimit) {
        const double k = std::floor(x * kTwoOverPi + 0.5);
        const double a = x - k * kPio2Piece1;  // exact
        DD s = TwoSum(a, -(k * kPio2Piece2));
        const DD t = TwoSum(s.hi, -(k * kPio2Piece3));
        const double lo = (s.lo + t.lo) - k * kPio2Tail;
        s = QuickTwoSum(t.hi, lo);
        const int n = static_cast<int>(static_cast<int64_t>(k) & 3);
        return {n, s.hi, s.lo};
    }
    Reduced r = ReduceLarge(ax);
    if (x < 0) r = {(4 - r.n) & 3, -r.hi, -r.lo};
    return r;
}

inline Reduced Reduce(double x) {
    if (std::fabs(x) <= 0x1.921fb54442d18p-1) return {0, x, 0.0};
    return ReduceBeyondQuarter(x);
}

// ----------------------------------------------------------------- exp/log

// exp(hi + lo) for |hi + lo| <= ln2/2 (a hair more at the edges).
double ExpKernel(double hi, double lo) {
    const double q = hi * hi * Horner(kExpCoef, hi);  // r^2/2 + r^3/6 + ...
    // 1 + hi exactly as two doubles, so that only the last addition rounds.
    const DD one = TwoSum(1.0, hi);
    return one.hi + (one.lo + (q + lo * (1.0 + hi)));
}

// exp of a double-double whose high part lies within [-746, 710].
double ExpDD(DD z) {
    const double k = std::floor(z.hi * kInvLn2 + 0.5);
    const DD r = Add(z, Neg(Mul(DD{kLn2DdHi, kLn2DdLo}, k)));
    return std::ldexp(ExpKernel(r.hi, r.lo), static_cast<int>(k));
}

// x = m * 2^e with m in [sqrt(1/2), sqrt(2)); x positive and finite.
double Normalise(double x, int& e) {
    double m = std::frexp(x, &e);
    if (m < kSqrtHalf) {
        m *= 2.0;
        e -= 1;
    }
    return m;
}

// log(x) to well beyond double precision, for pow; x positive and finite.
DD LogDD(double x) {
    int e = 0;
    const double m = Normalise(x, e);
    // log(m) = 2 atanh(s) = 2s (1 + s^2/3 + s^4/5 + ...), s = (m-1)/(m+1).
    const DD s = Div(DD{m - 1.0, 0.0}, TwoSum(m, 1.0));
    const DD z = Mul(s, s);
    // 1/3 + z/5 + z^2/7 + ...: the part from z/5 on is small enough for doubles.
    const DD third = Add(DD{kThirdHi, kThirdLo}, DD{z.hi * Horner(kAtanhCoef, z.hi), 0.0});
    const DD s2 = {2.0 * s.hi, 2.0 * s.lo};
    const DD logm = Add(s2, Mul(Mul(s2, z), third));
    return Add(Mul(DD{kLn2DdHi, kLn2DdLo}, static_cast<double>(e)), logm);
}

// atan(a) for a in [0, 1]: atan(a) = atan(c) + atan(t), c the nearest
// eighth, t = (a - c) / (1 + a c), |t| <= 1/16.
inline double AtanUnit(double a) {
    const int k = static_cast<int>(a * 8.0 + 0.5);
    const double c = k / 8.0;
    const double t = k == 0 ? a : (a - c) / (1.0 + a * c);
    const double z = t * t;
    return kAtanHi[k] + (t + (t * z * Horner(kAtanCoef, z) + kAtanLo[k]));
}

}  // namespace

double sin(double x) {
    if (!std::isfinite(x)) return x - x;
    if (std::fabs(x) < 0x1p-27) return x;  // x^3/6 is below half a unit of x
    const Reduced r = Reduce(x);
    switch (r.n) {
    case 0: return SinKernel(r.hi, r.lo);
    case 1: return CosKernel(r.hi, r.lo);
    case 2: return -SinKernel(r.hi, r.lo);
    default: return -CosKernel(r.hi, r.lo);
    }
}

double cos(double x) {
    if (!std::isfinite(x)) return x - x;
    const Reduced r = Reduce(x);
    switch (r.n) {
    case 0: return CosKernel(r.hi, r.lo);
    case 1: return -SinKernel(r.hi, r.lo);
    case 2: return -CosKernel(r.hi, r.lo);
    default: return SinKernel(r.hi, r.lo);
    }
}

void sincos(double x, double& s, double& c) {
    if (!std::isfinite(x)) {
        s = c = x - x;
        return;
    }
    const Reduced r = Reduce(x);
    // sin x quadrant by quadrant; cos x = sin(x + pi/2) is one quadrant on.
    const double sk = SinKernel(r.hi, r.lo), ck = CosKernel(r.hi, r.lo);
    const double quadrant[4] = {sk, ck, -sk, -ck};
    s = std::fabs(x) < 0x1p-27 ? x : quadrant[r.n];
    c = quadrant[(r.n + 1) & 3];
}

double atan(double x) {
    if (x != x) return x;
    const double a = std::fabs(x);
    if (a < 0x1p-27) return x;  // x^3/3 is below half a unit of x
    double r;
    if (a <= 1.0) {
        r = AtanUnit(a);
    } else if (a < 0x1p60) {
        // atan(a) = pi/2 - atan(1/a).
        r = kPio2Hi - (AtanUnit(1.0 / a) - kPio2Lo);
    } else {
        r = kPio2Hi;
    }
    return x < 0 ? -r : r;
}

double exp(double x) {
    if (x != x) return x;
    if (x > 710.0) return HUGE_VAL;
    if (x < -746.0) return 0.0;
    const double k = std::floor(x * kInvLn2 + 0.5);
    const double hi = x - k * kLn2Hi;  // exact
    const double lo = -(k * kLn2Lo);
    const DD r = QuickTwoSum(hi, lo);
    return std::ldexp(ExpKernel(r.hi, r.lo), static_cast<int>(k));
}

double log(double x) {
    if (x != x) return x;
    if (x < 0) return std::numeric_limits<double>::quiet_NaN();
    if (x == 0) return -HUGE_VAL;
    if (std::isinf(x)) return x;
    int e = 0;
    const double m = Normalise(x, e);
    // log(1+f) = 2s + 2s^3/3 + ..., s = f/(2+f), written around f so that
    // the large part stays exact: f - (f^2/2 - s (f^2/2 + R)).
    const double f = m - 1.0;
    const double s = f / (2.0 + f);
    const double z = s * s;
    const double r = z * Horner(kLogCoef, z);  // 2s^2/3 + 2s^4/5 + ...
    const double hfsq = 0.5 * f * f;
    if (e == 0) return f - (hfsq - s * (hfsq + r));
    const double de = e;
    return de * kLn2Hi - ((hfsq - (s * (hfsq + r) + de * kLn2Lo)) - f);
}

double pow(double x, double y) {
    if (y == 0) return 1.0;
    if (x == 1.0) return 1.0;
    if (x != x || y != y) return x + y;
    const double ax = std::fabs(x);
    if (std::isinf(y)) {
        if (ax == 1.0) return 1.0;
        return (ax < 1.0) == (y < 0) ? HUGE_VAL : 0.0;
    }
    const bool yInteger = std::floor(y) == y;
    const bool yOdd = yInteger && std::fabs(y) < 0x1p53 && std::floor(y / 2) != y / 2;
    if (x == 0) {
        if (y < 0) return yOdd ? 1.0 / x : HUGE_VAL;
        return yOdd ? x : 0.0;
    }
    if (std::isinf(x)) {
        if (x > 0) return y < 0 ? 0.0 : HUGE_VAL;
        if (y < 0) return yOdd ? -0.0 : 0.0;
        return yOdd ? -HUGE_VAL : HUGE_VAL;
    }
    double sign = 1.0;
    if (x < 0) {
        if (!yInteger) return std::numeric_limits<double>::quiet_NaN();
        if (yOdd) sign = -1.0;
    }
    const DD l = LogDD(ax);
    const double rough = y * l.hi;
    if (rough > 710.0) return sign * HUGE_VAL;
    if (rough < -746.0) return sign * 0.0;
    return sign * ExpDD(Mul(l, y));
}

}  // namespace det
