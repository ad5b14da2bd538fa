/*
 * Changes menu ticks, player 2, the mode and the level in the fixture's state, then checks that
 * TrajectoryOptionsNow, which takes no arguments, follows that state at each call.
 */
#include <gtest/gtest.h>

#include "rules/rules_recorders.h"
#include "shell/trajectory_options.h"

namespace {

class TrajectoryOptionsTest : public RulesFixture, public ::testing::Test {};

}  // namespace

TEST_F(TrajectoryOptionsTest, TheMenusTheLevelAndThePlayersAreReadAsTheyStand) {
    // Club with a human player 2 expects true; the other rows each flip one of those two inputs
    // and expect false, so neither condition can be dropped unnoticed.
    struct Case {
        const char* name;
        bool club;
        bool computer2;
        bool full;
    } cases[] = {
        {"club, two people here", true, false, true},
        {"club against the computer", true, true, false},
        {"another level, two people here", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.menuChecked[QStringLiteral("MnuClub")] = c.club;
        ctx.referee.Player(2).IsComputer = c.computer2;
        EXPECT_EQ(TrajectoryOptionsNow().ClubBothHumanLocal, c.full);
    }
    ui.menuChecked[QStringLiteral("MnuCueBallPath")] = true;
    ui.menuChecked[QStringLiteral("MnuTrails")] = true;
    ui.currentMode = 22;
    ctx.referee.CurrentGame.Level = 4;
    // Called only after all four settings above, because the options reflect the state at the
    // moment of the call.
    const TrajectoryOptions o = TrajectoryOptionsNow();
    EXPECT_TRUE(o.CueBallPath);
    EXPECT_TRUE(o.BallTrails);
    EXPECT_EQ(o.mode, 22);
    EXPECT_EQ(o.Level, 4);
}
