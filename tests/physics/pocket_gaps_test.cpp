#include "physics/pocket_gaps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

PocketRecord Pocket(float x, float y, float r) {
    PocketRecord p;
    p.Centre = {x, y, 0};
    p.CaptureRadius = r;
    p.CaptureRadiusSq = r * r;
    return p;
}

// Slot 0 is not a pocket.
std::vector<PocketRecord> Pockets(std::initializer_list<PocketRecord> list) {
    std::vector<PocketRecord> pockets{PocketRecord{}};
    pockets.insert(pockets.end(), list);
    return pockets;
}

// A table's six pockets: corners and the middles of the long sides, along y.
std::vector<PocketRecord> SixPockets(float r) {
    return Pockets({Pocket(-0.8f, -1.7f, r), Pocket(0.8f, -1.7f, r), Pocket(-0.8f, 0, r), Pocket(0.8f, 0, r),
                    Pocket(-0.8f, 1.7f, r), Pocket(0.8f, 1.7f, r)});
}

// Whether the search's square test on one axis fails for every pocket at v.
bool EveryPocketMisses(const std::vector<PocketRecord>& pockets, float v, bool onX) {
    for (size_t k = 1; k < pockets.size(); ++k) {
        const float c = onX ? pockets[k].Centre.x : pockets[k].Centre.y;
        if (std::fabs(v - c) < pockets[k].CaptureRadius) return false;
    }
    return true;
}

// Every float from a few steps outside each end of the gap to a few steps
// inside, and a spread between, misses every pocket.
void ExpectGapMissesEveryPocket(const std::vector<PocketRecord>& pockets, const AxisGap& gap, bool onX) {
    ASSERT_LE(gap.from, gap.to);
    constexpr float inf = std::numeric_limits<float>::infinity();
    float v = gap.from;
    for (int i = 0; i < 64 && v <= gap.to; ++i, v = std::nextafter(v, inf)) {
        EXPECT_TRUE(EveryPocketMisses(pockets, v, onX)) << v;
    }
    v = gap.to;
    for (int i = 0; i < 64 && v >= gap.from; ++i, v = std::nextafter(v, -inf)) {
        EXPECT_TRUE(EveryPocketMisses(pockets, v, onX)) << v;
    }
    for (int i = 0; i <= 100; ++i) {
        const float w = gap.from + (gap.to - gap.from) * static_cast<float>(i) / 100;
        if (gap.Holds(w)) EXPECT_TRUE(EveryPocketMisses(pockets, w, onX)) << w;
    }
    // A step beyond either end reaches a pocket, or is no more than two
    // steps short of one: the gap is not narrowed for nothing.
    const float before = std::nextafter(std::nextafter(std::nextafter(gap.from, -inf), -inf), -inf);
    const float after = std::nextafter(std::nextafter(std::nextafter(gap.to, inf), inf), inf);
    EXPECT_FALSE(EveryPocketMisses(pockets, before, onX) && EveryPocketMisses(pockets, after, onX));
}

TEST(PocketGapsTest, AGapHoldsOnlyPointsThatMissEveryPocketsSquare) {
    struct Case {
        const char* name;
        std::vector<PocketRecord> pockets;
        bool gapOnX;
        bool gapOnY;
    };
    const Case cases[] = {
        {"six pockets", SixPockets(0.0625f), true, true},
        // Radii whose sums with the centres round: the gap must still leave
        // the exact reach of each pocket out.
        {"odd radii", SixPockets(0.0623457f), true, true},
        {"two pockets on a diagonal", Pockets({Pocket(-0.3f, -0.3f, 0.1f), Pocket(0.3f, 0.3f, 0.1f)}), true, true},
        // Squares that overlap along x leave no gap there.
        {"one column", Pockets({Pocket(0.5f, -1, 0.1f), Pocket(0.55f, 1, 0.1f)}), false, true},
        {"one pocket", Pockets({Pocket(0, 0, 0.1f)}), false, false},
        {"no pocket", Pockets({}), false, false},
        // A radius no test can be under blocks nothing.
        {"a pocket that takes nothing",
         Pockets({Pocket(-0.5f, 0, 0), Pocket(0, 0, 0.1f), Pocket(0.5f, 0, std::nanf(""))}), false, false},
        {"a pocket that takes everything",
         Pockets({Pocket(-0.5f, -1, 0.1f), Pocket(0.5f, 1, std::numeric_limits<float>::infinity())}), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PocketGaps gaps = GapsBetween(c.pockets);
        EXPECT_EQ(gaps.x.from <= gaps.x.to, c.gapOnX);
        EXPECT_EQ(gaps.y.from <= gaps.y.to, c.gapOnY);
        if (c.gapOnX) ExpectGapMissesEveryPocket(c.pockets, gaps.x, true);
        if (c.gapOnY) ExpectGapMissesEveryPocket(c.pockets, gaps.y, false);
    }
}

TEST(PocketGapsTest, TheWidestGapIsTaken) {
    // Along y the rows at -1.7, 0 and 1.7 leave two gaps; the wider one, by
    // the row at 0 moved down, is chosen. Along x, the table's width.
    std::vector<PocketRecord> pockets = SixPockets(0.0625f);
    pockets[3].Centre.y = pockets[4].Centre.y = -0.5f;
    const PocketGaps gaps = GapsBetween(pockets);
    EXPECT_NEAR(gaps.y.from, -0.4375f, 1e-6);
    EXPECT_NEAR(gaps.y.to, 1.6375f, 1e-6);
    EXPECT_NEAR(gaps.x.from, -0.7375f, 1e-6);
    EXPECT_NEAR(gaps.x.to, 0.7375f, 1e-6);
}

TEST(PocketGapsTest, KeptGapsFollowAPocketChangedInPlace) {
    std::vector<PocketRecord> pockets = SixPockets(0.0625f);
    const PocketGaps first = GapsBetweenKept(pockets);
    EXPECT_EQ(first.x.from, GapsBetween(pockets).x.from);
    // The same storage, a wider capture radius, a centre moved, a pocket fewer.
    for (const auto& change : std::vector<void (*)(std::vector<PocketRecord>&)>{
             [](std::vector<PocketRecord>& p) { p[2].CaptureRadius = 0.2f; },
             [](std::vector<PocketRecord>& p) { p[5].Centre.x = 0.6f; },
             [](std::vector<PocketRecord>& p) { p[6].Centre.y = 1.2f; },
             [](std::vector<PocketRecord>& p) { p.pop_back(); }}) {
        change(pockets);
        const PocketGaps kept = GapsBetweenKept(pockets);
        const PocketGaps made = GapsBetween(pockets);
        EXPECT_EQ(kept.x.from, made.x.from);
        EXPECT_EQ(kept.x.to, made.x.to);
        EXPECT_EQ(kept.y.from, made.y.from);
        EXPECT_EQ(kept.y.to, made.y.to);
    }
}

}  // namespace
