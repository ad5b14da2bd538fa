#include <gtest/gtest.h>

#include <cmath>

#include "foundation/random.h"

TEST(RandomTest, SeededSequencesRepeatAndStayBelowOne) {
    RandomSource a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const float x = a.Rnd();
        EXPECT_EQ(x, b.Rnd());
        differs |= (x != c.Rnd());
        EXPECT_GE(x, 0.0f);
        EXPECT_LT(x, 1.0f);
    }
    EXPECT_TRUE(differs);
}

TEST(RandomTest, ValuesThatRoundUpWhenNarrowedAreKeptBelowOne) {
    // 1 - 2^-53 is the largest double the generator makes; as a Single it
    // would round up to 1.0, and Int(Rnd * 80 + 10) would give 90.
    const float top = RandomSource::NarrowBelowOne(1.0 - 0x1.0p-53);
    EXPECT_LT(top, 1.0f);
    EXPECT_EQ(static_cast<int>(std::floor(top * 80.0f + 10.0f)), 89);
    EXPECT_EQ(RandomSource::NarrowBelowOne(0.25), 0.25f);
}

TEST(RandomTest, InstalledSourceIsTheOneInUse) {
    RandomSource fixed(7), same(7);
    SetRandomSource(&fixed);
    EXPECT_EQ(Rnd(), same.Rnd());
    SetRandomSource(nullptr);
    EXPECT_NE(&Rng(), &fixed);
}
