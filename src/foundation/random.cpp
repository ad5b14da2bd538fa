/*
 * Produces random numbers from four 64-bit state words. Rnd, NextDouble and NextU64 all advance
 * the same sequence, so mixing them changes what each gives next.
 */
#include "foundation/random.h"

#include <cmath>

#include "platform/system/clock.h"

namespace {

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

RandomSource g_program;
RandomSource* g_current = &g_program;

}  // namespace

void RandomSource::Seed(uint64_t seed) {
    uint64_t x = seed;
    // SplitMix advances x on each call, so even seed 0 gives four different words; an all-zero
    // state would yield zeros forever.
    for (uint64_t& s : s_) s = SplitMix(x);
}

void RandomSource::Randomize() {
    const QDateTime now = platform::TheClock().Now();
    Seed(static_cast<uint64_t>(now.toMSecsSinceEpoch()) ^
         static_cast<uint64_t>(platform::TheClock().Counter()));
}

uint64_t RandomSource::NextU64() {  // xoshiro256**
    const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

// The top 53 bits fit a double exactly, so the largest result is 1 - 2^-53.
double RandomSource::NextDouble() { return static_cast<double>(NextU64() >> 11) * 0x1.0p-53; }

float RandomSource::NarrowBelowOne(double d) {
    // That largest double rounds to 1.0f, hence the step down to the next lower float.
    const float f = static_cast<float>(d);
    return f < 1.0f ? f : std::nextafter(1.0f, 0.0f);
}

float RandomSource::Rnd() { return NarrowBelowOne(NextDouble()); }

RandomSource& Rng() { return *g_current; }
// The source is not copied, so it must outlive its use here.
void SetRandomSource(RandomSource* source) { g_current = source ? source : &g_program; }
