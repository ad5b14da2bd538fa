#include "physics/ball_places.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "foundation/random.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The pair search's test, ball by ball, as bits by index (balls 1..last).
uint32_t NearOneByOne(const std::vector<Vec3>& places, float x, float y, float margin) {
    uint32_t near = 0;
    for (size_t i = 1; i < places.size(); ++i) {
        if (std::fabs(places[i].x - x) < margin && std::fabs(places[i].y - y) < margin) near |= 1u << i;
    }
    return near;
}

// places[0] is no ball.
BallPlaces Listed(const std::vector<Vec3>& places) {
    BallPlaces listed;
    const int last = static_cast<int>(places.size()) - 1;
    for (int i = 1; i <= last; ++i) listed.Put(i, places[static_cast<size_t>(i)]);
    listed.Close(last);
    return listed;
}

float Below(float v) { return std::nextafter(v, -kInf); }

// Points at and about the edge of the margin, signed zeros, infinities and
// NaNs, in each lane of a group and in each group, give the bits of the
// test made ball by ball.
TEST(BallPlacesTest, NearnessIsTheTestMadeBallByBall) {
    const float margin = 2 * 0.03125f + 6.5f / 40;
    struct Case {
        const char* what;
        float x, y;
    };
    const Case cases[] = {
        {"the same place", 0.3f, -0.2f},
        {"exactly the margin away on x", 0.3f + margin, -0.2f},
        {"exactly the margin away on y", 0.3f, -0.2f - margin},
        {"a step inside the margin", 0.3f + Below(margin), -0.2f + Below(margin)},
        {"near on x only", 0.3f + 0.01f, 1.2f},
        {"near on y only", -1.4f, -0.2f},
        {"negative zero", -0.0f, 0.0f},
        {"infinite", kInf, -0.2f},
        {"NaN on x", kNaN, -0.2f},
        {"NaN on y", 0.3f, kNaN},
        {"far off, where differences round", 3e7f, -3e7f},
    };
    // The moving ball at (0.3, -0.2) or at (0, 0), (3e7, -3e7).
    const Vec3 from[] = {{0.3f, -0.2f, 0.03125f}, {0.0f, -0.0f, 0}, {3e7f + 2, -3e7f, 0}};
    for (const int last : {1, 3, 4, 5, 8, 22, MaxBalls}) {
        for (int at = 1; at <= last; ++at) {
            // Every ball but one far away; the one at each case's place in turn.
            for (const Case& c : cases) {
                std::vector<Vec3> places(static_cast<size_t>(last) + 1, Vec3{5, 5, 0.03125f});
                places[static_cast<size_t>(at)] = Vec3{c.x, c.y, 0.03125f};
                const BallPlaces listed = Listed(places);
                for (const Vec3& p : from) {
                    SCOPED_TRACE(testing::Message() << c.what << ", ball " << at << " of " << last << ", from "
                                                    << p.x << ", " << p.y);
                    EXPECT_EQ(listed.Near(p.x, p.y, margin), NearOneByOne(places, p.x, p.y, margin));
                }
            }
        }
    }
}

TEST(BallPlacesTest, RandomTablesGiveTheBitsOfTheTestMadeBallByBall) {
    RandomSource rng(7);
    const float margin = 0.225f;
    for (int round = 0; round < 2000; ++round) {
        const int last = 1 + static_cast<int>(rng.Rnd() * MaxBalls);
        // Balls crowded into a small stretch, so that many are near.
        const float spread = round % 2 ? 0.5f : 3.5f;
        std::vector<Vec3> places(static_cast<size_t>(last) + 1);
        for (Vec3& p : places) p = Vec3{(rng.Rnd() - 0.5f) * spread, (rng.Rnd() - 0.5f) * spread / 2, 0};
        const BallPlaces listed = Listed(places);
        for (int m = 1; m <= last; ++m) {
            const Vec3& p = places[static_cast<size_t>(m)];
            ASSERT_EQ(listed.Near(p.x, p.y, margin), NearOneByOne(places, p.x, p.y, margin))
                << "round " << round << ", ball " << m << " of " << last;
        }
    }
}

// Listed again with fewer balls, the places past the new last ball are
// near nothing, even where the balls of the earlier listing lay; nor is
// ball 0's place.
TEST(BallPlacesTest, PlacesPastTheLastBallAreNearNothing) {
    BallPlaces listed;
    for (int i = 1; i <= MaxBalls; ++i) listed.Put(i, Vec3{0, 0, 0});
    listed.Close(MaxBalls);
    EXPECT_EQ(listed.Near(0, 0, 1), ((2u << MaxBalls) - 1) & ~1u);
    for (const int last : {1, 2, 3, 4, 7, 12, 29}) {
        SCOPED_TRACE(last);
        for (int i = 1; i <= last; ++i) listed.Put(i, Vec3{0, 0, 0});
        listed.Close(last);
        EXPECT_EQ(listed.Near(0, 0, 1), ((2u << last) - 1) & ~1u);
        EXPECT_EQ(listed.Near(0, 0, kInf), ((2u << last) - 1) & ~1u);
    }
}

}  // namespace
