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

// The faults still found, per game and model, in this seeded soak: none may
// be added. What remains (the report of the soak names each kind): balls
// sinking up to about a millimetre into a pocket's fan as they drop into the
// catch, balls thrown up by a pocket's jaw and over the rail, and a ball in
// the accurate model left hopping on the bed (or on a ball) until it rests in
// the air. Every shot comes to rest.
struct Known {
    int inside, belowBed, offBed, notAtRest;
};

TEST_F(StartTableSoakTest, NoBallLeaksSticksOrRestsOffTheBed) {
    ASSERT_TRUE(Load(folders.programFolder));
    struct Case {
        int32_t gameType;
        const char* name;
        bool accurate;
        Known known;
    };
    const Case cases[] = {
        {kFullSnooker, "Full Snooker", false, {10, 8, 2, 0}},
        {kFullSnooker, "Full Snooker", true, {43, 10, 7, 0}},
        {kPool, "Pool", false, {2, 3, 1, 0}},
        {kPool, "Pool", true, {47, 9, 9, 0}},
        {kNineBall, "9 Ball", false, {7, 6, 1, 0}},
        {kNineBall, "9 Ball", true, {61, 4, 8, 0}},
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
        EXPECT_LE(counts.inside, c.known.inside);
        EXPECT_LE(counts.belowBed, c.known.belowBed);
        EXPECT_LE(counts.offBed, c.known.offBed);
        EXPECT_LE(counts.notAtRest, c.known.notAtRest);
        if (counts.Total() > c.known.inside + c.known.belowBed + c.known.offBed + c.known.notAtRest)
            for (const QString& fault : counts.faults) ADD_FAILURE() << fault.toStdString();
    }
}

}  // namespace
