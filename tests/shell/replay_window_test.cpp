// The replay window "Camera/Record": its texts, what it reads at load, the
// camera choices, slow motion (refused on line and while watching), the
// output size, the Reset of its own frame files, the recording toggle and
// its keys; then on the shown main window: F8 placing it, the view set to
// each size limit, and three frames recorded.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "engine/camera_type.h"
#include "engine/cls_view.h"
#include "foundation/hive.h"
#include "foundation/log.h"
#include "foundation/settings_table.h"
#include "physics/cue_pose.h"
#include "physics/physics_params.h"
#include "platform/gfx/device_records.h"
#include "platform/gfx/gfx_device.h"
#include "rules/rules_recorders.h"
#include "shell/action_replay.h"
#include "shell/holder_keys.h"
#include "shell/replay_window.h"
#include "window_picture_fixture.h"

namespace {

// Tests the replay form in two settings: alone on a fake host that has no view, and inside the
// real main window with a drawn view. The tests fill in the controls and mostly call the click
// handlers directly, then read the outcome from the host, the settings hive, the physics values or
// the folder on disk. Questions and messages go through replaceable functions on the form, so a
// test can answer or collect them without a user. The frame counter belongs to the host, while the
// form shows it, stores it and sets it back to zero.
class FakeReplayHost : public ReplayFormHost {
public:
    // Handed out by reference, so the form changes the test's own counter and the tests read it
    // back from frameNo.
    int32_t& FrameNo() override { return frameNo; }
    bool PausedGame() const override { return paused; }
    void SetPausedGame(bool v) override { paused = v; }
    void NextReplay() override { ++replays; }
    // With no view there is nothing to resize; the test of Set without a current view depends on
    // this.
    ClsView* CurrentView() override { return nullptr; }
    float ScaleWidth() const override { return 1000; }
    float ScaleHeight() const override { return 700; }
    // Starts at a value no load case expects, so the first case, which expects 0, proves that the
    // form wrote it.
    int32_t frameNo = -1;
    bool paused = false;
    int replays = 0;
};

// Each test keeps its form in a local variable, so the form is gone before the host and the lists
// that its functions use.
class ReplayFormTest : public RulesFixture, public ::testing::Test {
protected:
    ReplayFormTest() { ResetDefaultSettings(true); }
    // The form made afresh, its questions and boxes answered by the test.
    std::unique_ptr<ReplayForm> Form() {
        auto form = std::make_unique<ReplayForm>(host);
        // answerYes is read when the question is asked, so a test can change the answer between
        // two clicks on the same form.
        form->AskYesNo = [this](const QString& prompt) {
            questions << prompt;
            return answerYes;
        };
        form->ShowMessage = [this](const QString& text) { messages << text; };
        return form;
    }
    // sendEvent delivers at once and straight to the widget, so neither focus nor a shown window
    // is needed and the effect can be checked on return.
    void Key(QWidget& w, int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&w, &press);
    }
    FakeReplayHost host;
    QStringList questions;
    QStringList messages;
    bool answerYes = false;
};

TEST_F(ReplayFormTest, CaptionsEntriesAndTooltipsAsTheyAre) {
    auto form = Form();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Camera/Record"));
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    struct Case {
        QWidget* control;
        QString text;
        const char* tip;
    } cases[] = {
        {form->ChkSlowMo, QStringLiteral("Slow Motion"), ""},
        {form->LblChase, QStringLiteral("Chase"), ""},
        {form->CmbChase, {}, "What should the camera physcically move with"},
        {form->LblTrack, QStringLiteral("Track"), ""},
        {form->CmbTrack, {}, "What should the camera pan towards, before and after the first collision"},
        {form->ChkRecord, QStringLiteral("REC"), "Tick to record action replay frames into the specified folder"},
        {form->Command1, QStringLiteral("Reset"), "Wipe the output folder, reset frame counter."},
        {form->TxtVw, {}, "Horizontal Size of video output (eg 1280)"},
        {form->TxtVh, {}, "Vertical size of video output (eg 720)"},
        {form->BtnSet, QStringLiteral("Set"), "Sets the viewport to this size for replay/output"},
        {form->TxtOutPath, {}, "Enter a path to output the numbered frames (.bmp files) to."},
        {form->Label1, QStringLiteral("Press F12 to toggle recording"), ""},
        {form->LblFrameCount, {}, "Number of frames recorded"},
    };
    // The tooltip is checked for every control, the text only where the kind of control has one:
    // check boxes and push buttons count as QAbstractButton, while combo boxes and line edits
    // match neither cast.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control->objectName().toStdString());
        EXPECT_EQ(c.control->toolTip(), QString::fromLatin1(c.tip));
        if (auto* b = qobject_cast<QAbstractButton*>(c.control)) {
            EXPECT_EQ(b->text(), c.text);
        }
        // The frame count label has no expected text in the table, because it shows the counter;
        // an empty entry skips the comparison.
        if (auto* l = qobject_cast<QLabel*>(c.control); l && !c.text.isEmpty()) {
            EXPECT_EQ(l->text(), c.text);
        }
    }
    // The order of the entries matters as well as their wording, since the list index is what
    // becomes the camera choice.
    auto entries = [](QComboBox* box) {
        QStringList e;
        for (int i = 0; i < box->count(); ++i) e << box->itemText(i);
        return e.join(QLatin1Char('/'));
    };
    EXPECT_EQ(entries(form->CmbChase), QStringLiteral("Nothing/Cueball/ObjectBall/Cueball,Objectball"));
    EXPECT_EQ(entries(form->CmbTrack),
              QStringLiteral("Nothing/CueBall/ObjectBall/Cueball,ObjectBall/Movement Centre"));
}

TEST_F(ReplayFormTest, TheLoadReadsTheSettingsAndTheFrameCounter) {
    struct Case {
        const char* frameno;  // nullptr: never stored
        int32_t frameNo;
        const char* label;
    } cases[] = {{nullptr, 0, " 0"}, {"12", 12, " 12"}, {" 7", 7, " 7"}, {"-3", 0, " 0"}, {"9e99", 0, " 0"}};
    // The cases share one hive and nothing removes the value again, so the case with no stored
    // number must come first. A leading space is accepted (" 7" gives 7), while a negative or far
    // too large number gives 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameno ? c.frameno : "none");
        if (c.frameno) Hive().SetValue(QStringLiteral("Frameno"), QString::fromLatin1(c.frameno));
        auto form = Form();
        EXPECT_EQ(host.frameNo, c.frameNo);
        EXPECT_EQ(form->LblFrameCount->text(), QString::fromLatin1(c.label));
        // None of these has been stored yet, so the form shows its defaults.
        EXPECT_EQ(form->TxtVw->text(), QStringLiteral("600"));
        EXPECT_EQ(form->TxtVh->text(), QStringLiteral("500"));
        EXPECT_EQ(form->TxtOutPath->text(), QStringLiteral("c:\\bmp"));
        EXPECT_EQ(form->CmbChase->currentText(), QStringLiteral("Nothing"));
        EXPECT_EQ(form->CmbTrack->currentText(), QStringLiteral("Nothing"));
    }
    Hive().SetValue(QStringLiteral("vw"), QStringLiteral("800"));
    Hive().SetValue(QStringLiteral("Voutpath"), QStringLiteral("d:\\film"));
    auto form = Form();
    EXPECT_EQ(form->TxtVw->text(), QStringLiteral("800"));
    // The drive prefix of "d:\film" becomes the home folder and the backslash a slash.
    EXPECT_EQ(form->FrameFolder(), QDir::homePath() + QStringLiteral("/film"));
}

TEST_F(ReplayFormTest, TheCameraChoicesAreTheListIndexes) {
    auto form = Form();
    // The index is set first because the handler takes its choice from the list: 3 is
    // "Cueball,Objectball" for the chase and 4 is "Movement Centre" for the track.
    form->CmbChase->setCurrentIndex(3);
    form->CmbChase_Click();
    form->CmbTrack->setCurrentIndex(4);
    form->CmbTrack_Click();
    EXPECT_EQ(Replay().ReplayChase, 3);
    EXPECT_EQ(Replay().ReplayTrack, 4);
}

TEST_F(ReplayFormTest, SlowMotionScalesTheMovingBallsAndTheTickAndBack) {
    ctx.table.NumBalls = 3;
    for (int i = 1; i <= 3; ++i) {
        ctx.table.Ball(i).Velocity = {0.013f * i, -0.007f, 0.0003f};
        ctx.table.Ball(i).Spin = {0.1f, 0.2f * i, -0.3f};
    }
    ctx.cuePose.CueVelocity = {0.05f, 0.01f, 0};
    // A copy, not a reference, because the form scales the balls in place.
    const BallRecord before = ctx.table.Ball(2);
    const float g = Settings()[kGravitySetting].value;
    auto form = Form();

    // setChecked does not emit clicked, so the handler is called by hand after the box has its new
    // state.
    form->ChkSlowMo->setChecked(true);
    form->ChkSlowMo_Click();
    // Ten times as many ticks each move a ball a tenth as far, so the speed over a second stays
    // the same. Ball 2 goes from 0.026 to 0.0026 in x.
    EXPECT_EQ(ctx.physics.CyclesPerSecond, 400);
    EXPECT_FLOAT_EQ(ctx.table.Ball(2).Velocity.x, before.Velocity.x * 0.1f);
    EXPECT_FLOAT_EQ(ctx.table.Ball(2).Spin.y, before.Spin.y * 0.1f);
    EXPECT_FLOAT_EQ(ctx.cuePose.CueVelocity.x, 0.005f);
    // The gravity step falls with the square of the tick rate: from g / 3200 at 40 ticks to g /
    // 320000 at 400, a hundredth. The largest distance per tick, Maxd, falls only to a tenth.
    EXPECT_FLOAT_EQ(ctx.physics.gstep, g / (2 * 400.0f * 400.0f));
    EXPECT_FLOAT_EQ(ctx.physics.Maxd, ctx.physics.Maxv / 400);

    form->ChkSlowMo->setChecked(false);
    form->ChkSlowMo_Click();
    EXPECT_EQ(ctx.physics.CyclesPerSecond, 40);
    // Compared as nearly equal floats, since scaling down and up again may change the last bits.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_FLOAT_EQ(ctx.table.Ball(i).Velocity.x, 0.013f * i);
        EXPECT_FLOAT_EQ(ctx.table.Ball(i).Spin.z, -0.3f);
    }
    EXPECT_FLOAT_EQ(ctx.physics.gstep, g / (2 * 40.0f * 40.0f));
    EXPECT_FLOAT_EQ(ctx.physics.Maxd, ctx.physics.Maxv / 40);
}

TEST_F(ReplayFormTest, SlowMotionIsRefusedOnLineAndWhileWatching) {
    ctx.table.NumBalls = 1;
    ctx.table.Ball(1).Velocity = {0.02f, 0, 0};
    // Each pass sets one reason and clears the other, so either alone must be enough to refuse.
    for (const bool online : {true, false}) {
        SCOPED_TRACE(online ? "on line" : "watching");
        ctx.referee.CurrentGame.OpponentIndex = online ? 4 : 0;
        link.spectating = !online;
        auto form = Form();
        form->ChkSlowMo->setChecked(true);
        form->ChkSlowMo_Click();
        // The refusal also takes the tick out again, so the box does not show a mode that is off.
        EXPECT_FALSE(form->ChkSlowMo->isChecked());
        EXPECT_EQ(ctx.physics.CyclesPerSecond, 40);
        // An exact comparison: the velocity must not be touched at all, not even scaled and scaled
        // back.
        EXPECT_EQ(ctx.table.Ball(1).Velocity.x, 0.02f);
    }
}

TEST_F(ReplayFormTest, SetWithoutACurrentViewOnlyStoresTheThreeTexts) {
    auto form = Form();
    // 99 is below the smallest width allowed for a view, yet no message comes here, because
    // without a view the size is only stored.
    form->TxtVw->setText(QStringLiteral("99"));
    form->TxtVh->setText(QStringLiteral("720"));
    form->TxtOutPath->setText(QStringLiteral("/tmp/film"));
    form->BtnSet_Click();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(Hive().GetValue(QStringLiteral("vw"), QString()), QStringLiteral("99"));
    EXPECT_EQ(Hive().GetValue(QStringLiteral("vh"), QString()), QStringLiteral("720"));
    EXPECT_EQ(Hive().GetValue(QStringLiteral("Voutpath"), QString()), QStringLiteral("/tmp/film"));
}

TEST_F(ReplayFormTest, ResetDeletesOnlyItsOwnFramesAndAsksForAMissingFolder) {
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/film");
    auto form = Form();
    form->TxtOutPath->setText(folder);

    host.frameNo = 41;
    // Declining the folder still resets the counter and its label; only the creation is skipped.
    answerYes = false;
    form->Command1_Click();
    EXPECT_EQ(host.frameNo, 0);
    EXPECT_EQ(form->LblFrameCount->text(), QStringLiteral("0000"));
    EXPECT_EQ(questions, QStringList{QStringLiteral("The path ") + folder +
                                     QStringLiteral(" does not exist - would you like to create it")});
    EXPECT_FALSE(QDir(folder).exists());

    answerYes = true;
    form->Command1_Click();
    ASSERT_TRUE(QDir(folder).exists());
    // The first three must go: "frame", five or six digits and ".bmp", in capitals or not. The
    // others stay: too few digits, another name, and a further ending after ".bmp".
    const QStringList names = {QStringLiteral("frame00001.bmp"), QStringLiteral("frame123456.bmp"),
                               QStringLiteral("FRAME00002.BMP"), QStringLiteral("frame1.bmp"),
                               QStringLiteral("photo.bmp"),      QStringLiteral("frame00003.bmp.txt")};
    for (const QString& name : names) {
        QFile f(folder + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Cleared so that the next check proves that an existing folder raises no question.
    questions.clear();
    form->Command1_Click();
    EXPECT_TRUE(questions.isEmpty());
    QStringList left = QDir(folder).entryList(QDir::Files);
    left.sort();
    EXPECT_EQ(left, (QStringList{QStringLiteral("frame00003.bmp.txt"), QStringLiteral("frame1.bmp"),
                                 QStringLiteral("photo.bmp")}));
}

TEST_F(ReplayFormTest, AFolderThatCannotBeMadeIsReportedWithTheAdvice) {
    QTemporaryDir dir;
    // A plain file stands where the parent folder would have to be, so creating "film" below it
    // fails whatever rights the user has.
    QFile file(dir.path() + QStringLiteral("/taken"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    auto form = Form();
    form->TxtOutPath->setText(file.fileName() + QStringLiteral("/film"));
    answerYes = true;
    form->Command1_Click();
    EXPECT_TRUE(ErrorFormText().contains(
        QStringLiteral("Path/File access errorMake sure the windows user account has adaquate permissions to "
                       "create the folder and delete files, and the none of the .BMP filesa re open in external "
                       "applications (like VirtualDub!).")));
    // An ASSERT, because the window is used through this pointer in the next lines.
    ASSERT_TRUE(ErrorFormWindow());
    EXPECT_TRUE(ErrorFormWindow()->isVisible());
    // The error window is not part of this test's form, so it is hidden here and does not stay
    // open for later tests.
    ErrorFormWindow()->hide();
    // The counter is reset even though the folder could not be made.
    EXPECT_EQ(form->LblFrameCount->text(), QStringLiteral("0000"));
}

TEST_F(ReplayFormTest, F12TogglesRecordingAndStoresTheCounterPPausesRReplays) {
    auto form = Form();
    // The counter is changed before each toggle, which shows that it is stored both when recording
    // starts (17) and when it stops (20).
    host.frameNo = 17;
    Key(*form, Qt::Key_F12);
    EXPECT_TRUE(form->Recording());
    EXPECT_EQ(Hive().GetValue(QStringLiteral("Frameno"), QString()), QStringLiteral("17"));
    host.frameNo = 20;
    form->ToggleRecord();
    EXPECT_FALSE(form->Recording());
    EXPECT_EQ(Hive().GetValue(QStringLiteral("Frameno"), QString()), QStringLiteral("20"));
    // P is pressed twice because it toggles the pause; a key that only set it would pass the first
    // check and fail the second.
    Key(*form, Qt::Key_P);
    EXPECT_TRUE(host.paused);
    Key(*form, Qt::Key_P);
    EXPECT_FALSE(host.paused);
    Key(*form, Qt::Key_R);
    EXPECT_EQ(host.replays, 1);
}

TEST(OutputFolderTest, ADrivePrefixStandsForTheHomeFolder) {
    const QString home = QDir::homePath();
    struct Case {
        const char* typed;
        QString folder;
    } cases[] = {
        {"c:\\bmp", home + QStringLiteral("/bmp")},
        {"C:/films/shot", home + QStringLiteral("/films/shot")},
        {"d:", home + QStringLiteral("/")},
        {"/tmp/out\\frames", QStringLiteral("/tmp/out/frames")},
        {"frames", QStringLiteral("frames")},
    };
    // The drive letter counts in either case and is dropped, so a bare "d:" leaves the home folder
    // with a slash. A path without a drive keeps its place, absolute or relative, and only its
    // backslashes are turned.
    for (const Case& c : cases) EXPECT_EQ(OutputFolder(QString::fromLatin1(c.typed)), c.folder) << c.typed;
}

// ----------------------------------------------------------- on the window

// The window shown with the Cue Cam the current view, as when the pointer
// is over it.
class ReplayWindowTest : public WindowPictureTest {
protected:
    // The holder must be started before its view set is used. A failed ASSERT here returns to the
    // test, which then goes on without a valid current view.
    void StartOnCueCam(Holder& holder) {
        Start(holder, kFullSnooker);
        ClsViewSet& set = *holder.ViewSet();
        set.CurrentViewIndex = set.FindView(CameraTypeCue);
        ASSERT_GT(set.CurrentViewIndex, 0);
    }
};

TEST_F(ReplayWindowTest, F8ShowsItBelowTheCurrentViewsCornerAndF12RecordsNumberedFrames) {
    Holder holder({}, ProgramDir());
    StartOnCueCam(holder);
    HolderKeys keys(holder);
    keys.ShowReplayWindow();
    ReplayForm* form = holder.replayForm();
    ASSERT_TRUE(form);
    holder.DoEvents();
    EXPECT_TRUE(form->isVisible());
    const RECT r = holder.ViewSet()->Currentview()->FormRect();
    // The offset is added to the main window's frame corner. With the frame at (100, 50) and the
    // view at left 10, top 20, the form stands at (110, 130).
    EXPECT_EQ(form->pos(), holder.frameGeometry().topLeft() + QPoint(r.Left, r.Top + 60));
    Save(form->grab().toImage(), "replay_window.png");
    keys.ShowReplayWindow();
    EXPECT_EQ(holder.replayForm(), form);  // made once, kept

    // Reset makes the folder, F12 records each drawn frame until F12 again.
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/film");
    ReplayForm& replay = *form;
    // Says yes to creating the folder, which does not exist yet, so Reset can make it without a
    // user.
    replay.AskYesNo = [](const QString&) { return true; };
    replay.TxtOutPath->setText(folder);
    replay.Command1_Click();
    ASSERT_TRUE(QDir(folder).exists());

    // Three redraws fall between the two toggles and one after them; the last must add no file.
    keys.ToggleRecord();
    for (int i = 0; i < 3; ++i) holder.redraw(true);
    keys.ToggleRecord();
    holder.redraw(true);

    QStringList frames = QDir(folder).entryList(QDir::Files);
    frames.sort();
    // Reset put the counter at 0, so the files are numbered 0 to 2 and the counter ends at 3, the
    // number the next frame would get.
    EXPECT_EQ(frames, (QStringList{QStringLiteral("frame00000.bmp"), QStringLiteral("frame00001.bmp"),
                                   QStringLiteral("frame00002.bmp")}));
    EXPECT_EQ(replay.LblFrameCount->text(), QStringLiteral("00003"));
    EXPECT_EQ(Hive().GetValue(QStringLiteral("Frameno"), QString()), QStringLiteral("3"));
    const RECT view = holder.ViewSet()->Currentview()->FormRect();
    const QImage frame(folder + QStringLiteral("/frame00002.bmp"));
    // An image that could not be loaded has size 0 by 0, so this also catches a damaged or missing
    // file.
    EXPECT_EQ(frame.size(), QSize(view.Right - view.Left, view.Bottom - view.Top));
}

TEST_F(ReplayWindowTest, SetGivesTheCurrentViewEachSizeWithinTheLimits) {
    Holder holder({}, ProgramDir());
    StartOnCueCam(holder);
    ReplayForm& form = holder.LoadReplayForm();
    QStringList messages;
    form.ShowMessage = [&](const QString& text) { messages << text; };
    ClsView* view = holder.ViewSet()->Currentview();
    ASSERT_TRUE(view);
    // Reads the back buffer anew on each call, so it gives the size really in use and not the
    // numbers typed into the form.
    auto chain = [&] {
        const SurfaceDesc d = view->BackBuffer()->GetDesc();
        return QSize(d.Width, d.Height);
    };
    // The smallest and the largest size are taken, then one between them. Each refused case misses
    // a single limit by one while its other value is allowed, so a failure points to that limit.
    struct Case {
        int w, h;
        bool taken;
    } cases[] = {{100, 50, true},   {2048, 1280, true}, {640, 360, true}, {99, 50, false},
                 {2049, 50, false}, {100, 49, false},   {100, 1281, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(c.w).arg(c.h).toStdString());
        messages.clear();
        // For the refused cases this is still 640 x 360, the last size taken, and it must stay so.
        const QSize before = chain();
        form.TxtVw->setText(QString::number(c.w));
        form.TxtVh->setText(QString::number(c.h));
        form.BtnSet_Click();
        if (c.taken) {
            EXPECT_TRUE(messages.isEmpty());
            EXPECT_EQ(chain(), QSize(c.w, c.h));
        } else {
            EXPECT_EQ(messages, QStringList{QStringLiteral("Invalid output size, width must be >=100 and <=2048, "
                                                           "height >=50 and <=1280")});
            EXPECT_EQ(chain(), before);
        }
        // The texts are stored even when the size is refused: after the 99 x 50 case the hive
        // holds "99" as the width.
        EXPECT_EQ(Hive().GetValue(QStringLiteral("vw"), QString()), QString::number(c.w));
        EXPECT_EQ(Hive().GetValue(QStringLiteral("vh"), QString()), QString::number(c.h));
    }
}

}  // namespace
