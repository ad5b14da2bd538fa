// The main window answering the boxes' action codes and the computer's turn:
// the shown window on the shipped start table, a snooker frame under way,
// and each code pressed as a box's button presses it.
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "foundation/foundation_state.h"
#include "foundation/hive.h"
#include "foundation/log.h"
#include "input/pointer_views.h"
#include "opponent/computer_window.h"
#include "platform/gfx/drawing_area.h"
#include "platform/system/clock.h"
#include "recording_startup.h"
#include "rules/rules_recorders.h"
#include "shell/holder.h"
#include "shell/main_loop.h"
#include "shell/message_boxes.h"
#include "rules/modes.h"
#include "shell/stack_button.h"

namespace {

// Drives a real main window through its action codes and through the computer player's replay
// calls, then reads the results from the referee, the mode stack, the table and the recorded
// messages. Show brings the window up until an engine exists, and NewFrame puts the game back to a
// known position. Data folder, log and clock are process-wide, so the fixture sets them before a
// test creates its Holder and puts them back afterwards. Both tests call MainShutdown while their
// Holder is still alive.
class HolderActionsTest : public ::testing::Test {
protected:
    HolderActionsTest() {
        oldData_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", home_.path().toLocal8Bit());
        ResetLogForTests();
        platform::SetClock(&clock);
    }
    ~HolderActionsTest() override {
        // This body runs before the members are destroyed, so the link and the clock are withdrawn
        // while the objects behind them still exist.
        UnloadStackedForms();
        InstallGameLink(nullptr);
        platform::SetClock(nullptr);
        ResetLogForTests();
        qputenv("XDG_DATA_HOME", oldData_);
    }
    // Drops the last path component: "/build/data" gives "/build".
    static QString ProgramDir() { return QStringLiteral(FELTMARK_BUILT_DATA_DIR).section('/', 0, -2); }

    // The window shown with its engine and the first frame drawn.
    void Show(Holder& holder) {
        // The language has to be stored before the window is shown, or the language chooser would
        // come up.
        Hive().SetValue(QStringLiteral("lang"), QStringLiteral("English.txt"));
        Hive().SetValue(QStringLiteral("Maximised"), QStringLiteral("n"));
        holder.Show();
        holder.resize(1024, 768);
        // The fixed clock is moved by hand, so the wait gives up after 20 rounds, one second of
        // its time.
        for (int i = 0; i < 20 && !holder.Area()->isValid(); ++i) {
            holder.DoEvents();
            clock.Advance(0.05);
        }
        NewFrame(holder);
        // A non-zero resize time asks for a rebuild, and it is the rebuild in the next MainPass
        // that makes the engine.
        holder.SetResizedAt(1.0);
        ASSERT_TRUE(MainPass(holder));
        ASSERT_TRUE(Engine);
    }
    // A fresh snooker frame between two people at this machine, Ann on turn
    // in mode 1 at the base of the stack.
    void NewFrame(Holder& holder) {
        // Boxes left open by the case before go first, so that they cannot stay on top of the new
        // game.
        UnloadStackedForms();
        GameContext& game = holder.Game();
        game.referee.CurrentGame.GameType = 2;
        holder.StartGame(QStringLiteral("snooker7.scn"), QStringLiteral("Ann"), QStringLiteral("Bob"), 1, true);
        // Set after StartGame, so the checks can rely on player 1 being both the local player and
        // the one on turn.
        game.referee.IAmPlayer = 1;
        game.referee.CurrentPlayer = 1;
        holder.State().ActionReplay = false;
        holder.State().PausedGame = false;
        Setmode(1, 1, true);
    }
    static bool AnyBallButtonShown(Holder& holder) {
        for (const BallButtonRecord& b : holder.Panel().BallButtons)
            if (b.Shown) return true;
        return false;
    }

    platform::FixedClock clock{QDateTime(QDate(2026, 12, 14), QTime(8, 36, 5))};
    ScopedRecordingStartup startup;
    RecordingLink link;

private:
    QTemporaryDir home_;
    QByteArray oldData_;
};

}  // namespace

TEST_F(HolderActionsTest, EachCodeReachesThePartOfTheWindowThatServesIt) {
    Holder holder({}, ProgramDir());
    Show(holder);
    GameContext& game = holder.Game();
    InstallGameLink(&link);
    const QString ar = Shared().temppath + QStringLiteral("ar.dat");
    // Filled by one case's prepare step and read by its check, so it has to live outside both
    // lambdas.
    float liveX = 0;

    struct Case {
        const char* what;
        int32_t code;
        std::function<void()> prepare;
        std::function<void()> check;
    } cases[] = {
        {"for fun: the panel is drawn at once, before any frame asks for it", 26,
         [&] {
             // With the flags cleared, a button found shown afterwards must have been drawn by the
             // action itself.
             for (BallButtonRecord& b : holder.Panel().BallButtons) b.Shown = false;
         },
         [&] {
             EXPECT_TRUE(AnyBallButtonShown(holder));
             // Drawing at once does not use up the request for a redraw.
             EXPECT_TRUE(holder.RefreshPanel());  // and the next frame draws it again
             EXPECT_TRUE(game.referee.Player(2).IsComputer);
             EXPECT_EQ(Modes().mode, 3);
             // Nominating by mouse finds the ball row just drawn.
             int16_t shown = 0;
             while (shown < 33 && !holder.Panel().BallButtons[static_cast<size_t>(shown)].Shown) ++shown;
             // The search ends at 33 when no button is shown, and this stops the check before that
             // value is used as an index.
             ASSERT_LT(shown, 33);
             RECT r;
             EXPECT_TRUE(ViewsUnderPointer().BallButton(shown, r));
             EXPECT_EQ(r.Left, holder.Panel().BallButtons[static_cast<size_t>(shown)].Rect.Left);
             EXPECT_LT(r.Left, r.Right);
         }},
        {"accepting the break passes the turn", 30, [] {},
         [&] {
             EXPECT_EQ(game.referee.CurrentPlayer, 2);
             EXPECT_TRUE(link.sends.contains(QStringLiteral("opponent: ACCEPTBREAK]")));
             EXPECT_EQ(Modes().mode, 3);
             // The new mode takes the place of the old one at the base; nothing is pushed above
             // it.
             EXPECT_EQ(Modes().ModeStackPointer, 1);
         }},
        {"claiming the win reports it to the result server", 2, [] {},
         [&] {
             EXPECT_TRUE(link.sends.contains(QStringLiteral("reportwin: 1")));
             EXPECT_TRUE(game.referee.gameover);
         }},
        {"accepting the lost room connection enables the room sender again", 21,
         [&] { holder.SendData->stop(); }, [&] { EXPECT_TRUE(holder.SendData->isActive()); }},
        {"a stored ranked game ends a running replay and puts the live game back", 29,
         [&] {
             // The snapshot is taken before the ball moves by 0.25, so the saved and the live
             // position differ and the check can tell which one came back.
             saveState(holder, ar);
             game.table.Ball(1).Position.x += 0.25f;
             liveX = game.table.Ball(1).Position.x;
             // The code is expected to take the game's number from this setting, which is how 77
             // reaches the referee.
             Hive().SetValue(QStringLiteral("GameID"), QStringLiteral("77"));
             ASSERT_TRUE(holder.State().ActionReplay == false);
             NextReplay(holder);
             ASSERT_TRUE(holder.State().ActionReplay);
         },
         [&] {
             EXPECT_FALSE(holder.State().ActionReplay);
             EXPECT_FLOAT_EQ(game.table.Ball(1).Position.x, liveX);
             EXPECT_EQ(Modes().mode, 1);
             EXPECT_EQ(game.referee.GameID, 77);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewFrame(holder);
        // Cleared after NewFrame, so that a message sent while the game was being set up cannot
        // satisfy a check.
        link.sends.clear();
        c.prepare();
        // The caption is the same for each case, so the code alone selects the action.
        StackButton(c.code, QStringLiteral("caption"));
        c.check();
    }
    MainShutdown(holder);
}

TEST_F(HolderActionsTest, TheComputersTurnLoadsSnapshotsAndReplaysThroughTheWindow) {
    Holder holder({}, ProgramDir());
    Show(holder);
    GameContext& game = holder.Game();
    const QString ar = Shared().temppath + QStringLiteral("ar.dat");
    ComputerWindow& ui = ComputerUi();

    // A retake's load: the table as saved, the cameras left as they are.
    saveState(holder, ar);
    const Vec3 saved = game.table.Ball(1).Position;
    // Moved away from the saved place, so a load that did nothing would fail the comparison below.
    game.table.Ball(1).Position.x += 0.3f;
    ClsView& v = holder.ViewSet()->view(1);
    const float fov = v.camera.fov + 0.2f;
    // The changed field of view has to survive, because the second argument of LoadState is false
    // here.
    v.camera.fov = fov;
    EXPECT_TRUE(ui.LoadState(ar, false));
    EXPECT_FLOAT_EQ(game.table.Ball(1).Position.x, saved.x);
    EXPECT_FLOAT_EQ(v.camera.fov, fov);
    // A snapshot that does not exist is reported by the return value.
    EXPECT_FALSE(ui.LoadState(Shared().temppath + QStringLiteral("none.dat"), false));

    // The replay key pressed while the computer thought: its turn replays
    // the last shot, and leaving the replay hands the turn back to it.
    game.table.Ball(1).Position.x += 0.3f;
    // The ball now stands 0.3 away from the snapshot, so ending the replay must bring back this
    // position and not the saved one.
    const float live = game.table.Ball(1).Position.x;
    Setmode(33, 1, true);
    // This flag marks the turn as broken off; it has to be clear again once the replay has ended
    // and mode 33 is back.
    game.computer.InterruptedThinking = true;
    ui.NextReplay();
    EXPECT_TRUE(holder.State().ActionReplay);
    EXPECT_EQ(Modes().mode, 22);
    Actions().EndActionReplay();
    EXPECT_FALSE(holder.State().ActionReplay);
    EXPECT_FLOAT_EQ(game.table.Ball(1).Position.x, live);
    EXPECT_EQ(Modes().mode, 33);
    EXPECT_FALSE(game.computer.InterruptedThinking);
    MainShutdown(holder);
}
