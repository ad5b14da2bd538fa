#pragma once
// The program's one random-number generator: a 64-bit generator whose Rnd is
// a Single uniform in [0, 1), strictly below 1, so Int(Rnd * 80 + 10) never
// gives 90. Tests seed it (or install their own) to get known sequences.
#include <cstdint>

class RandomSource {
public:
    explicit RandomSource(uint64_t seed = 0x9E3779B97F4A7C15ull) { Seed(seed); }
    void Seed(uint64_t seed);
    // Seeds from the time of day (the old "Randomize").
    void Randomize();
    // The next value in [0, 1) as a Single.
    float Rnd();
    // The next value in [0, 1) as a Double.
    double NextDouble();
    uint64_t NextU64();
    // A double in [0, 1) as a Single, kept below 1 when narrowing would round up.
    static float NarrowBelowOne(double d);

private:
    uint64_t s_[4];
};

// The generator in use; SetRandomSource installs another (nullptr restores the program's).
RandomSource& Rng();
void SetRandomSource(RandomSource* source);

// Shorthands for the generator in use.
inline float Rnd() { return Rng().Rnd(); }
inline void Randomize() { Rng().Randomize(); }
