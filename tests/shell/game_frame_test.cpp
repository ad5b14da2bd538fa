// One frame of the game on the recording engine, in a game started by the
// referee's shot driver: the rebuild and its settle time, the minimised window, the
// percentage picture, the end-of-shot fouls before the views and the hand-over
// after the present, frame capture, failures with their line, and a running
// shot that goes on while drawing is paused.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>
#include <functional>

#include "engine/cls_d3d_engine.h"
#include "engine/engine_fixture.h"
#include "foundation/clock.h"
#include "foundation/log.h"
#include "foundation/profiler.h"
#include "online/link/shot_under_way.h"
#include "platform/system/program_error.h"
#include "rules/loop_state.h"
#include "shell/game_frame.h"
#include "rules/shot_driver.h"
#include "support/recording_window.h"
#include "physics/physics_world.h"

// Lists of texts in test messages.
inline void PrintTo(const QStringList& list, std::ostream* os) { *os << list.join(QStringLiteral(" | ")).toStdString(); }

namespace {

using engine_test::RecordingDirect3D;

// What the frame asked of the main window, in order, in one list.
class FrameWindow : public RedrawWindow {
public:
    // Only a reference is kept, so the list must outlive the window; the fixture declares its
    // lists before the recorders that write to them.
    explicit FrameWindow(QStringList& events) : events_(events) {}

    bool Minimised() const override { return minimised; }
    void HidePanels() override { events_ << QStringLiteral("HidePanels"); }
    void MoveViewWindowsAway() override { events_ << QStringLiteral("MoveViewWindowsAway"); }
    // Stands for an engine that cannot be created. A rebuild with no engine present ends here, and
    // the failure test looks for this text in the error report.
    ClsViewSet& MakeEngine() override { throw ProgramError(QStringLiteral("Automation error"), 440); }
    ClsViewSet* ViewSet() override { return nullptr; }
    void LoadLayout(bool useTableCameras) override {
        events_ << QStringLiteral("LoadLayout %1").arg(useTableCameras ? 1 : 0);
    }
    void ReapplyMode() override { events_ << QStringLiteral("ReapplyMode"); }
    void MakeResources() override { events_ << QStringLiteral("MakeResources"); }
    void PlaceViewWindows() override { events_ << QStringLiteral("PlaceViewWindows"); }
    void AfterRebuild() override { events_ << QStringLiteral("AfterRebuild"); }
    void DrawViews() override {
        // The foul flag is read at the moment of drawing, so the entry proves whether the referee
        // had judged the shot before the views were drawn.
        events_ << QStringLiteral("DrawViews fouled %1").arg(Referee().ShotFouled ? 1 : 0);
        // Lets a test step in during the drawing, for example to pause redrawing as a failed view
        // would.
        if (onDrawViews) onDrawViews();
    }
    bool SaveCurrentView(const QString& file) override {
        // Noted before the result is returned, so a refused save still leaves an entry; no entry
        // means that the frame did not ask at all.
        events_ << QStringLiteral("SaveCurrentView ") + file;
        return viewCurrent;
    }
    FrameState& Frame() override { return frame; }
    void RefreshBallPictures(int16_t) override {}
    void RefreshObjectPictures(int16_t) override {}
    bool ShowAngleChecked() const override { return showAngle; }
    void MakePercTex(const QString& t) override { events_ << QStringLiteral("MakePercTex ") + t; }
    bool RecordingFrames() const override { return recording; }
    QString FrameOutPath() const override { return QStringLiteral("C:\\out"); }
    void ShowFrameCount(const QString& text) override { events_ << QStringLiteral("FrameCount ") + text; }
    void ReProjectTexture() override { events_ << QStringLiteral("ReProjectTexture"); }

    bool minimised = false;
    bool showAngle = false, recording = false, viewCurrent = true;
    FrameState frame;
    std::function<void()> onDrawViews;

private:
    QStringList& events_;
};

// The window services, their event pumps noted in the same list.
class FrameServices : public RecordingWindow {
public:
    explicit FrameServices(QStringList& events) : events_(events) {}
    void DoEvents() override {
        RecordingWindow::DoEvents();
        events_ << QStringLiteral("DoEvents");
    }

private:
    QStringList& events_;
};

// One visible cue camera view, whose present is noted with the number of
// mode changes the referee has asked for by then.
class FrameViews : public EngineViews {
public:
    FrameViews(QStringList& events, RecordingRulesWindow& ui) : events_(events), ui_(ui) {}
    int16_t Views() const override { return 1; }
    int32_t CameraType(int16_t) const override { return 3; }
    bool Visible(int16_t) const override { return true; }
    // "Present modes 0" means that the turn had not yet been handed over when the picture was
    // presented.
    void PresentView(int16_t) override { events_ << QStringLiteral("Present modes %1").arg(ui_.modes.size()); }

private:
    QStringList& events_;
    RecordingRulesWindow& ui_;
};

// Joins the shot driver's game to an engine on a recording Direct3D root. The engine's parts and
// the main window write to separate lists, so that whole sequences in `calls` can be compared
// without device noise.
class RedrawTest : public ::testing::Test, protected ShotDriver {
protected:
    RedrawTest() {
        // The host and the switches are in place before the engine is created, and the destructor
        // removes them only after the engine is gone.
        InstallEngineHost(&host);
        InstallDeviceSwitches(&switches);
        Engine = std::make_unique<ClsD3dEngine>(root);
        Engine->SetViews(&views);
        Engine->SetFonts(&fonts);
        Engine->SetTexturePool(&pool);
        EXPECT_TRUE(Engine->InitialiseDevice(false, 640, 480, nullptr, root->mode));
        // The profiler's counts outlast a single test; without the reset, Cycles() would include
        // the frames of earlier ones.
        ResetProfilerForTests();
        SetWindowServices(&services);
    }
    ~RedrawTest() override {
        // `services` is a member and dies with the fixture, so the driver's own window is put back
        // before that.
        SetWindowServices(&window);
        Engine.reset();
        InstallDeviceSwitches(nullptr);
        InstallEngineHost(nullptr);
    }

    // The tests read the calls of the Cycle profile as the number of times a frame ticked the
    // simulation.
    int Cycles() const { return ProfileRecord(ProfileId::Cycle).calls; }
    // Counts entries equal to the whole text, so "LoadLayout 0" does not match "LoadLayout 1".
    int Count(const QString& call) const { return static_cast<int>(calls.count(call)); }
    // A Full Snooker game whose shot has been struck (mode 22).
    void ShotUnderWay(int32_t gameType = 2) {
        NewGame(gameType);
        Strike();
        // Starting the game and striking leave entries of their own. Once they are cleared, the
        // first entry in ui.modes means that the shot under test has been handed over.
        ui.modes.clear();
        calls.clear();
    }
    // The struck white rolls on slowly.
    void WhiteStillRolling() {
        // CueStopped is left alone here; both tests that use this helper set it themselves.
        BallRecord& white = ctx.table.Ball(1);
        white.Velocity = {0.002f, 0, 0};
        white.AtRest = false;
        ctx.simulation.CueHasStruck = true;
    }
    // The balls and the cue have come to rest.
    void ComeToRest() {
        StopAllBalls(Live());
        ctx.cuePose.CueStopped = true;
    }

    QStringList events;  // the engine's parts
    QStringList calls;   // the main window's and the presents
    engine_test::RecordingHost host{events};
    FrameViews views{calls, ui};
    engine_test::RecordingFonts fonts{events};
    engine_test::RecordingPool pool{events};
    DeviceSwitches switches;
    std::shared_ptr<RecordingDirect3D> root = std::make_shared<RecordingDirect3D>();
    FrameWindow frameWindow{calls};
    FrameServices services{calls};
};

// The values 1 and 0.15 are markers and are due whatever the clock says, as 1 is at 0.5. A real
// time such as 100 has to settle first: 100.3 still waits and 100.31 is due. Zero means that no
// rebuild is asked for.
TEST(RebuildDueTest, MarkersAtOnceAResizeOnceSettled) {
    struct Case {
        double resizedAt, now;
        bool due;
    } cases[] = {
        {0, 5000, false}, {1, 0.5, true},       {0.15, 0.2, true},       {100, 100.3, false},
        {100, 100.31, true}, {100, 99.0, false},  // a clock behind the request waits
    };
    for (const Case& c : cases) EXPECT_EQ(RebuildDue(c.resizedAt, c.now), c.due) << c.resizedAt << " " << c.now;
}

TEST_F(RedrawTest, TwoResizesApartRebuildOnceTheSecondHasSettled) {
    NewGame(2);
    const double t = HighResClock();
    Loop().ResizedAt = t;
    clock.Advance(0.2);
    redraw(frameWindow, true);
    Loop().ResizedAt = HighResClock();  // the second resize
    // By now 0.4 s have passed since the first resize but only 0.2 s since the second, so a
    // rebuild here would mean that the wait had not started afresh.
    clock.Advance(0.2);
    redraw(frameWindow, true);
    EXPECT_EQ(Count(QStringLiteral("LoadLayout 0")), 0);
    // Brings the second resize to 0.31 s, just past the settle time.
    clock.Advance(0.11);
    redraw(frameWindow, true);
    // The extra frame shows that the rebuild used up its request; the count below must stay at
    // one.
    redraw(frameWindow, true);
    EXPECT_EQ(Count(QStringLiteral("LoadLayout 0")), 1);
    EXPECT_EQ(Loop().ResizedAt, 0.0);
    EXPECT_EQ(frameWindow.frame.LastShownPower, -1);
    EXPECT_FALSE(Loop().RedrawPaused);
}

TEST_F(RedrawTest, TheMarkersRebuildAtOnceAndOnlyZeroPointOneFiveUsesTheTableCameras) {
    NewGame(2);
    for (double marker : {0.15, 1.0}) {
        calls.clear();
        Loop().ResizedAt = marker;
        redraw(frameWindow, true);
        const QStringList expected{QStringLiteral("HidePanels"),
                                   QStringLiteral("MoveViewWindowsAway"),
                                   QStringLiteral("DoEvents"),
                                   QStringLiteral("LoadLayout %1").arg(marker == 0.15 ? 1 : 0),
                                   QStringLiteral("ReapplyMode"),
                                   QStringLiteral("MakeResources"),
                                   QStringLiteral("PlaceViewWindows"),
                                   QStringLiteral("AfterRebuild")};
        // Only the opening entries are compared, as the same frame goes on to draw and present
        // after the rebuild.
        EXPECT_EQ(calls.mid(0, expected.size()), expected) << marker;
    }
}

TEST_F(RedrawTest, AMinimisedWindowNeitherRebuildsNorDrawsButPresentsAndTicks) {
    ShotUnderWay();
    ctx.table.Ball(1).Velocity = {0.001f, 0, 0};
    ctx.table.Ball(1).AtRest = false;
    Loop().ResizedAt = 1;
    frameWindow.minimised = true;
    // Drops what creating the device had logged, so the counts below belong to this one frame.
    root->log->calls.clear();
    redraw(frameWindow, false);
    // The request stays pending, so it is still there for a later frame to take up.
    EXPECT_EQ(Loop().ResizedAt, 1.0);
    // The whole list is compared, which rules out a rebuild and a DrawViews as well as confirming
    // the present.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("Present modes 0")}));
    EXPECT_EQ(root->log->Count(QStringLiteral("BeginScene")), 1);
    EXPECT_EQ(root->log->Count(QStringLiteral("EndScene")), 1);
    EXPECT_EQ(root->log->Count(QStringLiteral("Present")), 1);
    EXPECT_EQ(Cycles(), 1);
}

TEST_F(RedrawTest, WithoutAnEngineTheShotStillRunsToRestAndIsHandedOverWithNothingDrawn) {
    ShotUnderWay();
    WhiteStillRolling();
    ctx.cuePose.CueStopped = true;
    Engine.reset();
    redraw(frameWindow, false);
    EXPECT_EQ(Cycles(), 1);  // the frame ticked the shot
    // The bound turns a shot that never ends into a failed assertion instead of a hang.
    for (int i = 0; i < 4000 && ui.modes.isEmpty(); ++i) redraw(frameWindow, false);
    ASSERT_FALSE(ui.modes.isEmpty());  // the shot ended and the turn went on
    EXPECT_FALSE(BallsMoving(Table()));
    EXPECT_NE(Mode(), 22);
    EXPECT_TRUE(calls.filter(QRegularExpression(QStringLiteral("DrawViews|Present"))).isEmpty());
}

TEST_F(RedrawTest, ThePercentagePictureShowsPowerAndPoolAngleOnlyWhenTheyChange) {
    // The butt's height is the tangent of the cue's angle, as it lies 1 away from the tip:
    // 0.2125566 gives 12 degrees and 0.0087268677 gives 0.5. The second and third rows still
    // expect the angle to be stored as 12, though only pool with the angle ticked shows it.
    struct Case {
        int32_t gameType;
        bool showAngle;
        Vec3 tip, butt;
        int16_t power;
        QStringList made;
        int16_t angle;
    } cases[] = {
        {4, true, {0, 0, 0}, {-1, 0, 0.2125566f}, 57, {QStringLiteral("MakePercTex 57%\r\n12°")}, 12},
        {2, true, {0, 0, 0}, {-1, 0, 0.2125566f}, 57, {QStringLiteral("MakePercTex 57%")}, 12},
        {4, false, {0, 0, 0}, {-1, 0, 0.2125566f}, 57, {QStringLiteral("MakePercTex 57%")}, 12},
        // A vertical cue keeps the angle; the power alone does not change.
        {4, true, {0, 0, 0}, {0, 0, 1}, 57, {}, 0},
        // 0.5 degrees rounds to the even 0.
        {4, true, {0, 0, 0}, {-1, 0, 0.0087268677f}, 3, {QStringLiteral("MakePercTex 3%\r\n0°")}, 0},
    };
    for (const Case& c : cases) {
        ctx.referee.CurrentGame.GameType = c.gameType;
        ctx.modes.mode = 2;
        frameWindow.showAngle = c.showAngle;
        // Each row starts from a frame that has already shown 57% at 0 degrees. The first three
        // rows are rendered anew because the angle becomes 12, the last because the power drops to
        // 3.
        frameWindow.frame = FrameState{57, 0, 0, 0};
        ctx.cuePose.Tip = c.tip;
        ctx.cuePose.Butt = c.butt;
        ctx.shotRecord.PowerPercent = c.power;
        calls.clear();
        redraw(frameWindow, true);
        redraw(frameWindow, true);  // nothing changed: not rendered again
        EXPECT_EQ(calls.filter(QStringLiteral("MakePercTex")), c.made) << c.gameType << " " << c.butt.z;
        EXPECT_EQ(frameWindow.frame.CueAngle, c.angle) << c.butt.z;
    }
}

TEST_F(RedrawTest, ASnookerShotHittingNothingIsFouledBeforeTheViewsAndHandedOverAfterThePresent) {
    ShotUnderWay();
    ComeToRest();
    redraw(frameWindow, false);
    // One frame gives the whole order: the foul is known when the views are drawn, and the mode
    // changes only after the present.
    EXPECT_EQ(calls.filter(QRegularExpression(QStringLiteral("DrawViews|Present"))),
              (QStringList{QStringLiteral("DrawViews fouled 1"), QStringLiteral("Present modes 0")}));
    ASSERT_FALSE(ui.modes.isEmpty());  // AfterShot gave the turn on
    EXPECT_NE(Mode(), 22);
    EXPECT_FALSE(ctx.cuePose.CueVisible);
    EXPECT_EQ(ctx.cuePose.CueFade, 1.0f);
    EXPECT_EQ(Cycles(), 1);  // one more tick on the resting balls
    const QStringList handedOver = ui.modes;
    // The shot is already over, so another frame must not hand the turn on a second time.
    redraw(frameWindow, false);
    EXPECT_EQ(ui.modes, handedOver);
}

TEST_F(RedrawTest, PoolChecksItsCushionRulesOncePerShot) {
    ShotUnderWay(4);
    ctx.referee.Breakshot = true;
    Hit(2);
    ComeToRest();
    redraw(frameWindow, false);
    // The balls are still at rest, so a check made in every frame would bring up the box again.
    redraw(frameWindow, false);
    int breaks = 0;
    // Picked by title, since other boxes may come up as the shot ends.
    for (const auto& b : services.boxes) breaks += b.title == QStringLiteral("Illegal Pool Break");
    EXPECT_EQ(breaks, 1);
}

TEST_F(RedrawTest, RecordedFramesAreNumberedAndNothingIsSavedWithoutACurrentView) {
    NewGame(2);
    frameWindow.recording = true;
    // The file takes the number as it stands, padded to five digits, and the count shown is the
    // one after it: 41 is saved as frame00041.bmp and 00042 is displayed.
    frameWindow.frame.FrameNo = 41;
    redraw(frameWindow, true);
    EXPECT_EQ(calls.filter(QRegularExpression(QStringLiteral("SaveCurrentView|FrameCount"))),
              (QStringList{QStringLiteral("SaveCurrentView C:\\out\\frame00041.bmp"),
                           QStringLiteral("FrameCount 00042")}));
    calls.clear();
    frameWindow.viewCurrent = false;
    redraw(frameWindow, true);
    // The number moves on only after a successful save, so a refused one leaves no gap in the
    // sequence.
    EXPECT_EQ(frameWindow.frame.FrameNo, 42);
    EXPECT_TRUE(calls.filter(QStringLiteral("FrameCount")).isEmpty());
    EXPECT_EQ(calls.filter(QStringLiteral("Present")).size(), 1);  // still presented
    calls.clear();
    // The view is still not current here, but a mere attempt would have been noted; the empty list
    // shows that a paused game does not try to save.
    ctx.loop.PausedGame = true;
    redraw(frameWindow, true);
    EXPECT_TRUE(calls.filter(QStringLiteral("SaveCurrentView")).isEmpty());
}

TEST_F(RedrawTest, TheEndOfAnActionReplayPausesTellsAndLeavesForMode118) {
    ShotUnderWay();
    ctx.loop.ActionReplay = true;
    ComeToRest();
    // Taken after the strike, so that only the replay's last frame is measured.
    const int before = Cycles();
    redraw(frameWindow, false);
    EXPECT_TRUE(ctx.loop.PausedGame);
    EXPECT_EQ(Mode(), 118);
    ASSERT_FALSE(services.boxes.empty());
    EXPECT_EQ(services.boxes.back().prompt, QStringLiteral("Replay complete - Press 'Esc' to return to the game "));
    EXPECT_EQ(services.boxes.back().buttons, 627);
    EXPECT_EQ(Cycles(), before);  // paused: events run instead of a tick
    EXPECT_TRUE(calls.contains(QStringLiteral("DoEvents")));
}

TEST_F(RedrawTest, FailuresAreReportedWithTheLineOfTheirStep) {
    NewGame(2);
    host.scaleWidth = 40000;  // the device size overflows
    Loop().ResizedAt = 1;
    redraw(frameWindow, true);
    EXPECT_TRUE(ErrorFormText().contains(QStringLiteral("Overflow in Redraw at 60")));
    EXPECT_TRUE(Loop().RedrawPaused);

    // Redrawing is still paused from the first failure, so this also shows that a rebuild request
    // is taken up while paused. With no engine left the rebuild turns to MakeEngine, which throws,
    // and the report names step 50 instead of 60.
    Engine.reset();
    Loop().ResizedAt = 1;
    redraw(frameWindow, true);
    EXPECT_TRUE(ErrorFormText().contains(QStringLiteral("Automation error in Redraw at 50")));
}

TEST_F(RedrawTest, ADrawingFailureMidShotStillEndsTheShotAndHandsItOverOnce) {
    ShotUnderWay();
    WhiteStillRolling();
    // What the view set does when a view's drawing fails.
    frameWindow.onDrawViews = [this] { Loop().RedrawPaused = true; };
    // The views are drawn once, and that drawing sets the pause. The frame still goes on to its
    // present, which is why one DrawViews and one Present are expected at the end.
    redraw(frameWindow, false);
    ASSERT_TRUE(Loop().RedrawPaused);
    ctx.cuePose.CueStopped = true;
    // The paused frames draw nothing but keep moving the shot on until the referee asks for a new
    // mode.
    for (int i = 0; i < 4000 && ui.modes.isEmpty(); ++i) redraw(frameWindow, false);
    ASSERT_FALSE(ui.modes.isEmpty());
    EXPECT_EQ(calls.filter(QStringLiteral("DrawViews")).size(), 1);  // nothing drawn while paused
    EXPECT_EQ(calls.filter(QStringLiteral("Present")).size(), 1);
    EXPECT_FALSE(BallsMoving(Table()));
    const QStringList handedOver = ui.modes;
    redraw(frameWindow, false);
    EXPECT_EQ(ui.modes, handedOver);  // once
}

}  // namespace
