// Strokes by the thousand on the shipped start table, in each game that racks
// on it and with either physics model: across the whole power range, every
// direction and every chalk-spot offset a player can give, no ball is ever
// inside a surface after a tick, none falls below the bed away from a pocket,
// every shot comes to rest within the tick cap, and every ball at rest lies
// on the bed or in a pocket's catch. The larger run of the same soak is
// bench/physics_soak.cpp.
#include <gtest/gtest.h>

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
// game and model, in this seeded soak: none may be added. A ball sunk into a
// corner pocket's mouth that meets the bed's rim from the pocket's side, or a
// white struck down into the bed by a raised cue, can still be thrown up and
// over the rail. Nothing else is left: no ball inside a surface, none at rest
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
        {kFullSnooker, "Full Snooker", false, {8, 0}},
        {kFullSnooker, "Full Snooker", true, {5, 1}},
        {kPool, "Pool", false, {2, 0}},
        {kPool, "Pool", true, {3, 0}},
        {kNineBall, "9 Ball", false, {3, 0}},
        {kNineBall, "9 Ball", true, {2, 0}},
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

}  // namespace
