// The frame's rebuild decision and its failure report, before any engine
// exists (the first frame with a real engine is the main window's test).
#include <gtest/gtest.h>

#include <QStringList>

#include "engine/cls_d3d_engine.h"
#include "foundation/clock.h"
#include "foundation/log.h"
#include "platform/system/clock.h"
#include "platform/system/program_error.h"
#include "render/redraw.h"
#include "support/test_folders.h"

namespace {

// Plays the main window for redraw: it keeps the resize request and the pause flag in fields and
// lists the actions asked of it in order. MakeEngine throws, so a rebuild can be followed up to
// that point without a real engine.
class RecordingRedrawWindow : public RedrawWindow {
public:
    double ResizedAt() const override { return resizedAt; }
    void SetResizedAt(double v) override { resizedAt = v; }
    void SetRedrawPaused(bool v) override { redrawPaused = v; }
    bool Minimised() const override { return minimised; }
    int32_t mode() const override { return 22; }
    bool PausedGame() const override { return false; }
    void DoEvents() override { calls << QStringLiteral("DoEvents"); }
    void HidePanels() override { calls << QStringLiteral("HidePanels"); }
    void MoveViewWindowsAway() override { calls << QStringLiteral("MoveViewWindowsAway"); }
    ClsViewSet& MakeEngine() override {
        calls << QStringLiteral("MakeEngine");
        throw ProgramError(QStringLiteral("Automation error"), 440);
    }
    ClsViewSet* ViewSet() override { return nullptr; }
    void LoadLayout(bool) override { calls << QStringLiteral("LoadLayout"); }
    void ReapplyMode() override { calls << QStringLiteral("ReapplyMode"); }
    void MakeResources() override { calls << QStringLiteral("MakeResources"); }
    void PlaceViewWindows() override { calls << QStringLiteral("PlaceViewWindows"); }
    void AfterRebuild() override { calls << QStringLiteral("AfterRebuild"); }

    double resizedAt = 0;
    bool redrawPaused = false;
    bool minimised = false;
    QStringList calls;
};

// The clock and the log are global, so both are put back after each test. The destructor body runs
// before the members are destroyed, so the clock pointer is cleared while the fixed clock still
// exists.
class RedrawTest : public ::testing::Test {
protected:
    RedrawTest() {
        platform::SetClock(&clock);
        ResetLogForTests();
        WriteLog(QStringLiteral("test"), true);
    }
    ~RedrawTest() override {
        platform::SetClock(nullptr);
        ResetLogForTests();
    }
    TestFolders folders;
    platform::FixedClock clock;
    RecordingRedrawWindow window;
};

// A time of 0 means no request. The small values 0.15 and 1 are markers, due at once even when the
// clock reads less. A real time such as 100 has to settle: at 100.3 it still waits, at 100.31 it
// is due.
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

TEST_F(RedrawTest, NothingPendingAndNoEngineDoesNothing) {
    ASSERT_FALSE(Engine);
    redraw(window, false);
    EXPECT_TRUE(window.calls.isEmpty());
}

TEST_F(RedrawTest, AMinimisedWindowKeepsTheRequestForLater) {
    window.resizedAt = 1;
    window.minimised = true;
    redraw(window, false);
    EXPECT_TRUE(window.calls.isEmpty());
    // The request must stay in place, or the rebuild would be lost once the window is shown again.
    EXPECT_EQ(window.resizedAt, 1.0);
}

TEST_F(RedrawTest, AFailingRebuildIsReportedWithItsLineAndLeavesDrawingPaused) {
    // A marker value, so the rebuild is due whatever the fixed clock reads.
    window.resizedAt = 1;
    redraw(window, false);
    EXPECT_EQ(window.calls, (QStringList{QStringLiteral("HidePanels"), QStringLiteral("MakeEngine")}));
    // The request is used up although the rebuild failed, so the next redraw does not start the
    // same failing rebuild again.
    EXPECT_EQ(window.resizedAt, 0.0);
    EXPECT_TRUE(window.redrawPaused);
    EXPECT_TRUE(ErrorFormText().contains(QStringLiteral("Automation error in Redraw at 50")));
}

}  // namespace
