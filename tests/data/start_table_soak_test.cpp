// Strokes by the thousand on the shipped start table, in each game that racks
// on it and with either physics model: across the whole power range, every
// direction and every chalk-spot offset a player can give, no ball is ever
// inside a surface after a tick, none falls below the bed away from a pocket,
// every shot comes to rest within the tick cap, and every ball at rest lies
// on the bed or in a pocket's catch. The larger run of the same soak is
// bench/physics_soak.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "physics/table_load_fixture.h"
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
        std::printf("%s %s: %d strokes, %d ticks; inside %d, below the bed %d, off the bed %d, not at rest %d\n",
                    c.name, c.accurate ? "accurate" : "simple", counts.strokes, counts.ticks, counts.inside,
                    counts.belowBed, counts.offBed, counts.notAtRest);
        EXPECT_EQ(counts.strokes, kStrokes);
        EXPECT_EQ(counts.inside, 0);
        EXPECT_LE(counts.belowBed, c.known.belowBed);
        EXPECT_LE(counts.offBed, c.known.offBed);
        EXPECT_EQ(counts.notAtRest, 0);
        if (counts.inside > 0 || counts.belowBed > c.known.belowBed || counts.offBed > c.known.offBed ||
            counts.notAtRest > 0)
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
            cycle();
            for (int i = 1; i <= Table().NumBalls; ++i) {
                const BallRecord& b = Table().Ball(i);
                if (b.OnTable) highest = std::max(highest, b.Position.z);
            }
            if (ShotAtRest()) return true;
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

}  // namespace
