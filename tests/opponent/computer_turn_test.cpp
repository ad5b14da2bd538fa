// The computer's turn: when it starts at all, the order of its snapshots,
// redraws and strike, the animation of the cue and the power display, and
// what a request made during the turn does once it has ended.
#include <gtest/gtest.h>

#include "foundation/sound_engine.h"
#include "physics/ball_snapshots.h"
#include "turn_recorders.h"

namespace {

// These tests run one whole computer turn per call of Computergo() and read the result from
// recorders: ui2 lists mode changes, saves and redraws in order, chooser stands in for the search
// for a shot, and computerUi holds the commentary and the quit flags. ComputerOnTurn() comes first
// in each turn, and a test then alters the state it wants to differ. Hooks on the recorders run in
// the middle of the turn, so a test can sample state or raise a request at an exact step. The last
// test leaves the turn aside and checks LerpCuePose() directly.
class ComputerTurnTest : public ::testing::Test, protected ComputerTurnFixture {};

TEST_F(ComputerTurnTest, NoTurnForAPersonAGameOverOrARunningShot) {
    // In the first two rows the mode is the same, so the player or the gameover flag must stop the
    // turn. In the last two a computer is on turn in a live game, and the mode alone must stop it.
    struct Case {
        const char* name;
        bool computerOnTurn;
        bool gameover;
        int32_t mode;
    } cases[] = {
        {"a person on turn", false, false, 110},
        {"the game is over", true, true, 110},
        {"a shot is running", true, false, 22},
        {"the points at stake are shown", true, false, 116},
    };
    for (const Case& c : cases) {
        ComputerOnTurn();
        ctx.referee.Player(2).IsComputer = c.computerOnTurn;
        ctx.referee.gameover = c.gameover;
        ui2.currentMode = c.mode;
        // Both flags start out true, so finding them false afterwards proves that even a refused
        // turn resets them.
        ctx.computer.InComputerGo = true;
        ctx.sound.Muted = true;
        const Vec3 white = ctx.table.Ball(1).Position;
        Computergo();
        EXPECT_FALSE(ctx.computer.InComputerGo) << c.name;
        EXPECT_FALSE(ctx.sound.Muted) << c.name;
        EXPECT_EQ(chooser.calls, 0) << c.name;
        EXPECT_TRUE(ui2.events.isEmpty()) << c.name << ": " << ui2.events.join(',').toStdString();
        EXPECT_EQ(ctx.table.Ball(1).Position.x, white.x) << c.name;
    }
}

TEST_F(ComputerTurnTest, SnapshotsRedrawsAndTheStrikeComeInOrder) {
    ComputerOnTurn();
    // Zeroed after the setup, so the later minimum of 90 counts only pumps made during the turn.
    window.eventPumps = 0;
    const QString balls0 = BallFileName(0);
    QByteArray ballsAtShot;
    // The ball file is read at the moment mode 22 is set, which pins its content to the strike and
    // not to the end of the turn.
    ui2.onSetmode = [&](int32_t m) {
        if (m == 22) ballsAtShot = FileBytes(balls0);
    };
    Computergo();

    QStringList expected{QStringLiteral("Setmode 33 1 1"), QStringLiteral("saveState b4Thinking.dat")};
    for (int k = 0; k < 90; ++k) expected << QStringLiteral("redraw");
    // The strike keeps the table as it stood before the shot in ar.dat.
    expected << QStringLiteral("saveState thunk.dat") << QStringLiteral("saveState ar.dat")
             << QStringLiteral("PopMode 1") << QStringLiteral("Setmode 22 1 1");
    EXPECT_EQ(ui2.events, expected);
    for (bool dontCycle : ui2.redraws) EXPECT_FALSE(dontCycle);
    // Events run after every step of the animation, so a request to stop gets through.
    EXPECT_GE(window.eventPumps, 90);
    EXPECT_EQ(chooser.calls, 1);
    // The fallback is true, so the check fails unless the turn explicitly disabled the entry.
    EXPECT_EQ(ui2.menuEnabled.value(QStringLiteral("PassBreak"), true), false);

    // The position kept for the miss rule is the table at the strike.
    SaveBallsToFile(7);
    EXPECT_EQ(ballsAtShot, FileBytes(BallFileName(7)));
    EXPECT_FALSE(ctx.computer.InComputerGo);
    EXPECT_FALSE(ctx.sound.Muted);
    EXPECT_EQ(ctx.physics.SelectedCueBall, 1);
    EXPECT_EQ(computerUi.commentary.value(0), QStringLiteral("Thinking...|0|0"));
}

TEST_F(ComputerTurnTest, TheCueLinesUpThenThePowerRises) {
    ComputerOnTurn();
    // Values are copied at every redraw because the next step overwrites them in ctx; step k lands
    // in frames[k - 1].
    struct Frame {
        int16_t power;
        bool thinking;
        Vec3 ref;
        bool shown;
    };
    std::vector<Frame> frames;
    ui2.onRedraw = [&](int) {
        frames.push_back({ctx.shotRecord.PowerPercent, ctx.computer.ComputerThinking,
                          ctx.cuePose.RefPoint, ctx.cuePose.CueVisible});
    };
    const Vec3 white = ctx.table.Ball(1).Position;
    Computergo();
    // This has to be an ASSERT: the loops below index up to frames[89].
    ASSERT_EQ(frames.size(), 90u);

    const float R = ctx.physics.BallRadius;
    const float full = ShotControl().FullDraw;
    for (int k = 1; k <= 50; ++k) {
        EXPECT_EQ(frames[k - 1].power, 0) << k;
        EXPECT_TRUE(frames[k - 1].shown) << k;
        // The thinking flag is already down at the 50th redraw, one step before the cue starts to
        // draw back.
        EXPECT_EQ(frames[k - 1].thinking, k < 50) << k;
    }
    // From step 51 the reference point moves from the white's surface to
    // the chosen one: s = 0.1 + 0.9 (k - 50) / 40, 0.775 at step 80.
    const Vec3 target = chooser.pose.RefPoint;
    int16_t last = 0;
    for (int k = 51; k <= 90; ++k) {
        const Frame& f = frames[k - 1];
        // Step 51 gives 0.1 + 0.9 / 40 = 0.1225. The cap at step 80 means the last ten frames hold
        // still at 0.775.
        const double s = 0.1 + 0.9 * (std::min(k, 80) - 50) / 40.0;
        // Distance is taken along x only, so the check relies on the chosen pose drawing back
        // along that axis.
        const double away = std::fabs(f.ref.x - white.x);
        EXPECT_NEAR(away - R, s * (std::fabs(target.x - white.x) - R), 1e-6) << k;
        // Power is the gap between the white's surface and the reference point, as a rounded
        // percentage of FullDraw.
        EXPECT_EQ(f.power, static_cast<int16_t>(std::nearbyint((away - R) / full * 100))) << k;
        // Equal values are allowed because the power stands still from step 80 on.
        EXPECT_GE(f.power, last) << k;
        last = f.power;
    }
    EXPECT_EQ(frames[79].power, 31);  // 0.775 of 40 %
    // At the strike the pose is the chosen one: 40 %.
    EXPECT_EQ(ctx.shotRecord.PowerPercent, 40);
}

TEST_F(ComputerTurnTest, NoStrikeWhenTheSearchHandsBackOrFindsNothing) {
    struct Case {
        const char* name;
        bool handBack;
        bool emptyPose;
    } cases[] = {
        {"handed to the other computer", true, false},
        {"no pose", false, true},
    };
    for (const Case& c : cases) {
        ComputerOnTurn();
        ctx.referee.Player(1).IsComputer = true;  // two computers play each other
        // The hook changes the player while the search runs, as a hand-over would. The other case
        // clears it, since it would otherwise carry over from the row before.
        if (c.handBack) chooser.hook = [this] { ctx.referee.CurrentPlayer = 1; };
        else chooser.hook = nullptr;
        // A default-constructed pose is how the chooser reports that it found nothing.
        if (c.emptyPose) chooser.pose = CuePose{};
        Computergo();
        // The list ends with the save made before thinking: no redraw, no later save and no mode
        // 22 may follow.
        EXPECT_EQ(ui2.events, (QStringList{QStringLiteral("Setmode 33 1 1"),
                                           QStringLiteral("saveState b4Thinking.dat")}))
            << c.name;
        EXPECT_FALSE(ctx.computer.ComputerThinking) << c.name;
        EXPECT_GE(computerUi.commentaryCleared, 1) << c.name;
        EXPECT_FALSE(ctx.computer.InComputerGo) << c.name;
        EXPECT_FALSE(ctx.sound.Muted) << c.name;
    }
}

TEST_F(ComputerTurnTest, ARequestDuringTheTurnIsCarriedOutAfterIt) {
    struct Case {
        const char* name;
        bool newGame, replay, retake, quitting;
        QStringList after;  // what follows the aborted animation
    } cases[] = {
        {"retake", false, false, true, false,
         {QStringLiteral("UnloadStackedForms"), QStringLiteral("LoadState retake.dat 0"),
          QStringLiteral("Setmode 1 1 1")}},
        {"new game", true, false, false, false, {QStringLiteral("NewGame_Click")}},
        {"replay", false, true, false, false, {QStringLiteral("NextReplay")}},
        {"closing the program", true, true, true, true, {}},
    };
    // The closing row raises all three requests as well, and its empty list shows that quitting
    // overrides them.
    for (const Case& c : cases) {
        ComputerOnTurn();
        ctx.referee.RetakeCount = 2;
        ctx.computer.StartNewGame = c.newGame;
        ctx.computer.InterruptedThinking = c.replay;
        ctx.computer.StartRetake = c.retake;
        computerUi.quit = false;
        computerUi.quitting = c.quitting;
        // Quit goes up inside the 30th redraw, so that redraw is still recorded and no 31st may
        // follow.
        ui2.onRedraw = [&](int n) {
            if (n == 30) computerUi.quit = true;
        };
        Computergo();
        ui2.onRedraw = nullptr;

        QStringList expected{QStringLiteral("Setmode 33 1 1"), QStringLiteral("saveState b4Thinking.dat")};
        for (int k = 0; k < 30; ++k) expected << QStringLiteral("redraw");
        expected << c.after;
        EXPECT_EQ(ui2.events, expected) << c.name;
        // Only a retake that is carried out raises the count, from 2 to 3; when closing it stays
        // at 2.
        EXPECT_EQ(ctx.referee.RetakeCount, c.retake && !c.quitting ? 3 : 2) << c.name;
        // The turn uses up the quit flag for an ordinary request, but leaves it raised when the
        // program is closing.
        EXPECT_EQ(computerUi.quit, c.quitting) << c.name;
        EXPECT_FALSE(ctx.computer.ComputerThinking) << c.name;
        if (!c.quitting) {
            EXPECT_FALSE(ctx.computer.StartNewGame) << c.name;
            EXPECT_FALSE(ctx.computer.StartRetake) << c.name;
        }
    }
}

TEST_F(ComputerTurnTest, TheCueBetweenTwoPosesKeepsItsLength) {
    CuePose from;
    from.CueLength = 1.5f;
    from.Tip = {0, 0, 0};
    // The butt lies 3 from the tip while CueLength is 1.5, so the test can tell which of the two
    // sets the length.
    from.Butt = {-3, 0, 0};
    from.Spin = {0.01f, 0.02f};
    CuePose to;
    to.CueLength = 2;
    to.Tip = {1, 1, 0};
    to.Butt = {1, 4, 0};
    to.Spin = {0.5f, 0.5f};

    const CuePose at0 = LerpCuePose(from, to, 0);
    EXPECT_EQ(at0.Tip.x, 0);
    EXPECT_FLOAT_EQ(at0.Butt.x, -1.5f);  // from's length along from's line
    EXPECT_EQ(at0.Spin.x, 0.01f);
    const CuePose at1 = LerpCuePose(from, to, 1);
    EXPECT_EQ(at1.Tip.y, 1);
    // The tip is at y = 1 and the butt points towards y = 4, so 1 + 1.5 = 2.5; the length of the
    // second pose would give 3.
    EXPECT_FLOAT_EQ(at1.Butt.y, 2.5f);  // towards to's butt, from's length
    EXPECT_EQ(at1.CueLength, 1.5f);
}

}  // namespace
