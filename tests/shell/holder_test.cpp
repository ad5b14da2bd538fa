// The main window's construction: the command-line switches, the reports
// and log lines in order, the update switch, and the window shown, drawn
// and closed through the frame loop.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "protocol/program_version.h"
#include "engine/cls_grid.h"
#include "engine/camera_type.h"
#include "engine/cls_d3d_engine.h"
#include "engine/view_set.h"
#include "foundation/clock.h"
#include "foundation/hive.h"
#include "foundation/log.h"
#include "foundation/settings_table.h"
#include "foundation/interaction_modes.h"
#include "physics/ball_queries.h"
#include "physics/physics_world.h"
#include "platform/gfx/drawing_area.h"
#include "rules/modes.h"
#include "rules/referee_state.h"
#include "rules/shot_runner.h"
#include "rules/update_cue.h"
#include "platform/system/clock.h"
#include "shell/command_line.h"
#include "shell/holder.h"
#include "shell/main_loop.h"
#include "shell/quitting.h"
#include "box_recorder.h"
#include "holder_fixture.h"

namespace {

TEST(CommandLineTest, TheSwitchesAndWhereTheyAreMatched) {
    struct Case {
        QStringList args;
        bool reflections;
        int16_t ballTexture;
        QString programFolder;  // "*" when "/p=" is not given
        QString update;         // "*" when "/r " is not given
    } cases[] = {
        {{}, false, 256, QStringLiteral("*"), QStringLiteral("*")},
        {{QStringLiteral("/wr")}, true, 256, QStringLiteral("*"), QStringLiteral("*")},
        {{QStringLiteral("x/Wr/lbt")}, true, 512, QStringLiteral("*"), QStringLiteral("*")},
        {{QStringLiteral("/P=/srv/fm/x")}, false, 256, QStringLiteral("*"), QStringLiteral("*")},
        {{QStringLiteral("/p=C:\\games\\feltmark\\feltmark.exe")}, false, 256, QStringLiteral("C:/games/feltmark/"),
         QStringLiteral("*")},
        {{QStringLiteral("/p=/srv/fm/tables/x"), QStringLiteral("/LBT")}, false, 512, QStringLiteral("/srv/fm/tables/"),
         QStringLiteral("*")},
        {{QStringLiteral("/p=nofolder")}, false, 256, QString(), QStringLiteral("*")},
        {{QStringLiteral("/r"), QStringLiteral("feltmark.new")}, false, 256, QStringLiteral("*"),
         QStringLiteral("feltmark.new")},
        {{QStringLiteral("/R"), QStringLiteral("feltmark.new")}, false, 256, QStringLiteral("*"), QStringLiteral("*")},
        {{QStringLiteral("/rfeltmark.new")}, false, 256, QStringLiteral("*"), QStringLiteral("*")},
    };
    for (const Case& c : cases) {
        const CommandSwitches s = ReadCommandSwitches(c.args);
        const std::string what = c.args.join(' ').toStdString();
        EXPECT_EQ(s.WithReflections, c.reflections) << what;
        EXPECT_EQ(s.BallTextureSize, c.ballTexture) << what;
        EXPECT_EQ(s.ProgramFolderGiven ? s.ProgramFolder : QStringLiteral("*"), c.programFolder) << what;
        EXPECT_EQ(s.Update ? s.UpdateFile : QStringLiteral("*"), c.update) << what;
        if (!s.ProgramFolderGiven)
            EXPECT_EQ(ProgramFolderFor(s, QStringLiteral("/opt/fm")), QStringLiteral("/opt/fm/data/")) << what;
    }
}

TEST_F(HolderTest, TheConstructionReportsThenLogsItsStepsInOrder) {
    Holder holder({QStringLiteral("/lbt"), QStringLiteral("/WR")}, ProgramDir());
    EXPECT_FALSE(holder.Updating());
    EXPECT_EQ(holder.Game().foundation.temppath, fm);
    EXPECT_TRUE(holder.switches.WithReflections);
    EXPECT_EQ(holder.switches.BallTextureSize, 512);

    const QString errors = ErrorFormText();
    const QStringList reports = {QStringLiteral("Version:") + MyVersion(),
                                 QStringLiteral("Command:/lbt /WR"), QStringLiteral("Monday Dec 14 08:36:05"),
                                 QStringLiteral("Pogrammdata:") + fm, QStringLiteral("App Path:")};
    qsizetype at = -1;
    for (const QString& r : reports) {
        const qsizetype next = errors.indexOf(r);
        EXPECT_GT(next, at) << r.toStdString();
        at = next;
    }

    const QByteArray log = LogText();
    EXPECT_TRUE(log.startsWith("30965.00 Holder_Init\r\n")) << log.constData();
    EXPECT_FALSE(log.contains("Pogrammdata"));
    at = -1;
    for (const QString& line : {QStringLiteral("Holder_Init"), QStringLiteral("Version:") + MyVersion(),
                                QStringLiteral("gvi"), QStringLiteral("Programdata=") + fm, QStringLiteral("Dixuinit"),
                                QStringLiteral("tablebackbuff"), QStringLiteral("setupplayers")}) {
        const qsizetype next = log.indexOf(line.toUtf8());
        EXPECT_GT(next, at) << line.toStdString();
        at = next;
    }

    // The constants, the words of the spoken numbers, the grid and the store.
    EXPECT_EQ(holder.Game().referee.Legs, 3);
    EXPECT_FLOAT_EQ(holder.Game().physics.Maxd, 6.5f / 40);
    EXPECT_FLOAT_EQ(Grid().Minor, 0.1f);
    EXPECT_FLOAT_EQ(holder.Game().cameras.CameraStep, 0.05f);
    EXPECT_TRUE(QFile::exists(fm + QStringLiteral("hive.dat")));
    EXPECT_TRUE(updater.calls.isEmpty());
}

// "/p=" takes its text up to the last separator; the log names the folder taken.
TEST_F(HolderTest, TheLogNamesTheProgramFolderThatSlashPTook) {
    const QString cwd = QDir::currentPath() + QLatin1Char('/');
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("/p=/opt/fm/"), QStringLiteral("/opt/fm/")},
        {QStringLiteral("/p=/opt/fm"), QStringLiteral("/opt/")},
        {QStringLiteral("/p=fm"), cwd},
    };
    const QString logFile = fm + QStringLiteral("logs/log-Mon 08-36.txt");
    for (const auto& [arg, taken] : cases) {
        ResetLogForTests();
        QFile::remove(logFile);
        Holder holder({arg}, ProgramDir());
        EXPECT_TRUE(LogText().contains(("Program folder from /p=: " + taken + "\r\n").toUtf8()))
            << arg.toStdString() << "\n" << LogText().constData();
    }
    ResetLogForTests();
    QFile::remove(logFile);
    Holder plain({}, ProgramDir());
    ASSERT_TRUE(LogText().contains("Programdata="));
    EXPECT_FALSE(LogText().contains("Program folder from /p="));
}

TEST_F(HolderTest, TheUpdateSwitchReplacesAndStartsTheProgramAndEndsTheConstruction) {
    const double before = clock.MonotonicSeconds();
    const QString programFile = QCoreApplication::applicationDirPath() + QStringLiteral("/feltmark");
    Holder holder({QStringLiteral("/p=/opt/fm/"), QStringLiteral("/r"), QStringLiteral("feltmark")}, ProgramDir());
    EXPECT_TRUE(holder.Updating());
    EXPECT_EQ(updater.calls, (QStringList{"replace " + programFile, "start " + programFile}));
    EXPECT_GE(clock.MonotonicSeconds() - before, 1.0);
    EXPECT_TRUE(LogText().contains("renaming"));
    EXPECT_TRUE(LogText().contains("Started " + programFile.toUtf8() + " as process 4242"));
    EXPECT_FALSE(LogText().contains("Dixuinit"));
    EXPECT_FALSE(QFile::exists(fm + QStringLiteral("hive.dat")));
    EXPECT_FALSE(holder.isVisible());
}

TEST_F(HolderTest, TheUpdateSwitchReplacesNothingButTheProgramFile) {
    for (const char* name : {"../x", "feltmark.new", "/bin/sh", "feltmark extra"}) {
        updater.calls.clear();
        Holder holder({QStringLiteral("/r"), QString::fromLatin1(name)}, ProgramDir());
        EXPECT_TRUE(holder.Updating()) << name;
        EXPECT_TRUE(updater.calls.isEmpty()) << name;
        EXPECT_TRUE(LogText().contains("Refused to replace \"" + QByteArray(name) + "\"")) << name;
    }
}

TEST_F(HolderTest, ShownTheFirstFrameMakesTheEngineAndClosingEndsTheLoop) {
    Holder holder({}, ProgramDir());
    Hive().SetValue(QStringLiteral("lang"), QStringLiteral("English.txt"));  // no chooser
    Hive().SetValue(QStringLiteral("Maximised"), QStringLiteral("n"));
    holder.Show();
    EXPECT_TRUE(holder.isVisible());
    EXPECT_FALSE(holder.isMaximized());
    EXPECT_EQ(holder.ResizedAt(), 1.0);  // no engine yet: the next frame
    EXPECT_FALSE(Engine);

    // The timers the window starts with, and the two the load step starts.
    EXPECT_TRUE(holder.SoundTimer->isActive());
    EXPECT_TRUE(holder.SendData->isActive());
    EXPECT_EQ(holder.SendData->interval(), 300);
    EXPECT_TRUE(holder.CQTimer->isActive());
    EXPECT_EQ(holder.CQTimer->interval(), 100);
    EXPECT_TRUE(holder.UDPKeepAlive->isActive());
    EXPECT_EQ(holder.UDPKeepAlive->interval(), 1000);
    EXPECT_EQ(holder.Slewtimer->interval(), 20);
    // The menu bar's items by name and caption.
    ASSERT_TRUE(holder.Item(QStringLiteral("MnuNovice")));
    EXPECT_EQ(holder.Item(QStringLiteral("MnuNovice"))->text(), QStringLiteral("5 - Novice"));
    EXPECT_TRUE(holder.Item(QStringLiteral("MnuLay1"))->isChecked());
    EXPECT_EQ(holder.Item(QStringLiteral("Concede / &Quit Game"))->objectName(), QStringLiteral("mnuConcede"));

    WaitForArea(holder);
    ASSERT_TRUE(MainPass(holder));
    ASSERT_TRUE(Engine);
    ASSERT_TRUE(holder.ViewSet());
    EXPECT_EQ(holder.ViewSet()->Views(), 5);
    EXPECT_EQ(holder.ResizedAt(), 0.0);
    // The rebuild asked for the panel and the same frame drew it.
    EXPECT_FALSE(holder.RefreshPanel());
    EXPECT_TRUE(holder.Slewtimer->isActive());
    EXPECT_TRUE(LogText().contains("Needs rebuilding"));

    // A resize with the engine in place: the rebuild waits until it settles.
    holder.resize(holder.width() - 40, holder.height() - 30);
    holder.DoEvents();
    EXPECT_EQ(holder.ResizedAt(), HighResClock());
    clock.Advance(0.1);
    ASSERT_TRUE(MainPass(holder));
    EXPECT_NE(holder.ResizedAt(), 0.0);
    clock.Advance(0.3);
    ASSERT_TRUE(MainPass(holder));
    EXPECT_EQ(holder.ResizedAt(), 0.0);
    EXPECT_EQ(holder.ViewSet()->Views(), 5);
    EXPECT_EQ(Hive().GetValue(QStringLiteral("layout"), QString()), QStringLiteral("1"));

    // A view's close button hides that view; the chat view its panel too.
    ClsViewSet& set = *holder.ViewSet();
    const struct {
        int32_t type;
        bool chatPanelAfter, helpPanelAfter;
    } closes[] = {{CameraTypeOverhead, true, true}, {CameraTypeChat, false, true}};
    for (const auto& c : closes) {
        holder.chatPanel.ChatFrame->show();
        holder.helpframe->show();
        holder.PbClose->show();
        set.CurrentViewIndex = set.FindView(c.type);
        ASSERT_GT(set.CurrentViewIndex, 0) << c.type;
        holder.PbClose_Click();
        EXPECT_FALSE(set.view(set.CurrentViewIndex).visible) << c.type;
        EXPECT_FALSE(holder.Surf(set.CurrentViewIndex)->isVisible()) << c.type;
        EXPECT_FALSE(holder.PbClose->isVisible()) << c.type;
        EXPECT_EQ(holder.chatPanel.ChatFrame->isVisible(), c.chatPanelAfter) << c.type;
        EXPECT_EQ(holder.helpframe->isVisible(), c.helpPanelAfter) << c.type;
    }

    // Closing asks first while the engine is held; the answer's code ends the program.
    holder.close();
    EXPECT_TRUE(holder.isVisible());
    EXPECT_FALSE(holder.ProgramEnding());
    Exitprogram();
    EXPECT_TRUE(holder.ProgramEnding());
    EXPECT_FALSE(MainPass(holder));
    MainShutdown(holder);
    EXPECT_FALSE(Engine);
    EXPECT_FALSE(holder.isVisible());
    EXPECT_FALSE(holder.SendData->isActive());
    EXPECT_TRUE(holder.State().QuittingProgram);
    EXPECT_TRUE(LogText().contains("Shutdown complete"));
}

// Two main windows one after the other in one process, as the frame bench
// runs its cases: each on a data folder of its own that goes with it. The
// second logs into its own folder and shows no box about the first one's.
TEST_F(HolderTest, TwoWindowsInTurnLogEachIntoItsOwnDataFolder) {
    BoxRecorder boxes;
    for (int run = 1; run <= 2; ++run) {
        QTemporaryDir home;
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
        const QString log = home.path() + QStringLiteral("/feltmark/fm/logs/log-Mon 08-36.txt");
        {
            Holder holder({}, ProgramDir());
            Show(holder);
            ASSERT_TRUE(MainPass(holder)) << run;
            ASSERT_TRUE(Engine) << run;
            EXPECT_EQ(CurrentLogFileName(), log) << run;
        }
        QFile file(log);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << run;
        EXPECT_TRUE(file.readAll().contains("Holder_Init")) << run;
    }
    EXPECT_TRUE(boxes.boxes.isEmpty()) << boxes.boxes.join(QLatin1Char('\n')).toStdString();
}

// A shot struck before the window has ever drawn: with no engine the window's
// frames still run it to rest and the referee judges it.
TEST_F(HolderTest, WithoutAnEngineTheWindowsFramesRunAStruckShotToRestAndJudgeIt) {
    BoxRecorder boxes;
    Holder holder({}, ProgramDir());
    Show(holder);
    GameContext& game = holder.Game();
    game.referee.CurrentGame.GameType = 2;
    Hive().SetValue(QStringLiteral("GameType"), QStringLiteral("2"));
    holder.StartGame(QStringLiteral("snooker7.scn"), QStringLiteral("Ann"), QStringLiteral("Bob"), 1, true);
    holder.SetResizedAt(0.0);  // no rebuild, so no engine is made
    ASSERT_FALSE(Engine);

    // The white driven at a red of the pack.
    const Vec3 white = game.table.Ball(1).Position;
    Vec3 aim = Vec3Sub(game.table.Ball(2).Position, white);
    aim.z = 0;
    aim = Vec3Normalize(aim);
    game.cuePose.RefPoint = Vec3Sub(white, Vec3Scale(aim, game.physics.BallRadius + 0.1f));
    game.cuePose.Spin = {0, 0};
    Setmode(kSwingCue, 0, true);
    updatecue(game.world, false);
    Setmode(kRunningShot, 0, true);
    whack(game.world, game.referee);
    ASSERT_GT(Vec3Length(game.cuePose.CueVelocity), 0);

    int frames = 0;
    for (; frames < 20000 && holder.mode() == kRunningShot; ++frames) holder.redraw(false);
    EXPECT_NE(holder.mode(), kRunningShot) << frames << " frames";
    EXPECT_FALSE(Engine);
    EXPECT_FALSE(BallsMoving(game.table));
    EXPECT_TRUE(game.cuePose.CueStopped);
    // Judged: the white met a ball, and the verdict scored (a pot for Ann, a
    // foul for Bob) or passed the turn.
    RefereeState& ref = game.referee;
    EXPECT_GT(ref.FirstBallHit, 0);
    EXPECT_TRUE(ref.Player(1).Score + ref.Player(2).Score > 0 || ref.CurrentPlayer == 2)
        << "first ball " << ref.FirstBallHit << ", scores " << ref.Player(1).Score << " " << ref.Player(2).Score;
    EXPECT_FALSE(ref.JudgingShot);
}

TEST_F(HolderTest, ClosedBeforeTheFirstFrameTheLoopEnds) {
    Holder holder({}, ProgramDir());
    Hive().SetValue(QStringLiteral("lang"), QStringLiteral("English.txt"));
    holder.Show();
    ASSERT_FALSE(Engine);
    holder.close();
    EXPECT_FALSE(holder.isVisible());
    EXPECT_TRUE(holder.ProgramEnding());
}

}  // namespace
