// The halo's tick and setting, and the retake of the last shot: refused on
// line and for points, handed to the computer's turn, else the table back
// as it stood before the shot with picking the cue ball at the bottom.
#include <gtest/gtest.h>

#include "foundation/hive.h"
#include "rules/rules_recorders.h"
#include "shell/main_loop.h"
#include "rules/modes.h"
#include "shell/option_menus.h"
#include "snapshot_fixture.h"

namespace {

using snapshot_test::Xyz;

class OptionMenusTest : public snapshot_test::SnapshotFixture<> {
protected:
    OptionMenusTest() { InstallRulesWindow(&menus); }
    ~OptionMenusTest() override { InstallRulesWindow(nullptr); }
    RecordingRulesWindow menus;
};

TEST_F(OptionMenusTest, TheHaloTurnsOverAndIsStored) {
    MnuHalo_Click();
    EXPECT_TRUE(menus.MenuChecked(QStringLiteral("MnuHalo")));
    EXPECT_EQ(Hive().GetValue(QStringLiteral("halo"), QString()), QStringLiteral("yes"));
    MnuHalo_Click();
    EXPECT_FALSE(menus.MenuChecked(QStringLiteral("MnuHalo")));
    EXPECT_EQ(Hive().GetValue(QStringLiteral("Halo"), QString()), QStringLiteral("no"));
}

TEST_F(OptionMenusTest, RetakePutsTheTableBackAsBeforeTheShot) {
    PlayALittle();
    saveState(host, ar);
    const auto before = Xyz(ctx.table.Ball(3).Position);
    Place(3, 0.5f, 0.5f);
    Setmode(2, 3, true);

    MnuRetake_Click(host);
    EXPECT_EQ(Xyz(ctx.table.Ball(3).Position), before);
    EXPECT_EQ(Modes().mode, 1);
    EXPECT_EQ(Modes().ModeStackPointer, 1);
}

TEST_F(OptionMenusTest, RetakeIsRefusedOnLineAndForPointsAndHandedToTheComputer) {
    PlayALittle();
    saveState(host, ar);
    Place(3, 0.5f, 0.5f);
    const auto moved = Xyz(ctx.table.Ball(3).Position);
    Setmode(2, 3, true);
    for (int refusal = 0; refusal < 2; ++refusal) {
        ctx.referee.CurrentGame.OpponentIndex = refusal == 0 ? 4 : 0;
        ctx.referee.CurrentGame.ForPoints = refusal == 1;
        MnuRetake_Click(host);
        EXPECT_EQ(Xyz(ctx.table.Ball(3).Position), moved);
        EXPECT_EQ(Modes().mode, 2);
    }

    ctx.referee.CurrentGame.ForPoints = false;
    ctx.computer.InComputerGo = true;
    ctx.computer.StartNewGame = true;
    Loop().QuitComputerGo = false;
    MnuRetake_Click(host);
    EXPECT_TRUE(Loop().QuitComputerGo);
    EXPECT_FALSE(ctx.computer.StartNewGame);
    EXPECT_TRUE(ctx.computer.StartRetake);
    EXPECT_EQ(Xyz(ctx.table.Ball(3).Position), moved);
    Loop().QuitComputerGo = false;
}

}  // namespace
