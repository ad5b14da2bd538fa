// The computer's commentary: how lines are added, replaced, continued and
// dropped, and how often an addition draws a frame.
#include <gtest/gtest.h>

#include "foundation/foundation_state.h"
#include "platform/system/clock.h"
#include "rules/rules_recorders.h"
#include "shell/commentary.h"
#include "shell/computer_host.h"

namespace {

// Stands in for the window that CommentaryText asks before it stores or draws. The answers come
// from public fields, so a test can switch state between two additions, and each redraw request
// only raises a counter.
class RecordingCommentaryWindow : public CommentaryWindow {
public:
    bool nothink() const override { return noThink; }
    bool InComputerGo() const override { return searching; }
    double FrameInterval() const override { return 0.02; }
    void RedrawWithoutTick() override { ++frames; }

    bool noThink = false;
    bool searching = false;
    int frames = 0;
};

// Three lines of 40 characters: 120 with the line breaks between them.
const QString kThreeLines = QString(40, QLatin1Char('a')) + QStringLiteral("\r\n") + QString(39, QLatin1Char('b')) +
                            QStringLiteral("\r\n") + QString(37, QLatin1Char('c'));

}  // namespace

// Each case is a starting text, the two flags and the text expected after "new" is added. The
// limit is tested on what is there before the addition: kThreeLines is 40 + 2 + 39 + 2 + 37 = 120
// characters and loses its first line with the break, while 98 + 2 = 100 is kept whole.
TEST(CommentaryTest, LinesAreReplacedContinuedOrAddedDroppingTheOldestWhenLong) {
    struct Case {
        const char* name;
        QString before;
        bool replace, continueLine;
        QString after;
    } cases[] = {
        {"replace", kThreeLines, true, false, QStringLiteral("new")},
        {"replace wins over continue", kThreeLines, true, true, QStringLiteral("new")},
        {"continue the last line", QStringLiteral("rolling up"), false, true, QStringLiteral("rolling upnew")},
        {"a new line", QStringLiteral("rolling up"), false, false, QStringLiteral("rolling up\r\nnew")},
        {"a new line to an empty text", QString(), false, false, QStringLiteral("\r\nnew")},
        {"over 100 characters: the oldest line goes", kThreeLines, false, false,
         QString(39, QLatin1Char('b')) + QStringLiteral("\r\n") + QString(37, QLatin1Char('c')) +
             QStringLiteral("\r\nnew")},
        {"exactly 100 characters stay", QString(98, QLatin1Char('d')) + QStringLiteral("\r\n"), false, false,
         QString(98, QLatin1Char('d')) + QStringLiteral("\r\n\r\nnew")},
        {"one long line without a break stays", QString(120, QLatin1Char('e')), false, false,
         QString(120, QLatin1Char('e')) + QStringLiteral("\r\nnew")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingCommentaryWindow window;
        CommentaryText commentary;
        // Added with replace set, so the starting text goes in exactly as given, without a leading
        // line break.
        commentary.AddCommentary(window, c.before, true, false);
        commentary.AddCommentary(window, QStringLiteral("new"), c.replace, c.continueLine);
        EXPECT_EQ(commentary.Commentary(), c.after);
        // Setting up the starting text draws as well, hence two frames for the two additions.
        EXPECT_EQ(window.frames, 2);
    }
}

TEST(CommentaryTest, UnderNoThinkNothingIsKeptOrDrawn) {
    RecordingCommentaryWindow window;
    CommentaryText commentary;
    commentary.AddCommentary(window, QStringLiteral("kept"), true, false);
    window.noThink = true;
    for (bool replace : {true, false}) commentary.AddCommentary(window, QStringLiteral("x"), replace, false);
    EXPECT_EQ(commentary.Commentary(), QStringLiteral("kept"));
    EXPECT_EQ(window.frames, 1);
}

TEST(CommentaryTest, DuringASearchAFrameIsDrawnAtMostOnceAFrameInterval) {
    platform::FixedClock clock;
    // The clock set here is a local object, so it has to be unset again before the test returns.
    platform::SetClock(&clock);
    RecordingCommentaryWindow window;
    CommentaryText commentary;
    window.searching = true;
    // The clock stands still through the loop, so only the first addition draws.
    for (int i = 0; i < 1000; ++i) commentary.AddCommentary(window, QStringLiteral("."), false, true);
    EXPECT_EQ(window.frames, 1);
    EXPECT_EQ(commentary.Commentary().size(), 1000);  // every dot kept
    clock.Advance(0.019);
    commentary.AddCommentary(window, QStringLiteral("."), false, true);
    EXPECT_EQ(window.frames, 1);
    // The wait runs from the last frame drawn, not the last addition: 0.019 + 0.002 = 0.021 s is
    // past the 0.02 s interval, though the previous dot came only 0.002 s ago.
    clock.Advance(0.002);
    commentary.AddCommentary(window, QStringLiteral("."), false, true);
    EXPECT_EQ(window.frames, 2);
    // Outside a search every addition draws.
    window.searching = false;
    for (int i = 0; i < 3; ++i) commentary.AddCommentary(window, QStringLiteral("."), false, true);
    EXPECT_EQ(window.frames, 5);
    // A new search draws its first line at once.
    window.searching = true;
    // No time has passed since the last frame, so this draw shows that the additions outside the
    // search ended the wait.
    commentary.AddCommentary(window, QStringLiteral("."), false, true);
    EXPECT_EQ(window.frames, 6);
    platform::SetClock(nullptr);
}

namespace {

class ComputerHostCommentaryTest : public RulesFixture, public ::testing::Test {
protected:
    LoopState loop;
    // Built from loop, which must therefore stay declared above it.
    ComputerHost host{loop};
};

}  // namespace

TEST_F(ComputerHostCommentaryTest, TheMainWindowDrawsWithoutATickAndClearsWithoutDrawing) {
    platform::FixedClock clock;
    platform::SetClock(&clock);
    ui.currentMode = 33;
    // 25 frames a second make an interval of 1/25 = 0.04 s, which the steps below straddle: 0.039
    // s is too early, 0.041 s is enough.
    Shared().FramesPerSecond = 25;
    ctx.computer.InComputerGo = true;
    host.AddCommentary(QStringLiteral("Thinking..."), false, false);
    host.AddCommentary(QStringLiteral("."), false, true);
    clock.Advance(0.039);
    host.AddCommentary(QStringLiteral("."), false, true);
    EXPECT_EQ(ui.redraws, QList<bool>{true});
    clock.Advance(0.002);
    host.AddCommentary(QStringLiteral("."), false, true);
    EXPECT_EQ(ui.redraws, (QList<bool>{true, true}));
    // The leading break comes from adding a new line to an empty text; the three continued dots
    // join the three already there.
    EXPECT_EQ(host.commentary.Commentary(), QStringLiteral("\r\nThinking......"));
    host.ClearCommentary();
    EXPECT_EQ(host.commentary.Commentary(), QString());
    // Still the two redraws from before the clearing.
    EXPECT_EQ(ui.redraws.size(), 2);

    ctx.switches.nothink = true;
    host.AddCommentary(QStringLiteral("x"), true, false);
    EXPECT_EQ(host.commentary.Commentary(), QString());
    platform::SetClock(nullptr);
}
