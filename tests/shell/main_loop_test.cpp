// The start, the frame loop and the shutdown, on a recording host and a
// clock that moves only when the loop sleeps or the host says so.
#include <gtest/gtest.h>

#include <QStringList>

#include "foundation/clock.h"
#include "foundation/log.h"
#include "platform/system/clock.h"
#include "platform/system/program_error.h"
#include "shell/main_loop.h"
#include "support/test_folders.h"

namespace {

// Drives MainStart, MainPass, MainShutdown and Main against a host that writes down each action
// asked of it, and compares the resulting lists of texts. Time is simulated: it moves when the
// loop sleeps, which this clock also records, or when the host pretends that drawing took a while.
// The fixture installs the clock and the loop state globally before a test, so the code under
// test, the host and the test itself share one state. Errors are provoked by naming the recorded
// text at which the host is to throw.
class CountingClock : public platform::FixedClock {
public:
    void SleepMs(int ms) override {
        sleeps.push_back(ms);
        FixedClock::SleepMs(ms);
    }
    std::vector<int> sleeps;
};

// The actions go through Call and so appear in the list; the const questions are answered from the
// public fields without a trace. Expected lists therefore hold actions only, and a test sets the
// fields before it runs a step.
class RecordingHost : public MainHost {
public:
    explicit RecordingHost(CountingClock& clock) : clock_(clock) {}

    void Show() override { Call(QStringLiteral("Show")); }
    // The name returned here must turn up again in the StartGame text, which shows that the start
    // hands the table on.
    QString StartTable() override {
        Call(QStringLiteral("StartTable"));
        return QStringLiteral("snooker7.scn");
    }
    void SetAIOppoid() override { Call(QStringLiteral("SetAIOppoid")); }
    // The quotes keep empty names visible: two empty names, starter 1 and a reset give "StartGame
    // snooker7.scn '' '' 1 1".
    void StartGame(const QString& Venue, const QString& P1Name, const QString& p2name,
                   int16_t whostarts, bool ResetTheScores) override {
        Call(QStringLiteral("StartGame %1 '%2' '%3' %4 %5")
                 .arg(Venue, P1Name, p2name)
                 .arg(whostarts)
                 .arg(ResetTheScores ? 1 : 0));
    }
    void ResetQuePointers() override { Call(QStringLiteral("ResetQuePointers")); }
    void ResetODGQue() override { Call(QStringLiteral("ResetODGQue")); }

    void PumpEvents() override { Call(QStringLiteral("pump")); }
    int32_t mode() const override { return currentMode; }
    bool EditingTable() const override { return editing; }
    int FramesPerSecond() const override { return fps; }
    bool NoSave() const override { return noSave; }
    bool Spectating() const override { return spectating; }
    bool GrowingGuide() const override { return growing; }
    void CheckPaused() override { Call(QStringLiteral("CheckPaused")); }
    // Time advances after the call is recorded, so a redraw set to fail throws first and costs no
    // time.
    void redraw(bool DontCycle) override {
        Call(QStringLiteral("redraw %1").arg(DontCycle ? 1 : 0));
        clock_.Advance(drawSeconds);
    }
    void GrowTrueGuides(int16_t cycs) override { Call(QStringLiteral("GrowTrueGuides %1").arg(cycs)); }
    void Computergo() override { Call(QStringLiteral("Computergo")); }

    void ReleaseWindowLocks() override { Call(QStringLiteral("ReleaseWindowLocks")); }
    QString NewsRemoteHost() const override { return newsHost; }
    void SendNewsSocketData(const QString& data) override { Call(QStringLiteral("news ") + data); }
    // The flag is read at the moment of the call, so the text also proves when it changes: still 0
    // here, already 1 at ReleaseSounds.
    void InputShutdown() override {
        Call(QStringLiteral("InputShutdown quitting=%1").arg(Loop().QuittingProgram ? 1 : 0));
    }
    void ReleaseSounds() override {
        Call(QStringLiteral("ReleaseSounds quitting=%1 %2")
                 .arg(Loop().QuittingProgram ? 1 : 0)
                 .arg(Loop().QuitComputerGo ? 1 : 0));
    }
    void ReleaseDx8() override { Call(QStringLiteral("ReleaseDx8")); }
    void StopTimersAndSockets() override { Call(QStringLiteral("StopTimersAndSockets")); }
    void UnloadWindows() override { Call(QStringLiteral("UnloadWindows")); }

    // A call recorded; throws when it is the one set to fail.
    void Call(const QString& what) {
        // Recorded before the throw, so a failing step still shows in the expected lists.
        calls << what;
        // The whole text has to match, arguments included: "redraw 0" fails while "redraw 1" would
        // pass.
        if (what == failing) throw ProgramError(QStringLiteral("Invalid procedure call"), 5);
        if (what == QStringLiteral("Computergo") && endAfterComputergo) Loop().ProgramEnding = true;
    }

    QStringList calls;
    QString failing;
    int32_t currentMode = 1;
    bool editing = false;
    int fps = 40;
    bool noSave = false;
    bool spectating = false;
    bool growing = false;
    QString newsHost;
    // In seconds, unlike the sleeps, which are in milliseconds: 0.010 is a drawing of 10 ms.
    double drawSeconds = 0;
    // Lets a test of Main come to an end: Computergo then sets ProgramEnding from inside the pass.
    bool endAfterComputergo = false;

private:
    CountingClock& clock_;
};

class MainLoopTest : public ::testing::Test {
protected:
    // The host keeps a reference to the clock, so the clock has to stay declared before it.
    MainLoopTest() : host(clock) {
        platform::SetClock(&clock);
        InstallLoop(&loop);
        ResetLogForTests();
        WriteLog(QStringLiteral("test"), true);
    }
    // The body runs before the members are destroyed, so the global pointers are cleared while the
    // clock and the loop state still exist.
    ~MainLoopTest() override {
        InstallLoop(nullptr);
        platform::SetClock(nullptr);
        ResetLogForTests();
    }

    // The calls of one pass, the pass's own elapsed time in ms and its sleeps.
    QStringList Pass() {
        host.calls.clear();
        clock.sleeps.clear();
        const double start = HighResClock();
        // EXPECT and not ASSERT, since a fatal assertion can't be used in a function that returns
        // a value.
        EXPECT_TRUE(MainPass(host));
        elapsedMs = (HighResClock() - start) * 1000.0;
        return host.calls;
    }

    // Declared first, so it is there before the constructor's log calls and outlasts the
    // destructor's.
    TestFolders folders;
    CountingClock clock;
    LoopState loop;
    RecordingHost host;
    double elapsedMs = 0;
};

// The set rate passed in is 44, so that it can't be mistaken for the fixed 50. Mode 22 appears
// twice: 50 while editing, 44 otherwise.
TEST(FrameRateTest, FiftyWhileHandlingTheCueOrEditingElseTheSetRate) {
    struct Case {
        int32_t mode;
        bool editing;
        float rate;
    } cases[] = {
        {1, false, 50}, {2, false, 50}, {3, false, 50},   {4, false, 50}, {111, false, 50},
        {22, true, 50}, {22, false, 44}, {33, false, 44}, {0, false, 44}, {116, false, 44},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FrameRate(c.mode, c.editing, 44), c.rate) << c.mode << " " << c.editing;
}

TEST_F(MainLoopTest, TheStartRunsItsStepsInOrderAndAFailingStepDoesNotStopIt) {
    host.failing = QStringLiteral("SetAIOppoid");
    MainStart(host);
    EXPECT_EQ(host.calls, (QStringList{QStringLiteral("Show"), QStringLiteral("StartTable"),
                                       QStringLiteral("SetAIOppoid"),
                                       QStringLiteral("StartGame snooker7.scn '' '' 1 1"),
                                       QStringLiteral("ResetQuePointers"), QStringLiteral("ResetODGQue"),
                                       QStringLiteral("pump")}));
    // The number in the text goes with the failing step: 30 for SetAIOppoid, against 150 for
    // redraw and 250 for ReleaseDx8 in the tests below.
    EXPECT_TRUE(ErrorFormText().contains(QStringLiteral("Invalid procedure call in main at 30")));
}

TEST_F(MainLoopTest, WhatAPassDrawsTicksAndCallsByState) {
    struct Case {
        const char* name;
        int32_t mode;
        bool redrawPaused, energySave, spectating, noSave;
        int32_t moving;
        bool paused, replay;
        QStringList calls;
        // Tells ending energy saving from merely overriding it: spectating draws and leaves it on,
        // while a held camera key or NoSave draws and turns it off.
        bool energySaveAfter;
    };
    const QString pump = QStringLiteral("pump"), go = QStringLiteral("Computergo"),
                  check = QStringLiteral("CheckPaused");
    const Case cases[] = {
        {"aiming draws without ticking", 2, false, false, false, false, 0, false, false,
         {check, QStringLiteral("redraw 1"), pump, go}, false},
        {"a running shot ticks", 22, false, false, false, false, 0, false, false,
         {check, QStringLiteral("redraw 0"), pump, go}, false},
        {"the computer thinking draws with DontCycle off", 33, false, false, false, false, 0, false, false,
         {check, QStringLiteral("redraw 0"), pump, go}, false},
        {"a shot with drawing paused goes on, so that it can end", 22, true, false, false, false, 0, false, false,
         {check, QStringLiteral("redraw 0"), pump, go}, false},
        {"drawing paused while aiming draws nothing", 2, true, false, false, false, 0, false, false,
         {check, pump, go}, false},
        {"drawing paused in a paused shot draws nothing", 22, true, false, false, false, 0, true, false,
         {check, pump}, false},
        {"a shot while saving energy neither draws nor ticks", 22, false, true, false, false, 0, false, false,
         {check, pump, go}, true},
        {"spectating draws and ticks anyway", 22, true, true, true, false, 0, false, false,
         {check, QStringLiteral("redraw 0"), pump, go}, true},
        {"a held camera key ends energy saving first", 22, false, true, false, false, 4, false, false,
         {check, QStringLiteral("redraw 0"), pump, go}, false},
        {"NoSave ends energy saving first", 22, false, true, false, true, 0, false, false,
         {check, QStringLiteral("redraw 0"), pump, go}, false},
        {"a paused game skips the computer", 1, false, false, false, false, 0, true, false,
         {check, QStringLiteral("redraw 1"), pump}, false},
        {"an action replay skips the computer", 22, false, false, false, false, 0, false, true,
         {check, QStringLiteral("redraw 0"), pump}, false},
    };
    for (const Case& c : cases) {
        // Assigned in place, so the installed pointer stays valid and no flag leaks from one case
        // into the next.
        loop = LoopState();
        host.currentMode = c.mode;
        loop.RedrawPaused = c.redrawPaused;
        loop.EnergySave = c.energySave;
        host.spectating = c.spectating;
        host.noSave = c.noSave;
        loop.moving = c.moving;
        loop.PausedGame = c.paused;
        loop.ActionReplay = c.replay;
        EXPECT_EQ(Pass(), c.calls) << c.name;
        EXPECT_EQ(loop.EnergySave, c.energySaveAfter) << c.name;
    }
}

TEST_F(MainLoopTest, AGrowingGuideNeitherDrawsNorWaitsAndTheComputerStillGoes) {
    host.currentMode = 2;
    host.growing = true;
    EXPECT_EQ(Pass(), (QStringList{QStringLiteral("CheckPaused"), QStringLiteral("GrowTrueGuides 10"),
                                   QStringLiteral("pump"), QStringLiteral("Computergo")}));
    // Drawing takes no time here, so an empty list means the wait was skipped, not that the frame
    // was late.
    EXPECT_TRUE(clock.sleeps.empty());
}

// The second pump stands where other passes wait for the frame's deadline.
TEST_F(MainLoopTest, EditingPumpsTwiceAndNeverSleeps) {
    host.editing = true;
    host.currentMode = 9;
    EXPECT_EQ(Pass(), (QStringList{QStringLiteral("CheckPaused"), QStringLiteral("redraw 1"),
                                   QStringLiteral("pump"), QStringLiteral("pump"), QStringLiteral("Computergo")}));
    EXPECT_TRUE(clock.sleeps.empty());
}

TEST_F(MainLoopTest, AFrameSleepsToItsDeadlineAndALateOneNotAtAll) {
    host.currentMode = 22;
    host.fps = 44;  // a frame of 22.73 ms
    host.drawSeconds = 0.010;
    Pass();
    EXPECT_FALSE(clock.sleeps.empty());
    for (int ms : clock.sleeps) EXPECT_EQ(ms, 1);
    // After 10 ms of drawing, 12.73 ms remain; sleeping 1 ms at a time takes 13 sleeps and ends at
    // 23 ms, past the deadline by less than one sleep.
    EXPECT_GT(elapsedMs, 1000.0 / 44);
    EXPECT_LE(elapsedMs, 1000.0 / 44 + 1.0);

    host.drawSeconds = 0.030;  // late: the next pass counts from its own start
    Pass();
    EXPECT_TRUE(clock.sleeps.empty());
    EXPECT_NEAR(elapsedMs, 30.0, 0.01);
    // Were the lateness of about 7.27 ms carried over, this pass would end after some 15.5 ms; it
    // must take a full frame again.
    host.drawSeconds = 0.010;
    Pass();
    EXPECT_GT(elapsedMs, 1000.0 / 44);
    EXPECT_LE(elapsedMs, 1000.0 / 44 + 1.0);
}

TEST_F(MainLoopTest, AFailingStepIsReportedAndThePassGoesOn) {
    host.currentMode = 22;
    host.failing = QStringLiteral("redraw 0");
    EXPECT_EQ(Pass(), (QStringList{QStringLiteral("CheckPaused"), QStringLiteral("redraw 0"),
                                   QStringLiteral("pump"), QStringLiteral("Computergo")}));
    EXPECT_TRUE(ErrorFormText().contains(QStringLiteral("Invalid procedure call in main at 150")));
    EXPECT_FALSE(clock.sleeps.empty());  // the wait still ran
}

TEST_F(MainLoopTest, TheShutdownRunsInOrderWithAndWithoutANewsHost) {
    // Common to both cases. QuittingProgram turns on between the first two steps, and
    // QuitComputerGo is set by the second.
    const QStringList tail = {QStringLiteral("InputShutdown quitting=0"),
                              QStringLiteral("ReleaseSounds quitting=1 1"), QStringLiteral("ReleaseDx8"),
                              QStringLiteral("StopTimersAndSockets"), QStringLiteral("UnloadWindows")};
    struct Case {
        QString newsHost;
        QStringList head;
        std::vector<int> sleeps;
    } cases[] = {
        {QString(), {QStringLiteral("ReleaseWindowLocks")}, {}},
        {QStringLiteral("127.0.0.1"),
         {QStringLiteral("ReleaseWindowLocks"), QStringLiteral("news UN^]"), QStringLiteral("pump"),
          QStringLiteral("pump")},
         {100, 100}},
    };
    for (const Case& c : cases) {
        // Needed for the second case: the first shutdown leaves QuittingProgram set, and
        // InputShutdown would then record quitting=1.
        loop = LoopState();
        host.calls.clear();
        clock.sleeps.clear();
        host.newsHost = c.newsHost;
        MainShutdown(host);
        EXPECT_EQ(host.calls, c.head + tail) << c.newsHost.toStdString();
        EXPECT_EQ(clock.sleeps, c.sleeps);
    }
}

TEST_F(MainLoopTest, AFailingShutdownStepDoesNotStopTheShutdownAndMainEndsWithZero) {
    host.failing = QStringLiteral("ReleaseDx8");
    host.endAfterComputergo = true;
    host.currentMode = 1;
    EXPECT_EQ(Main(host), 0);
    // One Computergo means that the loop stopped after the pass in which ProgramEnding was set.
    EXPECT_EQ(host.calls.count(QStringLiteral("Computergo")), 1);
    // UnloadWindows comes after the failing ReleaseDx8, so finding it last shows that the shutdown
    // ran to its end.
    EXPECT_EQ(host.calls.last(), QStringLiteral("UnloadWindows"));
    EXPECT_TRUE(host.calls.contains(QStringLiteral("StopTimersAndSockets")));
    EXPECT_TRUE(ErrorFormText().contains(QStringLiteral("Invalid procedure call in main at 250")));
    EXPECT_TRUE(loop.QuittingProgram);
}

}  // namespace
