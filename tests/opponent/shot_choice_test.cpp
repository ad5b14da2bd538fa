// The 9 Ball and Pool shot searches and the 9 Ball white in hand, on placed
// balls on the driver's table: which stage plays, how many trials each
// makes, what it announces and what it leaves on the live cue.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/random.h"
#include "foundation/vector_math.h"
#include "opponent/cue_ball_in_hand.h"
#include "opponent/nine_ball_shot_choice.h"
#include "opponent/pool_shot_choice.h"
#include "physics/cue_ball_placement.h"
#include "physics/tick_window.h"
#include "physics/physics_world.h"
#include "rules/ball_on.h"
#include "shot_choice_fixture.h"

namespace {

TEST_F(ShotChoiceTest, NineBallWithTheLowestBallHiddenEscapesRoundTheSweeps) {
    // The 1-ball ringed by other balls: nothing hits it first, all eleven
    // sweeps fail and the last direction, 20 + 360 degrees, is played.
    Setup(kNineBall, {{10, {1.5f, 0.7f, 0}}}, {-1.0f, 0, 0});
    Place(2, 0.5f, 0);
    Ring(3, {0.5f, 0, 0});
    ctx.referee.ComputerMayPushout = false;
    ctx.referee.PushoutShot = false;
    ctx.cuePose.Spin = {0.008f, -0.005f};
    ctx.computer.LastShotKind = 0;

    const CuePose pose = ChooseNineBallShot();

    EXPECT_EQ(ctx.computer.LastShotKind, 2) << "the escape's wider error";
    EXPECT_EQ(Trials(), 11 * 37);
    // Sweep a runs 2a, 2a + 10, ..., 2a + 360 degrees: the first from 0, the
    // second from 2, the last from 20 to 380; each plain, at half power.
    ASSERT_EQ(trials.size(), 11u * 37u);
    for (size_t i = 0; i < trials.size(); ++i) {
        const TrialRecord& t = trials[i];
        const Vec3 want = EscapeDirection(static_cast<int>(i) + 1);
        EXPECT_NEAR(t.aim.x, want.x, 1e-5) << "trial " << i + 1;
        EXPECT_NEAR(t.aim.y, want.y, 1e-5) << "trial " << i + 1;
        EXPECT_FLOAT_EQ(t.power, 0.5f);
        EXPECT_EQ(t.maxCueCushions, 2);
        EXPECT_EQ(t.maxObjectCushions, 3);
        EXPECT_EQ(t.maxContacts, 3);
        EXPECT_EQ(t.spin.x, 0);
        EXPECT_EQ(t.spin.y, 0);
        EXPECT_TRUE(t.fouled);
    }
    EXPECT_EQ(Lines(), QStringList{QStringLiteral("Escaping")});
    EXPECT_FALSE(ctx.referee.PushoutShot);
    const Vec3 aim = LiveAim();
    EXPECT_NEAR(aim.x, std::sin(20 * kDeg), 1e-4);
    EXPECT_NEAR(aim.y, std::cos(20 * kDeg), 1e-4);
    EXPECT_TRUE(pose.CueVisible);
    EXPECT_EQ(pose.CueFade, 1);

    // Allowed a push-out, the computer claims it and the first trial that
    // does not foul, in sweep order, is played.
    Setup(kNineBall, {{10, {1.5f, 0.7f, 0}}}, {-1.0f, 0, 0});
    Place(2, 0.5f, 0);
    Ring(3, {0.5f, 0, 0});
    ctx.referee.ComputerMayPushout = true;
    ctx.referee.PushoutShot = false;
    ChooseNineBallShot();
    EXPECT_TRUE(ctx.referee.PushoutShot);
    EXPECT_TRUE(Boxes().contains(QStringLiteral("Computer pushout | The computer is claiming a pushout | 0 0 0 0 0")));
    EXPECT_EQ(Lines(), QStringList{QStringLiteral("Escaping")});
    const int n = Trials();
    ASSERT_LT(n, 11 * 37);
    EXPECT_FALSE(ctx.computer.TrialReferee.ShotFouled);
    EXPECT_NEAR(LiveAim().x, EscapeDirection(n).x, 1e-4) << "trial " << n;
    EXPECT_NEAR(LiveAim().y, EscapeDirection(n).y, 1e-4) << "trial " << n;
}

TEST_F(ShotChoiceTest, NineBallEscapeStartsStraightUpTheTable) {
    // Two balls leave a gap just wide enough for the white to reach the
    // 1-ball full in the face: it cannot see the ball's edges, so it
    // escapes, and the very first direction, 0 degrees (+y), is clean.
    const float R = ctx.physics.BallRadius;
    Setup(kNineBall, {{2, {0, 0.1f, 0}}, {3, {2 * R + 0.002f, -0.15f, 0}}, {4, {-2 * R - 0.002f, -0.15f, 0}},
                      {10, {1.5f, -0.7f, 0}}},
          {0, -0.4f, 0});
    ASSERT_FALSE(CanSeeBall(Live(), 2));
    ChooseNineBallShot();
    EXPECT_EQ(Trials(), 1);
    EXPECT_EQ(Lines(), QStringList{QStringLiteral("Escaping")});
    EXPECT_NEAR(LiveAim().x, 0, 1e-4);
    EXPECT_NEAR(LiveAim().y, 1, 1e-4);
}

TEST_F(ShotChoiceTest, NineBallBreakGivesUpAfterAHundredTrialsWhenNoneIsClean) {
    // Two object balls can never drive four to a cushion: every break fouls.
    Setup(kNineBall, {{2, {0.9f, 0, 0}}, {10, {1.2f, 0.3f, 0}}}, {-1.0f, 0, 0});
    ctx.referee.Breakshot = true;
    const CuePose pose = ChooseNineBallShot();
    EXPECT_EQ(Trials(), 100);
    EXPECT_TRUE(Lines().isEmpty());
    EXPECT_FALSE(IsEmptyPose(pose));
}

TEST_F(ShotChoiceTest, NineBallHandsTheTableBackAfterAPushoutWithNothingToPlay) {
    // No pocket drops a ball on this bed and the 9 sits in a corner: no pot,
    // no plant, no perfect snooker. After the other computer's push-out the
    // table goes back, and the question is not asked again.
    const float R = ctx.physics.BallRadius;
    Setup(kNineBall, {{2, {0, 0, 0}}, {10, {1.83f - R - 0.001f, 0.915f - R - 0.001f, 0}}},
          {-1.0f, 0.3f, 0});
    ctx.referee.Player(1).IsComputer = true;
    ctx.referee.ShootAgainAsked = true;
    std::vector<Vec3> before;
    for (int i = 1; i <= ctx.table.NumBalls; ++i) before.push_back(ctx.table.Ball(i).Position);

    const CuePose pose = ChooseNineBallShot();

    EXPECT_TRUE(IsEmptyPose(pose));
    for (int i = 1; i <= ctx.table.NumBalls; ++i)
        EXPECT_TRUE(Vec3Equal(ctx.table.Ball(i).Position, before[static_cast<size_t>(i - 1)])) << "ball " << i;
    EXPECT_EQ(Boxes(), QStringList{QStringLiteral(
                           "Take Next Shot | The computer would like you to take the next shot | 0 0 0 0 0")})
        << "no skill error either";
    EXPECT_EQ(ctx.referee.CurrentPlayer, 1);
    EXPECT_FALSE(ctx.referee.ShootAgainAsked);
    EXPECT_EQ(Lines(), (QStringList{QStringLiteral("Planting the 9"), QStringLiteral("Potting"),
                                    QStringLiteral("Planting/Doubling"), QStringLiteral("Snookering")}));
}

TEST_F(ShotChoiceTest, PoolBreakIsAlwaysTheSameFullStrikeAtBallFour) {
    Vec3 first{};
    for (uint64_t seed : {1u, 99u}) {
        Setup(kPool, {{2, {0.8f, 0, 0}}, {4, {0.9f, 0.12f, 0}}, {5, {0.9f, -0.1f, 0}}}, {-1.0f, 0.05f, 0});
        ctx.referee.Breakshot = true;
        Rng().Seed(seed);
        ChoosePoolShot();
        EXPECT_EQ(Trials(), 1);
        const Vec3 toFour = Vec3Normalize(Vec3Sub(ctx.table.Ball(4).Position, ctx.table.Ball(1).Position));
        const Vec3 aim = LiveAim();
        EXPECT_NEAR(aim.x, toFour.x, 1e-4);
        EXPECT_NEAR(aim.y, toFour.y, 1e-4);
        if (seed == 1) first = ctx.cuePose.RefPoint;
        else EXPECT_TRUE(Vec3Equal(first, ctx.cuePose.RefPoint));
    }
}

TEST_F(ShotChoiceTest, PoolGivesUpWhenTheOnlyBallOnIsWalledIn) {
    // Player 2 is on spots; the one spot left is ringed by stripes and the
    // black, so no path reaches it and every escape hits a wrong ball.
    Setup(kPool, {}, {-1.0f, 0, 0});
    int spot = 0;
    QList<int> others;
    for (int i = 2; i <= ctx.table.NumBalls; ++i) {
        if (ctx.table.Ball(i).Group == kSpots && spot == 0) spot = i;
        else if (ctx.table.Ball(i).Group != kSpots && others.size() < 6) others << i;
    }
    ASSERT_NE(spot, 0);
    ASSERT_EQ(others.size(), 6);
    ctx.referee.Player(2).Group = kSpots;
    Place(spot, 0.5f, 0);
    const float r = 2 * ctx.physics.BallRadius + 0.0005f;
    for (int k = 0; k < 6; ++k) {
        const double a = k * 3.14159265358979 / 3;
        Place(others[k], 0.5f + r * static_cast<float>(std::cos(a)), r * static_cast<float>(std::sin(a)));
    }

    ctx.computer.LastShotKind = 2;
    const CuePose pose = ChoosePoolShot();

    EXPECT_EQ(ctx.computer.LastShotKind, 0) << "pool never takes the escape's error";
    EXPECT_EQ(Lines(), QStringList{QStringLiteral("Given up ")});
    EXPECT_EQ(Trials(), 2 * 100 + 1);
    EXPECT_FALSE(IsEmptyPose(pose));

    // Sweep k starts at the k-th random number (radians) and runs 100 steps
    // of 2 pi / 100 at power 0.3k; the give-up aims at the next two random
    // numbers as they are, x first, and is played although it fouls.
    ASSERT_EQ(trials.size(), 201u);
    Rng().Seed(7);
    const double start[2] = {Rnd(), Rnd()};
    const float x = Rnd(), y = Rnd();
    for (int k = 1; k <= 2; ++k) {
        for (int j = 0; j < 100; ++j) {
            const TrialRecord& t = trials[static_cast<size_t>((k - 1) * 100 + j)];
            const double a = start[k - 1] + j * 2 * 3.14159265358979 / 100;
            EXPECT_NEAR(t.aim.x, std::sin(a), 1e-5) << k << " " << j;
            EXPECT_NEAR(t.aim.y, std::cos(a), 1e-5) << k << " " << j;
            EXPECT_FLOAT_EQ(t.power, 0.3f * static_cast<float>(k));
            EXPECT_EQ(t.maxCueCushions, k);
            EXPECT_EQ(t.maxObjectCushions, 1);
            EXPECT_EQ(t.maxContacts, 3);
        }
    }
    const TrialRecord& last = trials.back();
    EXPECT_FLOAT_EQ(last.aim.x, x);
    EXPECT_FLOAT_EQ(last.aim.y, y);
    EXPECT_FLOAT_EQ(last.power, 0.1f);
    EXPECT_EQ(last.maxCueCushions, 1);
    EXPECT_EQ(last.maxObjectCushions, 0);
    EXPECT_EQ(last.maxContacts, 0);
    EXPECT_TRUE(last.fouled || last.outcome != 0);
    EXPECT_NEAR(LiveAim().x, x / std::hypot(x, y), 1e-4);
    EXPECT_NEAR(LiveAim().y, y / std::hypot(x, y), 1e-4);
}

// Grid indices (0..9 from the head end, 0..9 from -S) of where the white lies.
std::pair<int, int> GridSpot(const Vec3& p, const TableFrame& frame) {
    const Vec3 A = Vec3Sub(frame.FootPoint, frame.HeadPoint);
    const Vec3 S = Vec3Cross(A, MakeVec3(0, 0, 0.5f));
    const float x = Vec3Dot(p, A) / Vec3Dot(A, A);
    const float y = Vec3Dot(p, S) / Vec3Dot(S, S);
    return {static_cast<int>(std::lround((x + 0.45f) * 10)), static_cast<int>(std::lround((y + 0.45f) * 10))};
}

TEST_F(ShotChoiceTest, BallInHandOnTheBreakLiesBesideTheBaulkLineCentre) {
    const float R = ctx.physics.BallRadius;
    QList<float> offsets;
    for (uint64_t seed : {1u, 2u, 3u, 4u}) {
        Setup(kNineBall, {{2, {0.9f, 0, 0}}, {10, {1.0f, 0, 0}}}, {0, 0, 0});
        ctx.referee.Breakshot = true;
        Rng().Seed(seed);
        AutoPlaceCueBall();
        const Vec3 d = Vec3Sub(ctx.table.Ball(1).Position, ctx.table.BaulkPoint);
        const float s = d.x * ctx.inPlay.TableFrame.SideAxis.x + d.y * ctx.inPlay.TableFrame.SideAxis.y;
        EXPECT_LE(std::fabs(s), 0.25f);
        EXPECT_NEAR(d.x - s * ctx.inPlay.TableFrame.SideAxis.x, 0, 1e-5);
        EXPECT_NEAR(d.y - s * ctx.inPlay.TableFrame.SideAxis.y, 0, 1e-5);
        EXPECT_FLOAT_EQ(ctx.table.Ball(1).Position.z, R + 0.001f);
        offsets << s;
    }
    EXPECT_NE(offsets[0], offsets[1]);
}

TEST_F(ShotChoiceTest, BallInHandTakesTheFirstFreeSpotWithAPotAndNeverTouchesABall) {
    const TableFrame& frame = ctx.inPlay.TableFrame;
    Setup(kNineBall, {{2, {0.3f, 0.1f, 0}}, {10, {1.0f, -0.4f, 0}}}, {0, 0, 0});
    AutoPlaceCueBall();
    const Vec3 first = ctx.table.Ball(1).Position;
    float value = 0;
    bool found = false;
    ScoreCueBallSpot(Live(), 2, 0, value, found);
    EXPECT_TRUE(found);
    EXPECT_TRUE(CanSeeBall(Live(), 2));
    EXPECT_FALSE(CueBallOverlaps());

    // A ball on that spot: the next spot in scan order that passes.
    Place(3, first.x, first.y);
    AutoPlaceCueBall();
    EXPECT_FALSE(CueBallOverlaps());
    EXPECT_GT(GridSpot(ctx.table.Ball(1).Position, frame), GridSpot(first, frame));
}

TEST_F(ShotChoiceTest, BallInHandWithNoSpotSeeingTheLowestBallTakesTheFirstFreeSpot) {
    // The 1-ball is walled in; a ball on the first grid spot moves the white
    // on to the second, free, one rather than leaving it on the corner spot.
    const TableFrame& frame = ctx.inPlay.TableFrame;
    Setup(kNineBall, {{10, {1.0f, -0.4f, 0}}}, {0, 0, 0});
    Place(2, 0.3f, 0.1f);
    Ring(3, {0.3f, 0.1f, 0});
    const Vec3 A = Vec3Sub(frame.FootPoint, frame.HeadPoint);
    const Vec3 S = Vec3Cross(A, MakeVec3(0, 0, 0.5f));
    const Vec3 corner0 = Vec3Add(Vec3Scale(A, -0.45f), Vec3Scale(S, -0.45f));
    Place(9, corner0.x, corner0.y);
    AutoPlaceCueBall();
    EXPECT_FALSE(CueBallOverlaps());
    EXPECT_EQ(GridSpot(ctx.table.Ball(1).Position, frame), std::make_pair(0, 1));
}

}  // namespace
