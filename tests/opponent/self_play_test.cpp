// A seeded frame between two Novice computers on the shipped start table,
// played to its end twice: the two runs agree strike by strike.
#include <gtest/gtest.h>

#include "foundation/settings_table.h"
#include "opponent/self_play.h"
#include "platform/system/clock.h"
#include "rules/players.h"
#include "rules/referee_state.h"
#include "context/game_context.h"
#include "support/start_table_shots.h"
#include "support/test_folders.h"

namespace {

class SelfPlayTest : public ::testing::Test {
protected:
    SelfPlayTest() {
        platform::SetClock(&clock);
        start_table::CopyBuiltTable(QStringLiteral(FELTMARK_BUILT_DATA_DIR "/"), folders.programFolder);
        ResetDefaultSettings(true);
        setupplayers();
    }
    ~SelfPlayTest() override { platform::SetClock(nullptr); }

    platform::FixedClock clock;
    GameContext ctx;
    TestFolders folders;  // after the context: its folders are the ones in use
};

TEST_F(SelfPlayTest, ASeededNoviceFrameReplaysStrikeByStrike) {
    struct Case {
        const char* name;
        int32_t type;
    } cases[] = {
        {"Pool", kPool},
        {"9 Ball", kNineBall},
        {"Test Snooker", kTestSnooker},
    };
    for (const Case& c : cases) {
        SelfPlaySetup setup;
        setup.gameType = c.type;
        setup.levels = {1, 1};
        setup.seed = 20261214;
        // One series: the second frame follows the first as frames do.
        SelfPlay play;
        SelfPlayFrame runs[2];
        for (SelfPlayFrame& run : runs) run = play.PlayFrame(setup);
        EXPECT_TRUE(runs[0].finished) << c.name;
        EXPECT_NE(runs[0].winner, 0) << c.name;
        EXPECT_FALSE(runs[0].strikes.isEmpty()) << c.name;
        EXPECT_EQ(runs[0].winner, runs[1].winner) << c.name;
        ASSERT_EQ(runs[0].strikes.size(), runs[1].strikes.size()) << c.name;
        for (qsizetype i = 0; i < runs[0].strikes.size(); ++i)
            ASSERT_EQ(runs[0].strikes[i], runs[1].strikes[i]) << c.name << ": strike " << i + 1 << " " << runs[0].strikes[i].toStdString() << " vs " << runs[1].strikes[i].toStdString();
    }
}

}  // namespace
