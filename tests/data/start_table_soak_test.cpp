// Strokes by the thousand on the shipped start table, in each game that racks
// on it and with either physics model: across the whole power range, every
// direction and every chalk-spot offset a player can give, no ball is ever
// inside a surface after a tick, none falls below the bed away from a pocket,
// none hops along a rail's top, every shot comes to rest within the tick cap,
// and every ball at rest lies on the bed or in a pocket's catch. The larger run of the same soak is
// bench/physics_soak.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "physics/ball_checks.h"
#include "physics/table_load_fixture.h"
#include "physics/physics_world.h"
#include "rules/referee_state.h"
#include "support/soak_strokes.h"

namespace {

using namespace start_table;

constexpr int kStrokes = 2000;

class StartTableSoakTest : public ::testing::Test, protected TableLoadFixture {
protected:
    StartTableSoakTest() {
        InstallTickWindow(&tickWindow);
        EXPECT_TRUE(CopyBuiltTable(QStringLiteral(FELTMARK_BUILT_DATA_DIR "/"), folders.programFolder));
    }
    ~StartTableSoakTest() { InstallTickWindow(nullptr); }

    StillTickWindow tickWindow;
};

// Strokes in which a ball still leaves the table over a rail (counted both
// as below the bed and, when it stops on a rail, as resting off the bed), per
// game and model, in this seeded soak: none may be added. A white struck down
// into the bed by a raised cue jumps, and a ball popped up by a pocket's rim
// at speed can be met in the air by another ball, and either can still clear
// the cushion. Nothing else is left: no ball inside a surface, none at rest
// anywhere but on the bed or in a pocket's catch, every shot at rest.
struct OverTheRail {
    int belowBed, offBed;
};

TEST_F(StartTableSoakTest, NoBallLeaksSticksOrRestsOffTheBed) {
    ASSERT_TRUE(Load(folders.programFolder));
    struct Case {
        int32_t gameType;
        const char* name;
        bool accurate;
        OverTheRail known;
    };
    const Case cases[] = {
        {kFullSnooker, "Full Snooker", false, {3, 0}},
        {kFullSnooker, "Full Snooker", true, {1, 0}},
        {kPool, "Pool", false, {4, 0}},
        {kPool, "Pool", true, {2, 0}},
        {kNineBall, "9 Ball", false, {3, 0}},
        {kNineBall, "9 Ball", true, {1, 0}},
    };
    uint64_t seed = 42;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << (c.accurate ? " accurate" : " simple"));
        ctx.referee.CurrentGame.GameType = c.gameType;
        const soak::Counts counts = soak::Play(c.gameType, c.accurate, kStrokes, ++seed);
        std::printf("%s %s: %d strokes, %d ticks; inside %d, below the bed %d (over a cushion %d), off the bed %d, "
                    "hopping on a rail's top %d, not at rest %d\n",
                    c.name, c.accurate ? "accurate" : "simple", counts.strokes, counts.ticks, counts.inside,
                    counts.belowBed, counts.overCushion, counts.offBed, counts.railTopHops, counts.notAtRest);
        EXPECT_EQ(counts.strokes, kStrokes);
        EXPECT_EQ(counts.inside, 0);
        EXPECT_LE(counts.belowBed, c.known.belowBed);
        EXPECT_LE(counts.offBed, c.known.offBed);
        EXPECT_EQ(counts.notAtRest, 0);
        EXPECT_EQ(counts.railTopHops, 0);
        if (counts.inside > 0 || counts.belowBed > c.known.belowBed || counts.offBed > c.known.offBed ||
            counts.notAtRest > 0 || counts.railTopHops > 0)
            for (const QString& fault : counts.faults) ADD_FAILURE() << fault.toStdString();
    }
}

// Balls set loose on the start table: the Pool rack with every ball
// taken off, the cue's stroke over, 40 ticks a second with the chosen model.
class LooseBallsTest : public StartTableSoakTest {
protected:
    void Clear(bool accurate) {
        ctx.referee.CurrentGame.GameType = kPool;
        Rack(kPool);
        PlayAt40(accurate);
        Simulation().CueHasStruck = true;
        Cue().CueStopped = true;
        for (int i = 1; i <= Table().NumBalls; ++i) {
            Table().Ball(i).OnTable = false;
            Table().Ball(i).AtRest = true;
        }
    }
    // Ball i at p moving at v with spin w, off the bed unless supported.
    BallRecord& SetLoose(int i, Vec3 p, Vec3 v, Vec3 w = {}, bool supported = false) {
        BallRecord& b = Table().Ball(i);
        b.Position = p;
        b.Velocity = v;
        b.Spin = w;
        b.OnTable = true;
        b.AtRest = false;
        b.Supported = supported;
        return b;
    }
    // Runs the tick to rest (false at the cap); highest receives the highest
    // a ball on the table rose.
    bool RunLoose(float& highest) {
        highest = -1;
        for (int tick = 0; tick < soak::kTickCap; ++tick) {
            cycle(Live());
            for (int i = 1; i <= Table().NumBalls; ++i) {
                const BallRecord& b = Table().Ball(i);
                if (b.OnTable) highest = std::max(highest, b.Position.z);
            }
            if (ShotAtRest(Live())) return true;
        }
        return false;
    }
    // At rest on the bed, in a pocket's catch, or off the table.
    static bool WellPlaced(const BallRecord& b) {
        return !b.OnTable || soak::OnTheBed(b) || (b.Position.z < 0 && soak::NearAPocket(b.Position));
    }
};

// A ball rattling in a corner pocket's mouth, sunk 2 mm below the bed and
// coming back out at nearly 2 m/s, meets the bed's rim from the pocket's
// side: it rides over the rim onto the bed or drops back into the pocket,
// and is never thrown up onto or over the rail (the rail's top is 4 cm up).
TEST_F(LooseBallsTest, ABallMeetingTheRimFromAPocketsMouthStaysBelowTheRail) {
    ASSERT_TRUE(Load(folders.programFolder));
    for (bool accurate : {false, true}) {
        SCOPED_TRACE(accurate ? "accurate" : "simple");
        Clear(accurate);
        const BallRecord& white = SetLoose(1, {1.73305f, -0.85897f, 0.02914f}, {-0.00669f, 0.04741f, -0.00718f});
        float highest = 0;
        EXPECT_TRUE(RunLoose(highest));
        EXPECT_LT(highest, Physics().BallRadius + 0.04f);
        EXPECT_TRUE(WellPlaced(white)) << white.Position.x << " " << white.Position.y << " " << white.Position.z;
    }
}

// From a Pool stroke of the soak (accurate model): an object ball falling
// into a corner pocket, the white rolling in after it. The two wedge together
// in the pocket's mouth, the white on the bed's rim and the other lower on the
// pocket's lining; both drop in and the shot ends. Neither is lifted back to
// the bed's height inside the lining, where the two used to bounce on each
// other for ever.
TEST_F(LooseBallsTest, TwoBallsWedgedInAPocketsMouthDropIn) {
    ASSERT_TRUE(Load(folders.programFolder));
    Clear(true);
    const BallRecord& white =
        SetLoose(1, {-1.69334269f, 0.830910146f, 0.0313500017f}, {-0.0140920905f, 0.00027998435f, 0},
                 {-0.000280496402f, -0.014117864f, 0.0651705265f}, true);
    const BallRecord& other =
        SetLoose(2, {-1.77059269f, 0.900729895f, 0.016072901f}, {-0.017420955f, -0.00277271774f, -0.00764852809f},
                 {0.000278842781f, -0.00685639447f, 0.00565483002f});
    float highest = 0;
    EXPECT_TRUE(RunLoose(highest));
    for (const BallRecord* b : {&white, &other})
        EXPECT_TRUE(WellPlaced(*b)) << b->Position.x << " " << b->Position.y << " " << b->Position.z;
}

// Balls that landed on a rail's top (4 cm above the bed) in strokes of the
// soak, a tick or two before they touched it: the white of a Full Snooker
// stroke (simple model) running along the top at 2.6 m/s; the white of a 9
// Ball stroke and of a Pool stroke (accurate model) coming down slowly onto
// it. Each is held on the top at its resting height and rolls there (with
// the simple model slower every tick), until it rolls past the top's edge or
// comes to rest on it, which takes it off the table; it never hops along the
// top (it used to, floating up off every face but the bed, and with the
// simple model it kept its speed).
TEST_F(LooseBallsTest, ABallLandingOnARailsTopRollsOnItAndRestsOnlyWhenHeld) {
    ASSERT_TRUE(Load(folders.programFolder));
    struct Case {
        const char* name;
        bool accurate;
        Vec3 p, v, w;
    };
    const Case cases[] = {
        {"Full Snooker, simple", false, {1.09341419f, 0.91012001f, 0.0714672059f},
         {-0.065010421f, 0.00799605809f, 0.00106173242f}, {}},
        {"9 Ball, accurate", true, {-1.78325772f, 0.917681694f, 0.0672355965f},
         {-0.00884302706f, 0.00600199029f, 0.00394533202f}, {-0.0288881455f, -0.00569106638f, -0.00678560836f}},
        {"Pool, accurate", true, {-1.59644222f, 0.876297474f, 0.070964694f},
         {-0.00114769873f, 0.00628823973f, 0.0020269407f}, {-0.0207569636f, -0.00221878639f, 0.000511187129f}},
    };
    const float R = Physics().BallRadius;
    const soak::SurfaceGrid faces(R + 0.01f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear(c.accurate);
        const BallRecord& b = SetLoose(1, c.p, c.v, c.w);
        int held = 0, hovering = 0, longestHover = 0, tick = 0;
        float lastSpeed = 0;
        bool wasHeld = false;
        for (; tick < soak::kTickCap && !ShotAtRest(Live()); ++tick) {
            cycle(Live());
            const double floor = faces.FloorBelow(b.Position);
            const bool overTop = b.OnTable && floor > 0.03;
            const float speed = std::hypot(b.Velocity.x, b.Velocity.y);
            const bool isHeld = overTop && b.Supported;
            if (isHeld) {
                ++held;
                EXPECT_NEAR(b.Position.z, floor + R + 0.0001, 1e-5) << "tick " << tick;
                // With the accurate model spin may still speed it up.
                if (wasHeld && !c.accurate) EXPECT_LT(speed, lastSpeed) << "tick " << tick;
            }
            const double gap = b.Position.z - floor - R;
            hovering = overTop && !b.Supported && !b.AtRest && gap > -0.0005 && gap < 0.001 ? hovering + 1 : 0;
            longestHover = std::max(longestHover, hovering);
            wasHeld = isHeld;
            lastSpeed = speed;
        }
        EXPECT_TRUE(ShotAtRest(Live()));
        EXPECT_GT(held, 0);
        // Hovering over the top, not held, for ticks in a row: hopping.
        EXPECT_LT(longestHover, 2);
        // At rest on the bed, or off the table.
        EXPECT_TRUE(WellPlaced(b)) << b.Position.x << " " << b.Position.y << " " << b.Position.z;
        if (b.OnTable) {
            EXPECT_TRUE(b.Supported);
        }
    }
}

// From a Full Snooker stroke of the soak (simple model): a ball that came
// down on a rail's top rolls along it ever slower and stops 32 ticks later,
// still on the top. A ball at rest on a rail has left the table: the shot is
// a foul, and in Pool only the white comes back (it used to lie there in play).
TEST_F(LooseBallsTest, ABallComingToRestOnARailsTopHasLeftTheTable) {
    ASSERT_TRUE(Load(folders.programFolder));
    for (const int ball : {1, 2}) {
        SCOPED_TRACE(ball == 1 ? "the white" : "an object ball");
        Clear(false);
        ctx.referee.ShotFouled = false;
        const BallRecord& b = SetLoose(ball, {-1.58969092f, 0.92043364f, 0.0713500008f},
                                       {0.00220921985f, 0.00243636011f, 0}, {}, true);
        float highest = 0;
        ASSERT_TRUE(RunLoose(highest));
        EXPECT_GT(b.Position.z, Physics().BallRadius + 0.039f);
        EXPECT_FALSE(b.OnTable);
        EXPECT_TRUE(ctx.referee.ShotFouled);
        EXPECT_EQ(b.Respot, ball == 1);
    }
}

// A ball sliding fast without spin on a rail's top and on the bed, accurate
// model: each is slowed by the friction of what it rolls on, the top's wood
// less than the cloth. (At lower speeds either takes all the sliding away in
// one tick.)
TEST_F(LooseBallsTest, ABallOnARailsTopSlowsWithTheTopsFriction) {
    ASSERT_TRUE(Load(folders.programFolder));
    Clear(true);
    const float R = Physics().BallRadius;
    const Vec3 v{0.135f, 0, 0};
    const BallRecord& onTop = SetLoose(1, {0.2f, 0.96f, 0.04f + R + 0.0001f}, v, {}, true);
    const BallRecord& onBed = SetLoose(2, {0.2f, 0.3f, R + 0.0001f}, v, {}, true);
    cycle(Live());
    ASSERT_TRUE(onTop.Supported);
    EXPECT_EQ(onTop.Position.z, 0.04f + R + 0.0001f);
    EXPECT_LT(onTop.Velocity.x, v.x);
    EXPECT_GT(onTop.Velocity.x, onBed.Velocity.x) << onTop.Velocity.x << " " << onBed.Velocity.x;
}

// From a Pool stroke of the soak (accurate model): an object ball sunk into a
// corner pocket's mouth against the pocket's lining, and the white come to
// overlap, the white on the bed's side. Pushed apart, the object ball is not
// pushed into the lining (it used to end 0.62 mm inside it): the white takes
// the push.
TEST_F(LooseBallsTest, BallsPushedApartInAPocketsMouthStayOutOfItsLining) {
    ASSERT_TRUE(Load(folders.programFolder));
    Clear(true);
    const float R = Physics().BallRadius;
    const soak::SurfaceGrid faces(R + 0.01f);
    // Where the stroke left the two: the object ball inside the lining.
    const Vec3 wasWhite{-1.73477745f, 0.866517544f, 0.0103222458f};
    const Vec3 inside{-1.79026139f, 0.890685201f, -0.00968999602f};
    ASSERT_LT(faces.Nearest(inside), R - soak::kInsideTolerance);
    // The object ball put back out of the lining, the white 4 mm into it.
    const Vec3 away = Vec3Normalize(Vec3Sub(inside, wasWhite));
    const Vec3 object = Vec3Sub(inside, Vec3Scale(away, 0.0008f));
    ASSERT_GE(faces.Nearest(object), R - soak::kInsideTolerance);
    const BallRecord& other = SetLoose(2, object, {});
    const BallRecord& white = SetLoose(1, Vec3Sub(object, Vec3Scale(away, 2 * R - 0.004f)), {});
    CheckOverlap(Live());
    EXPECT_GE(faces.Nearest(other.Position), R - soak::kInsideTolerance);
    EXPECT_GE(faces.Nearest(white.Position), R - soak::kInsideTolerance);
    EXPECT_GE(Vec3Dist(white.Position, other.Position), 2 * R);
}

}  // namespace
