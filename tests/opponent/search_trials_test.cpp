// The 9 Ball and Pool searches trial by trial: where each stage aims, at what
// power, limits and spin, in which order, and which trial it keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "opponent/nine_ball_shot_choice.h"
#include "opponent/pool_shot_choice.h"
#include "opponent/pot_list.h"
#include "opponent/shot_search.h"
#include "rules/cue_ball_paths.h"
#include "shot_choice_fixture.h"
#include "physics/physics_world.h"

namespace {

class SearchTrialsTest : public ShotChoiceTest {
protected:
    static bool SameAim(const Vec3& a, const Vec3& b) {
        return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f;
    }
    static bool Limits(const TrialRecord& r, int cue, int object, int contacts) {
        return r.maxCueCushions == cue && r.maxObjectCushions == object && r.maxContacts == contacts;
    }
    // The first two spots of the rack; player 2 plays spots.
    std::pair<int, int> TwoSpots() {
        std::vector<int> spots;
        for (int i = 2; i <= ctx.table.NumBalls; ++i)
            if (ctx.table.Ball(i).Group == kSpots) spots.push_back(i);
        EXPECT_GE(spots.size(), 2u);
        ctx.referee.Player(2).Group = kSpots;
        return {spots[0], spots[1]};
    }
};

TEST_F(SearchTrialsTest, NineBallBreakAimsWithinTwoRadiiOfTheOneBallAtFullPowerWithoutSpin) {
    // Two object balls never drive four to a cushion: all hundred breaks are
    // tried, and the last one is played.
    const float R = ctx.physics.BallRadius;
    Setup(kNineBall, {{2, {0.9f, 0, 0}}, {10, {1.2f, 0.3f, 0}}}, {-1.0f, 0.05f, 0});
    ctx.referee.Breakshot = true;
    ctx.cuePose.Spin = {0.008f, -0.005f};
    ctx.computer.LastShotKind = 2;
    const Vec3 white = ctx.table.Ball(1).Position, one = ctx.table.Ball(2).Position;

    ChooseNineBallShot();

    EXPECT_EQ(ctx.computer.LastShotKind, 0);

    ASSERT_EQ(trials.size(), 100u);
    float lowest = 1, highest = -1;
    for (const TrialRecord& t : trials) {
        EXPECT_FLOAT_EQ(t.power, 1.0f);
        EXPECT_TRUE(Limits(t, 10, 10, 100));
        EXPECT_EQ(t.spin.x, 0);
        EXPECT_EQ(t.spin.y, 0);
        // How far beside the 1-ball's centre the aim line passes, signed.
        const Vec3 d = Vec3Sub(one, white);
        const float beside = (t.aim.x * d.y - t.aim.y * d.x) / R;
        EXPECT_LE(std::fabs(beside), 2.0f + 1e-3f);
        lowest = std::min(lowest, beside);
        highest = std::max(highest, beside);
    }
    EXPECT_LT(lowest, -1.0f) << "the offsets spread over both sides";
    EXPECT_GT(highest, 1.0f);
    EXPECT_TRUE(SameAim(LiveAim(), trials.back().aim));
}

TEST_F(SearchTrialsTest, NineBallOnlyThePlantOfTheNineKeepsTheCuesSpin) {
    // The 1-ball covers the 9 in line with the corner pocket: the plant is
    // tried through the 1-ball with the spin the cue had, each later plant
    // trial with the spin the one before left on the cue; no pocket drops a
    // ball here, so every later stage runs too, each trial struck plain.
    const Vec3 corner{-1.775f, -0.869f, 0};
    const Vec3 in = Vec3Normalize({1, 1, 0});
    auto along = [&](float d) { return Vec3Add(corner, Vec3Scale(in, d)); };
    Setup(kNineBall, {{2, along(0.5f)}, {10, along(0.3f)}}, along(0.9f));
    const Vec2 spin{0.008f, -0.005f};
    ctx.cuePose.Spin = spin;

    ChooseNineBallShot();

    // Trials made before "Potting" belong to the plant.
    int plant = 0;
    for (const QString& c : computerUi.commentary) {
        if (c == QStringLiteral("Potting|0|0")) break;
        if (c.endsWith(QStringLiteral("|0|1"))) ++plant;
    }
    ASSERT_GT(plant, 1) << "the fixture needs a second plant trial";
    ASSERT_GT(trials.size(), static_cast<size_t>(plant));
    for (size_t i = 0; i < trials.size(); ++i) {
        const bool planting = static_cast<int>(i) < plant;
        const Vec2 want = !planting ? Vec2{0, 0} : i == 0 ? spin : spinLeft[i - 1];
        EXPECT_TRUE(!planting || Limits(trials[i], 3, 1, 6)) << i;
        EXPECT_TRUE(!planting || want.x != 0 || want.y != 0) << i;
        EXPECT_EQ(trials[i].spin.x, want.x) << i;
        EXPECT_EQ(trials[i].spin.y, want.y) << i;
    }
}

TEST_F(SearchTrialsTest, PoolPotListGrowsBallByBallAndNamesTheBallBeingScanned) {
    // Two spots on; the first ball's candidates are tried alone, then again
    // together with the second's, in ascending score.
    Setup(kPool, {}, {-0.8f, -0.2f, 0});
    const auto [a, b] = TwoSpots();
    Place(a, -0.4f, -0.6f);
    Place(b, 0.4f, -0.6f);
    ClsPotlist list;
    int16_t found = 0;
    EvaluatePotLine(Live(), list, static_cast<int16_t>(a), kCos70, 1, 1, found);
    std::vector<Vec3> expected, firstBall;
    for (int i = 1; i <= list.count; ++i) firstBall.push_back(AimAt(list.PositionAt(i)));
    expected = firstBall;
    EvaluatePotLine(Live(), list, static_cast<int16_t>(b), kCos70, 1, 1, found);
    ASSERT_GT(found, 0);
    ASSERT_GT(firstBall.size(), 0u);
    for (int i = 1; i <= list.count; ++i) expected.push_back(AimAt(list.PositionAt(i)));

    ChoosePoolShot();

    ASSERT_GE(trials.size(), 3 * expected.size());
    for (size_t i = 0; i < 3 * expected.size(); ++i) {
        const TrialRecord& t = trials[i];
        EXPECT_TRUE(SameAim(t.aim, expected[i / 3])) << "trial " << i;
        EXPECT_FLOAT_EQ(t.power, (i % 3 == 0) ? 0.2f : (i % 3 == 1) ? 0.4f : 0.6f) << i;
        EXPECT_TRUE(Limits(t, 4, 1, 25)) << i;
    }
    EXPECT_TRUE(trials.size() == 3 * expected.size() || !Limits(trials[3 * expected.size()], 4, 1, 25));

    // A pot accepted on one of the first ball's candidates while the second
    // ball is scanned is announced with the second ball's name.
    size_t accept = 0;
    for (size_t i = 3 * firstBall.size(); i < 3 * expected.size() && accept == 0; ++i) {
        const TrialRecord& t = trials[i];
        const bool ofFirst = std::any_of(firstBall.begin(), firstBall.end(),
                                         [&](const Vec3& v) { return SameAim(v, t.aim); });
        if (ofFirst && t.outcome == 0 && !t.fouled) accept = i + 1;
    }
    ASSERT_NE(accept, 0u) << "no clean trial on the first ball's candidates";
    Setup(kPool, {}, {-0.8f, -0.2f, 0});
    TwoSpots();
    Place(a, -0.4f, -0.6f);
    Place(b, 0.4f, -0.6f);
    verdict = [&](const TrialRecord&) {
        if (trials.size() == accept) ctx.computer.TrialReferee.ShotPoints = 1;
    };
    ChoosePoolShot();
    EXPECT_EQ(trials.size(), accept);
    EXPECT_EQ(Lines(), QStringList{QStringLiteral("Potting ") + ctx.table.Ball(b).Name});
    EXPECT_TRUE(SameAim(LiveAim(), trials.back().aim));
}

TEST_F(SearchTrialsTest, PoolPotIsRefusedUnlessTheTrialEndsWithOutcomeZero) {
    // Every pot trial is scored as a pot. Into the corner the ball on runs
    // into both cushions (outcome 3, no foul): every such pot is refused.
    // Towards the middle pocket the first clean trial ending with outcome 0
    // is played.
    struct Case {
        const char* name;
        Vec3 white, ball;
        bool potted;
    } cases[] = {
        {"corner, each trial past the cushion limit", {0, 0.1f, 0}, {-1.2f, -0.45f, 0}, false},
        {"middle, a clean trial among them", {-0.8f, -0.2f, 0}, {-0.4f, -0.6f, 0}, true},
    };
    for (const Case& c : cases) {
        Setup(kPool, {}, c.white);
        const int a = TwoSpots().first;
        Place(a, c.ball.x, c.ball.y);
        verdict = [&](const TrialRecord& t) {
            if (Limits(t, 4, 1, 25)) ctx.computer.TrialReferee.ShotPoints = 1;
        };

        ChoosePoolShot();

        size_t pots = 0;
        while (pots < trials.size() && Limits(trials[pots], 4, 1, 25)) ++pots;
        size_t clean = 0;
        while (clean < pots && (trials[clean].outcome != 0 || trials[clean].fouled)) ++clean;
        const bool unfouledRefusal = std::any_of(trials.begin(), trials.begin() + static_cast<long>(clean),
                                                 [](const TrialRecord& t) { return !t.fouled && t.outcome != 0; });
        ASSERT_TRUE(unfouledRefusal || c.potted) << c.name << ": the fixture needs a pot past a limit";
        const QString potting = QStringLiteral("Potting ") + ctx.table.Ball(a).Name;
        if (c.potted) {
            ASSERT_LT(clean, pots) << c.name;
            EXPECT_EQ(trials.size(), clean + 1) << c.name;
            EXPECT_EQ(Lines(), QStringList{potting}) << c.name;
            EXPECT_TRUE(SameAim(LiveAim(), trials.back().aim)) << c.name;
        } else {
            EXPECT_EQ(clean, pots) << c.name;
            EXPECT_GT(trials.size(), pots) << c.name << ": the search goes on to the safety";
            EXPECT_FALSE(Lines().contains(potting)) << c.name;
        }
        verdict = nullptr;
    }
}

TEST_F(SearchTrialsTest, PoolSafetyThatLeavesABallInViewIsPlayedQuietly) {
    // One spot in the open: no pot drops here and nothing can hide it, so the
    // snooker keeps its best trial, the blast scores nothing, and that
    // trial is played with no commentary line and no escape.
    const float R = ctx.physics.BallRadius;
    Setup(kPool, {}, {-0.6f, 0.1f, 0});
    const auto [a, b] = TwoSpots();
    (void)b;
    Place(a, 0.2f, 0.3f);
    const Vec3 white = ctx.table.Ball(1).Position, target = ctx.table.Ball(a).Position;

    ChoosePoolShot();

    EXPECT_TRUE(Lines().isEmpty()) << Lines().join(QLatin1Char(',')).toStdString();
    // The snooker trials: powers outer, five offsets inner, none at +1.86R.
    const float offsets[] = {-1.86f, -1.116f, -0.372f, 0.372f, 1.116f};
    std::vector<Vec3> aims;
    for (int p = 0; p < 3; ++p)
        for (float k : offsets) aims.push_back(AimAt(SideOffsetPoint(white, target, k * R)));
    std::vector<const TrialRecord*> snooker;
    for (const TrialRecord& t : trials)
        if (Limits(t, 2, 2, 6)) snooker.push_back(&t);
    // Walk the expected order; nothing hit ends a power's offsets.
    size_t n = 0;
    const TrialRecord* best = nullptr;
    for (int p = 0; p < 3; ++p) {
        for (int k = 0; k < 5; ++k) {
            ASSERT_LT(n, snooker.size());
            const TrialRecord& t = *snooker[n++];
            EXPECT_TRUE(SameAim(t.aim, aims[static_cast<size_t>(p * 5 + k)])) << p << " " << k;
            EXPECT_FLOAT_EQ(t.power, 0.2f + 0.1f * static_cast<float>(p)) << p << " " << k;
            if (t.outcome == 1) break;
            if (!t.fouled && (!best || t.canSee < best->canSee)) best = &t;
        }
    }
    EXPECT_EQ(n, snooker.size());
    ASSERT_NE(best, nullptr);
    EXPECT_GT(best->canSee, 0);
    for (const TrialRecord& t : trials) EXPECT_FALSE(Limits(t, 1, 1, 3) || Limits(t, 2, 1, 3) || Limits(t, 1, 0, 0));
    EXPECT_TRUE(SameAim(LiveAim(), best->aim));
}

TEST_F(SearchTrialsTest, PoolSnookerThatHidesEveryBallOnIsAnnouncedAndPlayed) {
    // Four stripes make a slot against the near side cushion; the one spot
    // lies beside its mouth. Struck thin past the spot, the white runs into
    // the slot and can no longer hit it: that safety is played at once.
    const float R = ctx.physics.BallRadius;
    const float x0 = 0.5f, cushion = -0.915f;
    Setup(kPool, {}, {x0, -0.45f, 0});
    std::vector<int> stripes;
    for (int i = 2; i <= ctx.table.NumBalls; ++i)
        if (ctx.table.Ball(i).Group == kStripes) stripes.push_back(i);
    ASSERT_GE(stripes.size(), 4u);
    const int spot = TwoSpots().first;
    Place(spot, x0 + 1.8f * R, -0.72f);
    const float d = 2 * R + 0.004f;
    Place(stripes[0], x0 - d, cushion + R + 0.001f);
    Place(stripes[1], x0 + d, cushion + R + 0.001f);
    Place(stripes[2], x0 - d, cushion + 3 * R + 0.003f);
    Place(stripes[3], x0 + d, cushion + 3 * R + 0.003f);

    ChoosePoolShot();

    EXPECT_EQ(Lines(), QStringList{QStringLiteral("Snookering ")});
    ASSERT_FALSE(trials.empty());
    const TrialRecord& last = trials.back();
    EXPECT_TRUE(Limits(last, 2, 2, 6));
    EXPECT_FALSE(last.fouled);
    EXPECT_EQ(last.canSee, 0);
    // Safeties that left the spot in view came first and were bettered.
    EXPECT_TRUE(std::any_of(trials.begin(), trials.end() - 1, [&](const TrialRecord& t) {
        return Limits(t, 2, 2, 6) && !t.fouled && t.canSee > 0;
    }));
    EXPECT_TRUE(SameAim(LiveAim(), last.aim));
}

}  // namespace
