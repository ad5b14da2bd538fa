// A frame played as a person plays it, through the window's mouse events
// and the input control: the white placed in the D, picked, drawn back and
// struck, then frames until the balls rest and the referee has ruled.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/cls_d3d_engine.h"
#include "foundation/hive.h"
#include "rules/pack_development.h"
#include "rules/players.h"
#include "shell/action_replay.h"
#include "shell/message_boxes.h"
#include "shell/stack_button.h"
#include "shell/stack_form.h"
#include "guest_shot.h"
#include "holder_fixture.h"
#include "physics/physics_world.h"

namespace {

class PlayableTableTest : public HolderTest {};

TEST_F(PlayableTableTest, AGuestFrameFromTheWelcomeToTheReferee) {
    Holder holder({}, ProgramDir());
    Hive().SetValue(QStringLiteral("lang"), QStringLiteral("English.txt"));
    Hive().SetValue(QStringLiteral("Maximised"), QStringLiteral("n"));
    // The game type the load step reads from the settings (not read in this
    // tree yet; a type of 0 racks no reds).
    holder.Game().referee.CurrentGame.GameType = kFullSnooker;
    MainStart(holder);
    for (int i = 0; i < 40 && !(Engine && holder.ViewSet() && holder.ViewSet()->Views() > 0); ++i) {
        holder.DoEvents();
        clock.Advance(0.05);
        ASSERT_TRUE(MainPass(holder));
    }
    ASSERT_TRUE(Engine);
    ASSERT_EQ(Modes().mode, 116);
    // With a guest on this computer: the box closes and the white is in hand.
    StackForm* welcome = OpenWelcomeBox();
    ASSERT_TRUE(welcome);
    welcome->close();
    holder.DoEvents();
    StackButton(34);
    ASSERT_EQ(Modes().mode, 3);
    ASSERT_TRUE(MainPass(holder));
    GuestShot shot;
    PlayGuestShot(holder, shot);
    if (HasFatalFailure()) return;

    // The replay strikes the break again from the file kept before it: the
    // same table and the same stroke, to the last bit, and it ends where the
    // live break ended.
    NextReplay(holder);
    ASSERT_EQ(Modes().mode, 22);
    EXPECT_EQ(TableBytes(), shot.struckFrom);
    EXPECT_EQ(std::memcmp(&Cue().CueVelocity, &shot.stroke, sizeof shot.stroke), 0);
    // The replay waits paused; the player starts the playback with P.
    EXPECT_TRUE(Loop().PausedGame);
    Loop().PausedGame = false;
    int frames = 0;
    while (frames < 2000 && (BallsMoving(Table()) || !Cue().CueStopped)) {
        ASSERT_TRUE(MainPass(holder));
        ++frames;
    }
    ASSERT_FALSE(BallsMoving(Table()));
    EXPECT_EQ(TableBytes(), shot.atRest);
}

// A first start racks the game the settings name (Short Snooker when there
// are none) before the welcome: the referee's sums over the reds have reds
// to count. A table racked before the game type was known had none, and the
// first verdict failed dividing by the number of reds.
TEST_F(PlayableTableTest, AFreshDataFolderRacksTheGameItsSettingsName) {
    Holder holder({}, ProgramDir());
    Hive().SetValue(QStringLiteral("lang"), QStringLiteral("English.txt"));
    Hive().SetValue(QStringLiteral("Maximised"), QStringLiteral("n"));
    MainStart(holder);
    for (int i = 0; i < 40 && !(Engine && holder.ViewSet() && holder.ViewSet()->Views() > 0); ++i) {
        holder.DoEvents();
        clock.Advance(0.05);
        ASSERT_TRUE(MainPass(holder));
    }
    ASSERT_TRUE(Engine);
    StackForm* welcome = OpenWelcomeBox();
    ASSERT_TRUE(welcome);
    welcome->close();
    holder.DoEvents();
    StackButton(34);

    const RefereeState& ref = Referee();
    EXPECT_EQ(ref.CurrentGame.GameType, kShortSnooker);
    EXPECT_EQ(ref.NumReds, 10);
    EXPECT_EQ(Table().NumBalls, 17);
    EXPECT_EQ(CountRedsOnTable(Live(), Referee()), 10);
    EXPECT_EQ(PackDeveloped(Live()), 0);
    EXPECT_FALSE(ErrorFormText().contains(QStringLiteral("Gametype was zero"))) << ErrorFormText().toStdString();
}

}  // namespace
