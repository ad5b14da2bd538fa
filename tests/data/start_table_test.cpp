// The shipped start table, as the build writes it: it loads for play, its
// frame, pockets and guide lines are where a snooker table has them, every
// snooker game racks on it, and a full-power break-off on it ends with every
// ball at rest on the bed or in a pocket, with either physics model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "foundation/vector_math.h"
#include "physics/ball_colours.h"
#include "physics/table_load_fixture.h"
#include "engine/cls_d3d_engine.h"
#include "physics/cue_power.h"
#include "physics/physics_world.h"
#include "rules/referee_state.h"
#include "rules/shot_control_state.h"
#include "rules/shot_runner.h"
#include "scene/cls_scene.h"
#include "support/start_table_shots.h"

namespace {

using namespace start_table;

class StartTableTest : public ::testing::Test, protected TableLoadFixture {
protected:
    StartTableTest() {
        InstallTickWindow(&tickWindow);
        // The built table and library in this test's own program folder, so
        // that the zone file the load writes lands there.
        EXPECT_TRUE(CopyBuiltTable(QStringLiteral(FELTMARK_BUILT_DATA_DIR "/"),
                                   folders.programFolder));
    }
    ~StartTableTest() { InstallTickWindow(nullptr); }

    bool Load() { return start_table::Load(folders.programFolder); }
    // Hides the fixture's own rack of made-up balls.
    void Rack(int32_t gameType) { start_table::Rack(gameType); }

    const TableFrame& Frame() { return InPlay().TableFrame; }
    BallRecord& Ball(int i) { return ctx.table.Ball(i); }

    bool InAPocket(const BallRecord& b) {
        if (!b.OnTable) return true;
        if (b.Position.z >= 0) return false;
        for (size_t k = 1; k < ctx.table.Pockets.size(); ++k) {
            const PocketRecord& p = ctx.table.Pockets[k];
            if (std::hypot(b.Position.x - p.Centre.x, b.Position.y - p.Centre.y) <= 2 * p.CaptureRadius)
                return true;
        }
        return false;
    }

    // The white alone at (x, y).
    void WhiteAlone(float x, float y) {
        Rack(kTestSnooker);
        ctx.table.NumBalls = 1;
        Ball(1).Position.x = x;
        Ball(1).Position.y = y;
    }

    StillTickWindow tickWindow;
};

TEST_F(StartTableTest, LoadsWithItsFramePocketsAndGuideLines) {
    ASSERT_TRUE(Load());
    EXPECT_EQ(referee.gameType, kFullSnooker);
    ASSERT_NE(InPlay().Zone, nullptr);

    // Head and foot on the long axis, a 12 ft playing area.
    EXPECT_EQ(Frame().HeadPoint.y, 0);
    EXPECT_EQ(Frame().FootPoint.y, 0);
    EXPECT_GT(Frame().HeadPoint.x, 0);
    EXPECT_NEAR(Frame().TableLength, 3.569f, 0.002f);
    EXPECT_NEAR(Frame().TableAxis.x, 1, 1e-6f);
    EXPECT_NEAR(NoseY() * 2, 1.778f, 0.002f);

    // Four corner pockets and two middle ones, one in each place, each aiming
    // from below the bed towards the playing area.
    ASSERT_EQ(ctx.table.Pockets.size(), 7u);
    int corners = 0, middles = 0;
    for (size_t k = 1; k < ctx.table.Pockets.size(); ++k) {
        const PocketRecord& p = ctx.table.Pockets[k];
        SCOPED_TRACE(k);
        EXPECT_LT(p.Centre.z, 0);
        EXPECT_GT(p.CaptureRadius, ctx.physics.BallRadius);
        EXPECT_LT(std::fabs(p.AimPoint.y), std::fabs(p.Centre.y));
        if (std::fabs(p.Centre.x) < 0.1f) {
            ++middles;
            EXPECT_NEAR(std::fabs(p.Centre.y), NoseY() + 0.03f, 0.03f);
        } else {
            ++corners;
            EXPECT_NEAR(std::fabs(p.Centre.x), NoseX(), 0.06f);
            EXPECT_NEAR(std::fabs(p.Centre.y), NoseY(), 0.06f);
        }
        for (size_t j = 1; j < k; ++j) {
            EXPECT_GT(Vec3Dist(p.Centre, ctx.table.Pockets[j].Centre), 1.0f) << j;
        }
    }
    EXPECT_EQ(corners, 4);
    EXPECT_EQ(middles, 2);
    // Both long cushions are split by the middle pockets: six cushions.
    EXPECT_EQ(Frame().GuideSegments.size(), 7u);
}

// Every colour keeps its own look under the table's lights: the top of a
// ball, lit as the device lights it (its colour times the white ambient's
// 0.3 plus each ball light's colour over 0.2 + distance / range, by the
// cosine of its angle), is neither washed out nor black anywhere on the bed.
// Too bright, the brown drew as yellow and the pink as white.
TEST_F(StartTableTest, TheBallLightsKeepEveryColourItsOwn) {
    ASSERT_TRUE(Load());
    Rack(kFullSnooker);
    ASSERT_NE(InPlay().Scene, nullptr);
    const SceneRecord& scene = InPlay().Scene->Data();
    const BallColourTable& colours = BallColours();
    const auto channel = [](int32_t argb, int shift) { return static_cast<float>((argb >> shift) & 0xFF); };
    struct Case {
        const char* name;
        int colour;
        float greenToRed;  // the largest green over red its top may show
    };
    const Case cases[] = {{"yellow", 3, 1.01f}, {"brown", 5, 0.8f}, {"pink", 7, 0.6f}, {"red", 2, 0.2f}};
    int lightsOnBalls = 0;
    for (int16_t i = 1; i <= scene.LightCount; ++i) lightsOnBalls += scene.Lights[static_cast<size_t>(i)].AffectsBalls;
    ASSERT_GT(lightsOnBalls, 0);
    for (float x = -1.7f; x <= 1.71f; x += 0.425f) {
        for (float y = -0.8f; y <= 0.81f; y += 0.4f) {
            const Vec3 top{x, y, 2 * ctx.physics.BallRadius};
            float light = 0.3f;
            for (int16_t i = 1; i <= scene.LightCount; ++i) {
                const SceneLight& l = scene.Lights[static_cast<size_t>(i)];
                if (!l.AffectsBalls) continue;
                const Vec3 to = Vec3Sub(l.Position, top);
                const float d = Vec3Length(to);
                const float cosine = std::max(0.0f, to.z / d);
                light += l.r * cosine / (0.2f + (l.Range == 0 ? 100000 : d / l.Range));
            }
            for (const Case& c : cases) {
                SCOPED_TRACE(testing::Message() << c.name << " at " << x << ", " << y);
                const int32_t argb = colours.at(static_cast<size_t>(c.colour));
                const float red = std::min(255.0f, channel(argb, 16) * light);
                const float green = std::min(255.0f, channel(argb, 8) * light);
                EXPECT_LT(green, c.greenToRed * red);
                EXPECT_GT(red, 0.5f * channel(argb, 16));
            }
        }
    }
}

struct BreakCase {
    int32_t gameType;
    int reds;
    bool accurate;
};

TEST_F(StartTableTest, EverySnookerGameRacksAndBreaksToRest) {
    ASSERT_TRUE(Load());
    const BreakCase cases[] = {
        {kTestSnooker, 1, false},  {kShortSnooker, 10, false}, {kFullSnooker, 15, false},
        {kMegaSnooker, 21, false}, {kFullSnooker, 15, true},   {kMegaSnooker, 21, true},
    };
    for (const BreakCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "game " << c.gameType << (c.accurate ? " accurate" : " simple"));
        Rack(c.gameType);
        const float R = ctx.physics.BallRadius;
        ASSERT_EQ(ctx.table.NumBalls, c.reds + 7);

        // The spots of the brown, blue, pink and black lie on the long axis,
        // in that order from the baulk end, and the rack inside the cushions.
        const int brown = c.reds + 4, black = c.reds + 7;
        for (int i = brown; i <= black; ++i) EXPECT_NEAR(Ball(i).Spot.y, 0, 1e-5f) << i;
        for (int i = brown; i < black; ++i) EXPECT_LT(Ball(i).Spot.x, Ball(i + 1).Spot.x) << i;
        for (int i = 1; i <= ctx.table.NumBalls; ++i) {
            EXPECT_LT(std::fabs(Ball(i).Position.x), NoseX() - R) << i;
            EXPECT_LT(std::fabs(Ball(i).Position.y), NoseY() - R) << i;
        }
        const auto racked = ctx.table.Balls;

        BreakOff(c.accurate);
        ASSERT_TRUE(RunToRest());

        int onBed = 0;
        for (int i = 1; i <= ctx.table.NumBalls; ++i) {
            const BallRecord& b = Ball(i);
            SCOPED_TRACE(i);
            ASSERT_TRUE(std::isfinite(b.Position.x) && std::isfinite(b.Position.y) &&
                        std::isfinite(b.Position.z));
            if (InAPocket(b)) continue;
            ++onBed;
            EXPECT_TRUE(b.AtRest);
            EXPECT_NEAR(b.Position.z, R, 0.001f);
            EXPECT_LE(std::fabs(b.Position.x), NoseX() - R + 0.002f);
            EXPECT_LE(std::fabs(b.Position.y), NoseY() - R + 0.002f);
            for (int j = i + 1; j <= ctx.table.NumBalls; ++j) {
                if (!InAPocket(Ball(j))) {
                    EXPECT_GE(Vec3Dist(b.Position, Ball(j).Position), 2 * R - 0.001f) << j;
                }
            }
        }
        EXPECT_GT(onBed, 0);
        // The break moved the rack.
        float moved = 0;
        for (int i = 2; i <= ctx.table.NumBalls; ++i)
            moved = std::max(moved, Vec3Dist(racked[static_cast<size_t>(i)].Position, Ball(i).Position));
        EXPECT_GT(moved, 0.1f);
    }
}

// A full-power stroke in the accurate model sends the white off at the
// greatest speed a ball may have: struck through its centre from mid-table,
// exactly that; at the break-off, where the cue is lifted over the baulk
// rail and meets the white above its centre, all but the share the higher
// contact turns into top spin (cos of the contact angle, about 4 %). The
// window is paused so that the tick stops at the strike.
TEST_F(StartTableTest, AFullPowerAccurateStrokeSendsTheWhiteAtTheGreatestSpeed) {
    ASSERT_TRUE(Load());
    const float maxd = ctx.physics.Maxd;
    struct Case {
        const char* name;
        bool breakOff;
        float least;  // of the greatest speed
    };
    for (const Case& c : {Case{"mid-table", false, 0.999f}, Case{"break-off", true, 0.95f}}) {
        SCOPED_TRACE(c.name);
        if (c.breakOff) {
            Rack(kFullSnooker);
            BreakOff(true);
        } else {
            WhiteAlone(0, 0);
            Strike(Vec3{1, 0, 0}, 1, true);
        }
        EXPECT_TRUE(ctx.shotRecord.Cueable);
        tickWindow.paused = true;
        int steps = 0;
        while (Ball(1).AtRest && steps < 400) {
            cycle(Live());
            ++steps;
        }
        tickWindow.paused = false;
        const float speed = Vec3Length(Ball(1).Velocity);
        EXPECT_GE(speed, c.least * maxd);
        EXPECT_LE(speed, maxd * 1.0001f);
    }
}

// A Short Snooker position the computer met at the end of a frame: the white
// near the baulk cushion, a red under the cue, which is lifted 2 cm over it
// for a short, level stroke with a touch of side. The lifted cue must still
// carry its tip into the white (once it passed over it, the miss was called
// and the other computer, facing the same table, chose the same stroke).
TEST_F(StartTableTest, AStrokeLiftedOverABallStillMeetsTheWhite) {
    ASSERT_TRUE(Load());
    struct Place {
        int ball;
        float x, y;
    };
    const Place onTable[] = {{1, -0x1.9fea08p+0f, -0x1.ded90ep-2f}, {13, -0x1.c0c05p+0f, -0x1.eb60d6p-2f},
                             {14, -0x1.101a24p+0f, 0}, {15, 0, 0},
                             {16, -0x1.daf274p-2f, 0x1.bb2504p-4f}, {17, 0x1.77f344p+0f, 0}};
    const Vec3 refPoint{-0x1.9838a6p+0f, -0x1.c84eb2p-2f, 0x1.00fba8p-5f};
    const Vec2 spin{0x1.f686p-8f, 0x1.8p-26f};
    for (bool accurate : {false, true}) {
        SCOPED_TRACE(accurate ? "accurate" : "simple");
        Rack(kShortSnooker);
        for (int i = 2; i <= ctx.table.NumBalls; ++i) Ball(i).OnTable = false;
        for (const Place& p : onTable) {
            Ball(p.ball).OnTable = true;
            Ball(p.ball).Position = Vec3{p.x, p.y, 0x1.00d1b8p-5f};
        }
        const Vec3 white = Ball(1).Position;
        const float draw = DrawFraction(white, refPoint, ctx.physics.BallRadius, ctx.shotControl.FullDraw);
        StrikeFrom(refPoint, spin, PowerPercentOfDraw(draw), accurate);
        EXPECT_TRUE(ctx.shotRecord.CueMeetsBall);
        // The tip no higher than where it can still meet the ball.
        EXPECT_LT(ctx.cuePose.Tip.z, white.z + 0.9f * ctx.physics.BallRadius);
        int ticks = 0;
        while (!ctx.cuePose.CueFading && !ctx.cuePose.CueStopped && ticks < 400) {
            cycle(Live());
            ++ticks;
        }
        EXPECT_TRUE(ctx.cuePose.CueFading) << "the cue never met the white";
        ASSERT_TRUE(RunToRest());
        EXPECT_GT(Vec3Dist(Ball(1).Position, white), 0.001f);
    }
}

// The white from near the centre straight into each pocket drops in; struck
// into each cushion at an angle it comes back and stops on the bed.
TEST_F(StartTableTest, PocketsTakeTheBallAndCushionsSendItBack) {
    ASSERT_TRUE(Load());
    struct PotCase {
        bool accurate;
        float power;
    };
    for (const PotCase& c : {PotCase{false, 0.25f}, PotCase{false, 0.45f}, PotCase{true, 0.6f}}) {
        for (size_t k = 1; k < ctx.table.Pockets.size(); ++k) {
            const PocketRecord pocket = ctx.table.Pockets[k];
            SCOPED_TRACE(testing::Message() << "pocket " << k << " power " << c.power
                                            << (c.accurate ? " accurate" : " simple"));
            const Vec3 from{pocket.Centre.x * 0.4f, pocket.Centre.y * 0.3f, 0};
            WhiteAlone(from.x, from.y);
            Strike(Vec3Normalize(Vec3{pocket.AimPoint.x - from.x, pocket.AimPoint.y - from.y, 0}),
                   c.power, c.accurate);
            ASSERT_TRUE(RunToRest());
            EXPECT_TRUE(InAPocket(Ball(1)));
            EXPECT_LT(Vec3Dist(Vec3{Ball(1).Position.x, Ball(1).Position.y, 0},
                               Vec3{pocket.Centre.x, pocket.Centre.y, 0}),
                      2 * pocket.CaptureRadius);
        }
    }
    for (bool accurate : {false, true}) {
        const float R = ctx.physics.BallRadius;
        // Towards each end cushion and each half of each side cushion.
        const Vec3 targets[] = {{NoseX(), 0.3f, 0}, {-NoseX(), -0.3f, 0}, {0.8f, NoseY(), 0},
                                {-0.8f, NoseY(), 0}, {0.8f, -NoseY(), 0}, {-0.8f, -NoseY(), 0}};
        for (const Vec3& target : targets) {
            SCOPED_TRACE(testing::Message() << "cushion at " << target.x << ", " << target.y
                                            << (accurate ? " accurate" : " simple"));
            WhiteAlone(0, 0);
            Strike(Vec3Normalize(target), 1, accurate);
            ASSERT_TRUE(RunToRest());
            const BallRecord& b = Ball(1);
            EXPECT_TRUE(b.CushionTouched);
            EXPECT_FALSE(InAPocket(b));
            EXPECT_NEAR(b.Position.z, R, 0.001f);
            EXPECT_LE(std::fabs(b.Position.x), NoseX() - R + 0.002f);
            EXPECT_LE(std::fabs(b.Position.y), NoseY() - R + 0.002f);
        }
    }
}

// A firm pot into a corner pocket stays in it. The ball strikes the far rim
// of the pocket's fan and is thrown up against the leather behind it; the
// leather's inner face lies in the plane of the pocket lip below it, which
// faces the other way, and must still turn the ball back into the pocket.
TEST_F(StartTableTest, FirmCornerPotsStayInThePocket) {
    ASSERT_TRUE(Load());
    for (float power : {0.5f, 0.7f, 1.0f}) {
        for (size_t k = 1; k < ctx.table.Pockets.size(); ++k) {
            const PocketRecord pocket = ctx.table.Pockets[k];
            if (std::fabs(pocket.Centre.x) < 0.1f) continue;  // the middle pockets
            SCOPED_TRACE(testing::Message() << "pocket " << k << " power " << power);
            const Vec3 from{pocket.Centre.x * 0.4f, pocket.Centre.y * 0.3f, 0};
            WhiteAlone(from.x, from.y);
            Strike(Vec3Normalize(Vec3{pocket.AimPoint.x - from.x, pocket.AimPoint.y - from.y, 0}),
                   power, false);
            ASSERT_TRUE(RunToRest());
            // Potted: parked in the pocket, not fallen below the table.
            const BallRecord& b = Ball(1);
            EXPECT_LT(b.Position.z, 0);
            EXPECT_GT(b.Position.z, -1.2f);
            EXPECT_LT(Vec3Dist(Vec3{b.Position.x, b.Position.y, 0},
                               Vec3{pocket.Centre.x, pocket.Centre.y, 0}),
                      2 * pocket.CaptureRadius);
        }
    }
}

// The shot runner alone, with no graphics engine and no window: the strike
// (whack) gives the cue a full-power speed from a full draw-back, the tick
// runs the break until everything stops, and the end of the shot puts the
// cue away.
TEST_F(StartTableTest, AFullPowerBreakRunsToRestThroughTheShotRunnerWithoutAnEngine) {
    ASSERT_TRUE(Load());
    ASSERT_EQ(Engine, nullptr);
    Rack(kFullSnooker);
    BreakOff(false);
    const float R = ctx.physics.BallRadius;
    const Vec3 white = Ball(1).Position;
    Vec3 aim = Vec3Sub(Ball(2).Position, white);
    aim.z = 0;
    aim = Vec3Normalize(aim);
    ctx.cuePose.RefPoint = Vec3Sub(white, Vec3Scale(aim, R + ShotControl().FullDraw));
    ctx.cuePose.CueStopped = true;
    Vec3 racked[16];
    for (int i = 2; i <= 16; ++i) racked[i - 1] = Ball(i).Position;

    whack(ctx.world, ctx.referee);
    EXPECT_FALSE(ctx.cuePose.CueStopped);
    EXPECT_NEAR(Vec3Length(ctx.cuePose.CueVelocity), ctx.physics.Maxd / kCueToBall, 1e-6f);
    EXPECT_FALSE(ShotAtRest(Live()));

    ASSERT_TRUE(RunShotToRest(ctx.world, 60 * ctx.physics.CyclesPerSecond));
    EXPECT_TRUE(ShotAtRest(Live()));
    EXPECT_GT(Vec3Dist(white, Ball(1).Position), 0.1f);
    int redsMoved = 0;
    for (int i = 2; i <= 16; ++i) {
        const BallRecord& b = Ball(i);
        if (InAPocket(b)) {
            ++redsMoved;
            continue;
        }
        EXPECT_TRUE(b.AtRest) << i;
        if (Vec3Dist(b.Position, racked[i - 1]) > R) ++redsMoved;
    }
    EXPECT_GE(redsMoved, 3);

    EndShotAtRest(ctx.world, ctx.referee);
    EXPECT_FALSE(ctx.cuePose.CueVisible);
    EXPECT_EQ(Engine, nullptr);
}

}  // namespace

