/*
 * Drives Setmode and PopMode and reads the effects from the recording window, the mode stack and
 * the shared cue, guide, shot and table state. Setmode with a second argument enters the mode in
 * that slot of the stack, and without one it pushes onto the next. The fixture starts with two
 * balls at rest, so changes are accepted until a test sets a ball moving in mode 22. The help
 * recorder drops a text equal to the last one, and several tests enter another mode in between for
 * that reason.
 */
#include <gtest/gtest.h>

#include "foundation/translation.h"
#include "physics/cue_pose.h"
#include "physics/shot_record.h"
#include "physics/guide_state.h"
#include "physics/physics_params.h"
#include "physics/table_state.h"
#include "platform/system/clock.h"
#include "platform/system/program_error.h"
#include "rules/referee_state.h"
#include "rules/shot_control_state.h"
#include "modes_recorder.h"

namespace {

class ModesTest : public ModesFixture, public ::testing::Test {
protected:
    ModesTest() {
        platform::SetClock(&clock);
        Table().NumBalls = 2;
        Table().Ball(1).AtRest = true;
        Table().Ball(2).AtRest = true;
        Physics().SelectedCueBall = 1;
        // Ball 1 is the cue ball and ball 2 the one the guide hits, so entering the aiming mode
        // has a complete pair to work with.
        GuideSet().GuideHitBall = 2;
    }
    ~ModesTest() override { platform::SetClock(nullptr); }

    // The ball is set moving after the mode is entered. Mode 22, a moving ball and no pause
    // together make the state that refuses a change.
    void EnterRunningShot() {
        Setmode(22, 1);
        Table().Ball(2).AtRest = false;
    }

    platform::FixedClock clock{QDateTime(QDate(2026, 12, 14), QTime(14, 5, 0))};
};

const QString kSnookerBallInHand = QStringLiteral(
    "help: Place the white in the 'D' - Click the left mouse button.\r\nRight click to reposition the white");

TEST_F(ModesTest, ARunningShotRefusesModeChangesUntilPausedOrStopped) {
    struct Case {
        const char* name;
        bool paused;
        bool stopped;
        int32_t mode;
    } cases[] = {
        {"rolling", false, false, 22},
        {"paused", true, false, 1},
        {"every ball at rest", false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnterRunningShot();
        window.pointer = kCustomPointer;
        // Set after EnterRunningShot, so the pause applies to the change under test.
        window.paused = c.paused;
        if (c.stopped) Table().Ball(2).AtRest = true;
        ShotControl().CueSideClear = true;
        window.redrawPaused = true;
        window.help.clear();

        Setmode(1, 1);

        EXPECT_FALSE(ShotControl().CueSideClear);  // cleared even when refused
        EXPECT_EQ(Modes().mode, c.mode);
        const bool accepted = c.mode == 1;
        EXPECT_EQ(window.redrawPaused, !accepted);
        EXPECT_EQ(window.pointer, accepted ? kArrowPointer : kCustomPointer);
        // A refused change shows no help line either; the only trace it leaves is the cleared
        // CueSideClear.
        EXPECT_EQ(window.help.size(), accepted ? 1 : 0);
    }
}

TEST_F(ModesTest, AimingHoldsTheCursorAtTheViewCentreUntilModeOne) {
    // The odd width gives a half pixel: with the window's left at 100 the centre is 100 + 200.5.
    // Ten pixels to each side give 290.5 and 310.5, which become 290 and 310.
    window.currentView = RECT{0, 0, 401, 300};
    Cue().CueFade = 0.2f;
    Setmode(2, 1);

    EXPECT_EQ(window.pointer, kCustomPointer);
    EXPECT_TRUE(window.iconFromImage1);
    ASSERT_TRUE(window.clip);
    // The centre (300.5, 200): halves go to the even pixel.
    const RECT expected{290, 190, 310, 210};
    // The rectangle goes to the window and into Modes().ClipRect, from where a closing message box
    // can restore it.
    for (const RECT& r : {*window.clip, Modes().ClipRect}) {
        EXPECT_EQ(r.Left, expected.Left);
        EXPECT_EQ(r.Top, expected.Top);
        EXPECT_EQ(r.Right, expected.Right);
        EXPECT_EQ(r.Bottom, expected.Bottom);
    }
    EXPECT_TRUE(Cue().CueVisible);
    EXPECT_EQ(Cue().CueFade, 1.0f);
    EXPECT_TRUE(Guide(1).Visible);
    EXPECT_EQ(window.zchunk, 120.0f);

    // A running shot by itself leaves the pointer and the confinement alone.
    window.currentView.reset();
    Setmode(22, 1);
    EXPECT_EQ(window.pointer, kCustomPointer);
    EXPECT_TRUE(window.clip);

    Shot().CueMeetsBall = true;
    Setmode(1, 1);
    EXPECT_EQ(window.pointer, kArrowPointer);
    EXPECT_FALSE(window.clip);
    EXPECT_FALSE(Cue().CueVisible);
    EXPECT_FALSE(Shot().CueMeetsBall);
    EXPECT_FALSE(Guide(1).Visible);
    EXPECT_FALSE(Guide(2).Visible);
    // The time of day in seconds, from the fixed clock at 14:05: 50400 + 300 = 50700.
    EXPECT_EQ(window.pickingAt, 14 * 3600 + 5 * 60);
}

// Mode 4 still changes the icon, but with no view to centre on it neither confines the cursor nor
// touches the stored rectangle.
TEST_F(ModesTest, WithoutACurrentViewTheClipRectangleKeepsItsLastValue) {
    Modes().ClipRect = RECT{1, 2, 21, 22};
    Setmode(4, 1);
    EXPECT_TRUE(window.iconFromImage1);
    EXPECT_FALSE(window.clip);
    EXPECT_EQ(Modes().ClipRect.Left, 1);
    EXPECT_EQ(Modes().ClipRect.Bottom, 22);
}

TEST_F(ModesTest, EntryEffectsOfPlacingPickingAndMovingViews) {
    Shot().CueMeetsBall = true;
    Setmode(3, 1);
    EXPECT_FALSE(Shot().CueMeetsBall);
    EXPECT_EQ(window.wheelOffset, 0.0f);

    Modes().GrabbedBy = 5;
    Setmode(9);
    // Equals the recorder's GridMinor, whereas aiming sets 120.
    EXPECT_EQ(window.zchunk, 0.25f);
    EXPECT_EQ(Modes().GrabbedBy, 0);

    Setmode(20);
    EXPECT_EQ(window.bordersShown, 0);  // no current view
    window.currentView = RECT{0, 0, 10, 10};
    Setmode(21);
    EXPECT_EQ(window.bordersShown, 1);
    // Lists the stack from slot 1 upwards with a return after each mode. The first call took slot
    // 1 and the other three were pushed.
    EXPECT_EQ(ModeStackText(), QStringLiteral("3\r9\r20\r21\r"));
}

// The stack holds 1, 117 and 115 with the pointer at 3. Popping 1 gives 117 and popping 2 gives 1.
// Popping 5 stops at slot 1, and popping 0 enters 115 again.
TEST_F(ModesTest, PopModeGoesBackDownTheStack) {
    struct Case {
        int16_t n;
        int16_t pointer;
        int32_t mode;
    } cases[] = {
        {1, 2, 117},
        {2, 1, 1},
        {5, 1, 1},
        {0, 3, 115},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        // An explicit slot 1 starts the stack afresh, so no case depends on the one before.
        Setmode(1, 1);
        Setmode(117);
        Setmode(115);
        PopMode(c.n);
        EXPECT_EQ(Modes().ModeStackPointer, c.pointer);
        EXPECT_EQ(Modes().mode, c.mode);
    }
}

TEST_F(ModesTest, ARefusedPopLeavesThePointerLowered) {
    Setmode(1, 1);
    Setmode(115);
    Setmode(22);
    Table().Ball(2).AtRest = false;
    // The pointer goes down from 3 to 2 before the change is tried. The moving ball then refuses
    // it, so mode 22 stays in force while slot 2 holds 115.
    PopMode(1);
    EXPECT_EQ(Modes().ModeStackPointer, 2);
    EXPECT_EQ(Modes().mode, 22);
}

TEST_F(ModesTest, APushBeyondTheTopSlotRaisesToTheCallerWithTheModeInForce) {
    // Slot 120 is the last one, so the next push needs slot 121.
    Setmode(9, 120);
    window.help.clear();
    try {
        Setmode(10);
        FAIL() << "no error raised";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.Number(), 9);
        EXPECT_EQ(e.Description(), QStringLiteral("Subscript out of range"));
    }
    // The mode and the pointer change before the stack is written, so both keep their new values
    // after the error. The help line comes later and is not reached.
    EXPECT_EQ(Modes().mode, 10);
    EXPECT_EQ(Modes().ModeStackPointer, 121);
    EXPECT_TRUE(window.help.isEmpty());
    // Popping nothing enters the mode at the pointer again, and reading slot 121 raises as well.
    EXPECT_THROW(PopMode(0), ProgramError);

    // An explicit slot does not depend on the pointer, so it brings the stack back into range.
    Setmode(1, 1);
    EXPECT_EQ(Modes().ModeStackPointer, 1);
    EXPECT_EQ(Modes().ModeStack[1], 1);
}

TEST_F(ModesTest, HelpLinesOfBallInHandFollowTheGameType) {
    struct Case {
        int32_t type;
        QString line;
    } cases[] = {
        {kFullSnooker, kSnookerBallInHand},
        {kShortSnooker, kSnookerBallInHand},
        {kPool, QStringLiteral("help: Position the white behind the line")},
        {kNineBall, QStringLiteral("help: Position the white anywhere")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Referee().CurrentGame.GameType = c.type;
        window.help.clear();
        // Mode 22 adds a line of its own, so the line wanted is at index 1. It also separates the
        // two snooker cases, whose equal texts would otherwise be dropped the second time.
        Setmode(22, 1);
        Setmode(3);
        ASSERT_EQ(window.help.size(), 2);
        EXPECT_EQ(window.help.at(1), c.line);
    }
}

// Five changes leave two lines: the second 110 repeats the text, and modes without a text add
// nothing.
TEST_F(ModesTest, OneLinePerChangeOfTextAndNoneForModesWithout) {
    Setmode(110, 1);
    Setmode(110, 1);
    Setmode(35);
    Setmode(118, 1);
    Setmode(33, 1);
    EXPECT_EQ(window.help, QStringList({QStringLiteral("help: Your opponent is playing"),
                                        QStringLiteral("help: The computer is thinking")}));
}

TEST_F(ModesTest, BeforeTheEngineExistsModesChangeButNoLineIsShown) {
    window.engine = false;
    window.currentView = RECT{0, 0, 20, 20};
    Setmode(2, 1);
    EXPECT_EQ(Modes().mode, 2);
    EXPECT_EQ(Modes().ModeStack[1], 2);
    EXPECT_EQ(window.pointer, kCustomPointer);
    EXPECT_TRUE(window.clip);
    // Checks the calls and not the lines: without the engine ShowHelp is not called at all, while
    // the pointer and the confinement are set as usual.
    EXPECT_EQ(window.showHelpCalls, 0);

    // The first frame re-enters the current mode once it has made the engine.
    window.engine = true;
    // Passing the current pointer enters the mode in its own slot, so the help line appears and
    // the stack does not grow.
    Setmode(Modes().mode, Modes().ModeStackPointer);
    EXPECT_EQ(window.help.size(), 1);
    EXPECT_EQ(Modes().ModeStackPointer, 1);
}

TEST_F(ModesTest, AlternativesShareOneCounterAcrossModes) {
    Modes().HelpTexts[18] = QStringLiteral("^A^B^C");
    Modes().HelpTexts[34] = QStringLiteral("^X^Y");
    // One running count fits all the lines. The uses of 18 at counts 0 to 3 give A, B, C, A. Mode
    // 34 at count 4 gives 4 mod 2 = 0, X, and the last 18 at count 5 gives 5 mod 3 = 2, C. Mode 1
    // has no alternatives and does not move the count.
    const int32_t sequence[] = {18, 1, 18, 18, 18, 34, 18};
    for (int32_t m : sequence) Setmode(m, 1);
    EXPECT_EQ(window.help, QStringList({QStringLiteral("help: A"),
                                        QStringLiteral("help: Click on the cue ball (usually the white!)"),
                                        QStringLiteral("help: B"), QStringLiteral("help: C"),
                                        QStringLiteral("help: A"), QStringLiteral("help: X"),
                                        QStringLiteral("help: C")}));
}

TEST_F(ModesTest, ALanguageChangeTranslatesPlayLinesButNotEditorLines) {
    // Four heading lines come first, then one entry to a line: the English text, a caret, the
    // translation and a closing caret.
    folders.WriteProgramFile(
        QStringLiteral("languages/Testish.txt"),
        QStringLiteral("Testish\r\ntest.png\r\n238\r\nArial\r\n"
                       "Running Shot^Coup en cours^\r\n"
                       "Probing zones^Sondage^\r\n"
                       "Position the white anywhere^Blanche partout^\r\n")
            .toLatin1());
    // Loading alone changes no line: the next two modes still show English, because the help texts
    // were built in the fixture. SetupHelpText has to run again.
    LoadTranslations(QStringLiteral("Testish.txt"));
    Setmode(22, 1);
    Setmode(18, 1);
    SetupHelpText();
    Setmode(22, 1);
    Setmode(18, 1);
    Referee().CurrentGame.GameType = kNineBall;
    Setmode(3, 1);
    // Mode 18 reads the same both times although the file has an entry for its text, while modes
    // 22 and 3 show theirs.
    EXPECT_EQ(window.help, QStringList({QStringLiteral("help: Running Shot"), QStringLiteral("help: Probing zones"),
                                        QStringLiteral("help: Coup en cours"), QStringLiteral("help: Probing zones"),
                                        QStringLiteral("help: Blanche partout")}));
}

}  // namespace
