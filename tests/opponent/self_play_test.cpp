// A seeded frame between two Novice computers on the shipped start table,
// played to its end twice: the two runs agree strike by strike, and the
// computer's first turn chooses the shot it has always chosen on that seed.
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
    // The first three strikes of each frame (the break and two searched
    // shots), each the player, the bits of the cue's draw-back point and a
    // digest of the balls at rest after it.
    struct Case {
        const char* name;
        int32_t type;
        const char* firstStrikes;
    } cases[] = {
        {"Pool", kPool,
         "1 bfa1a35f be2be841 3d0af8b9 0ca038721c3b553c | 2 bf80eca2 bf6530dc 3d01f3e4 a99ace758a6ab603 | "
         "2 bf9f88b4 3f1e0ad3 3d0456c8 d152a0ee6cc3ed5e"},
        {"9 Ball", kNineBall,
         "1 bf9d3d7c be52e3d9 3d0a6797 1b97bb8b96679da9 | 2 3fd453bd beb9ac48 3d04fb8a 01440545028fc03e | "
         "1 bf938e26 3f0fd25d 3d030112 94dc1a1ebf30c722"},
        {"Test Snooker", kTestSnooker,
         "1 bf7ec3b6 be908a94 3d06e19c 12c82e146a2e5e47 | 2 3f3ae683 3f445646 3d02b1b2 d03895ecb59936db | "
         "1 3f8cd89a 3f1b1971 3d0335fb 767603a7c1838e64"},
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
        ASSERT_FALSE(runs[0].strikes.isEmpty()) << c.name;
        EXPECT_EQ(runs[0].strikes.mid(0, 3).join(QStringLiteral(" | ")).toStdString(), c.firstStrikes) << c.name;
        EXPECT_EQ(runs[0].winner, runs[1].winner) << c.name;
        ASSERT_EQ(runs[0].strikes.size(), runs[1].strikes.size()) << c.name;
        for (qsizetype i = 0; i < runs[0].strikes.size(); ++i)
            ASSERT_EQ(runs[0].strikes[i], runs[1].strikes[i]) << c.name << ": strike " << i + 1 << " " << runs[0].strikes[i].toStdString() << " vs " << runs[1].strikes[i].toStdString();
    }
}

}  // namespace
