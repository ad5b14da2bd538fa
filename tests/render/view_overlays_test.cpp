// The pictures laid over a view: which words show and in what order, the
// colour balls' numbers, and where the stroke-power picture goes.
#include <gtest/gtest.h>

#include <QWidget>

#include "engine/camera_type.h"
#include "engine/cls_view.h"
#include "render/view_overlays.h"
#include "rules/rules_recorders.h"

namespace {

// Checks what is laid over a view without drawing anything: the list of word pictures, the digits
// for the colour balls and the place of the stroke-power picture. The word tests pass an
// OverlayState and the referee, and compare whole records in order. The other tests pass only the
// view, so the balls and the cue pose reach the code through the shared state behind ctx and must
// be set before the call. Expected places come from the view's own Toscreen, so they follow the
// camera and the widget's size.
constexpr WordPicture kPaused{0.05f, 0.2f, 137, 157, 59, 24};
constexpr WordPicture kCueSide{0.05f, 0.05f, 86, 147, 45, 33};
constexpr WordPicture kReplayPaused{0.05f, 0.15f, 136, 112, 60, 3};
constexpr WordPicture kFoul{-1, 0.2f, 32, 12, 129, 57};
constexpr WordPicture kMiscue{-1, 0.3f, 163, 230, 79, 18};
constexpr WordPicture kGameOver{-1, 0.4f, 12, 73, 181, 37};
constexpr WordPicture kWon{-1, 0.6f, 18, 186, 134, 32};
constexpr WordPicture kLostOnLine{-1, 0.6f, 19, 220, 137, 29};
// Differs from the on-line picture only in its last number, 31 against 29, so the comparison can
// tell which of the two was chosen.
constexpr WordPicture kLostOffLine{-1, 0.6f, 19, 220, 137, 31};
constexpr WordPicture kNextLeg{-1, 0.7f, 155, 193, 99, 28};

class ViewOverlaysTest : public ::testing::Test, protected RulesFixture {
protected:
    ViewOverlaysTest() {
        pb.resize(640, 480);
        view.SetPB(&pb, nullptr);
        // 1/32 is exact in binary. The balls below have their centres at this height, so they rest
        // on z = 0 and their tops are at 0.0625.
        ctx.physics.BallRadius = 0.03125f;
    }
    // A ball on the table at p with a value.
    void Ball(int i, const Vec3& p, int16_t value, bool onTable = true) {
        BallRecord& b = ctx.table.Ball(i);
        b.Position = p;
        b.Value = value;
        b.OnTable = onTable;
    }

    // The view is given a pointer to this widget, so the widget is declared first: members are
    // destroyed in reverse order, and the view goes before it.
    QWidget pb;
    ClsView view;
};

}  // namespace

TEST_F(ViewOverlaysTest, TheWordsDueInTheirOrder) {
    struct Case {
        const char* name;
        bool paused, replay, replayWindow, cueSide;
        int32_t mode;
        bool fouled, miscue;
        std::vector<WordPicture> words;
    } cases[] = {
        {"nothing", false, false, false, false, 2, false, false, {}},
        {"paused", true, false, false, false, 2, false, false, {kPaused}},
        {"paused in a replay, its window closed", true, true, false, false, 22, false, false,
         {kPaused, kReplayPaused}},
        {"paused in a replay, its window open", true, true, true, false, 22, false, false, {kPaused}},
        {"everything while aiming", true, false, false, true, 2, true, true, {kPaused, kCueSide, kFoul, kMiscue}},
        {"no cue side, foul or miscue while the computer thinks", false, false, false, true, 33, true, true, {}},
    };
    // The overlay state is new for each case, but the referee is shared by all of them, so both of
    // its flags are written every time, false included.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OverlayState state;
        state.PausedGame = c.paused;
        state.ActionReplay = c.replay;
        state.ReplayWindowVisible = c.replayWindow;
        state.CueSideClear = c.cueSide;
        state.mode = c.mode;
        ctx.referee.ShotFouled = c.fouled;
        ctx.referee.MiscueCalled = c.miscue;
        EXPECT_EQ(WordPictures(state, ctx.referee), c.words);
    }
}

TEST_F(ViewOverlaysTest, TheEndOfAGameByGameWinnerAndLine) {
    struct Case {
        const char* name;
        int32_t gameType;
        int16_t legs, winner, winnerScore;
        bool computer1, computer2;
        int32_t opponentIndex;
        int16_t iAmPlayer;
        bool replayWindow;
        std::vector<WordPicture> words;
    } cases[] = {
        {"snooker frame won against the computer", kFullSnooker, 0, 1, 40, false, true, 0, 1, false,
         {kGameOver, kWon}},
        {"snooker with the replay window open", kFullSnooker, 0, 1, 40, false, true, 0, 1, true, {kWon}},
        {"the computer wins off line: the taller lost picture", kShortSnooker, 0, 2, 40, false, true, 0, 1, false,
         {kGameOver, kLostOffLine}},
        {"the opponent wins on line", kFullSnooker, 0, 2, 40, false, false, 7, 1, false, {kGameOver, kLostOnLine}},
        {"I win on line", kFullSnooker, 0, 2, 40, false, false, 7, 2, false, {kGameOver, kWon}},
        {"on line without a winner", kFullSnooker, 0, 0, 0, false, false, 7, 1, false, {kGameOver}},
        {"two computers: no result", kFullSnooker, 0, 1, 40, true, true, 0, 0, false, {kGameOver}},
        {"Pool leg 1 of 3 won: next leg", kPool, 3, 1, 1, false, true, 0, 1, false, {kWon, kNextLeg}},
        {"Pool match 2 of 3 won", kPool, 3, 1, 2, false, true, 0, 1, false, {kGameOver, kWon}},
        {"9 Ball lost at 1 of 2: neither", kNineBall, 2, 2, 1, false, true, 0, 1, false, {kLostOffLine}},
    };
    // Pool and 9 Ball cases turn on the winner's score against half the legs: 1 of 3 is below half
    // and brings the next leg, 2 of 3 is above and ends the match, and 1 of 2 is exactly half and
    // brings neither. The snooker cases end with no legs set. With an opponent index of 0 the
    // winner is judged by which player is the computer; with 7 it is judged by IAmPlayer.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefereeState& ref = ctx.referee;
        ref.gameover = true;
        ref.CurrentGame.GameType = c.gameType;
        ref.Legs = c.legs;
        ref.Winner = c.winner;
        // Both scores are cleared first so that none remains from the case before. Winner 0 means
        // nobody won, and then neither player is given a score.
        ref.Player(1).Score = ref.Player(2).Score = 0;
        if (c.winner) ref.Player(c.winner).Score = c.winnerScore;
        ref.Player(1).IsComputer = c.computer1;
        ref.Player(2).IsComputer = c.computer2;
        ref.CurrentGame.OpponentIndex = c.opponentIndex;
        ref.IAmPlayer = c.iAmPlayer;
        OverlayState state;
        state.ReplayWindowVisible = c.replayWindow;
        EXPECT_EQ(WordPictures(state, ref), c.words);
    }
}

TEST_F(ViewOverlaysTest, NumbersOnlyForColoursOnTheTableAheadOfACueCam) {
    view.camera.Setup({-1, 0, 0.3f}, {1, 0, 0}, {0, 0, 1}, 0.1f, 10, 0.8f, 640.0f / 480, CameraTypeCue);
    // The count takes in all five balls, so each one that gets no digit is dropped for its own
    // reason: a negative value, a red, behind the camera or off the table.
    ctx.table.NumBalls = 5;
    Ball(1, {0, 0.2f, 0.03125f}, -4);
    Ball(2, {0.2f, 0, 0.03125f}, 1);               // a red
    Ball(3, {0.4f, 0.1f, 0.03125f}, 7);            // the black, ahead
    Ball(4, {-1.5f, 0, 0.03125f}, 5);              // behind the camera
    Ball(5, {0.6f, -0.1f, 0.03125f}, 6, false);    // off the table
    const std::vector<ValueDigit> digits = ColourBlindDigits(view);
    // An assertion rather than an expectation, since a wrong size must stop the test before
    // digits[0] is read.
    ASSERT_EQ(digits.size(), 1u);
    EXPECT_EQ(digits[0].value, 7);
    // Centred across the ball, its square just over the ball's top.
    const Vec3 centre = view.Toscreen({0.4f, 0.1f, 0.03125f});
    const Vec3 top = view.Toscreen({0.4f, 0.1f, 0.0625f});
    // The digit's position is 10 pixels left of the ball's centre and 17 above its projected top.
    // Half a pixel of tolerance lets the position be rounded to whole pixels.
    EXPECT_NEAR(digits[0].x + 10, centre.x, 0.5f);
    EXPECT_NEAR(digits[0].y + 17, top.y, 0.5f);
    EXPECT_LT(top.y, centre.y);
}

TEST_F(ViewOverlaysTest, AnOverheadCameraNumbersEveryColourAboveItsBall) {
    // With +x as the up vector, a larger x is higher on the screen. The 4 by 3 area has the same
    // shape as the 640 by 480 widget.
    view.camera.Setup({0, 0, 5}, {0, 0, 0}, {1, 0, 0}, 0.1f, 10, 0.8f, 640.0f / 480, CameraTypeOverhead, 4, 3);
    ctx.table.NumBalls = 3;
    // Each ball's value equals its index, which lets the loop below find the ball again from the
    // digit's value. Ball 1 is left as the fixture made it and must give no digit.
    Ball(2, {0.5f, 0.3f, 0.03125f}, 2);
    Ball(3, {-0.5f, -0.3f, 0.03125f}, 3);
    const std::vector<ValueDigit> digits = ColourBlindDigits(view);
    ASSERT_EQ(digits.size(), 2u);
    for (const ValueDigit& d : digits) {
        const Vec3 ball = ctx.table.Ball(d.value).Position;
        const Vec3 centre = view.Toscreen(ball);
        EXPECT_NEAR(d.x + 10, centre.x, 0.5f) << d.value;
        // From straight above, a ball's top projects to about the same pixel as its centre, so the
        // centre is the mark to clear here and not the top.
        EXPECT_LT(d.y + 17, centre.y) << d.value;  // up the screen: towards +x here
    }
}

TEST_F(ViewOverlaysTest, ThePercentagePictureBySideAndViewHeight) {
    view.camera.Setup({0, 0, 5}, {0, 0, 0}, {1, 0, 0}, 0.1f, 10, 0.8f, 640.0f / 480, CameraTypeOverhead, 4, 3);
    ctx.cuePose.Tip = {0.1f, 0, 0.03f};
    ctx.cuePose.Butt = {-1.3f, 0, 0.3f};
    struct Case {
        int height;
        const char* name;
        int16_t size;
    } cases[] = {{349, "!percs", 64}, {350, "!perc", 96}};
    // The two heights stand on either side of the change: 349 still gets the small picture and 350
    // the large one. The place is projected after the resize, so it is in pixels of the new
    // height.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        pb.resize(640, c.height);
        Vec2 at;
        QString name;
        int16_t size = 0;
        ASSERT_TRUE(PercentagePlace(view, at, name, size));
        EXPECT_EQ(name, QString::fromLatin1(c.name));
        EXPECT_EQ(size, c.size);
        // Off the cue's left side: 0.3 m towards +y for a cue pointing along +x.
        const Vec3 expected = view.Toscreen({0.1f, 0.3f, 0.03f});
        EXPECT_NEAR(at.x, expected.x, 0.01f);
        EXPECT_NEAR(at.y, expected.y, 0.01f);
    }
    // A tip far outside the view gets no picture.
    ctx.cuePose.Tip = {40, 0, 0.03f};
    // The whole cue moves, not just the tip, so it still points along +x and only its distance
    // changes. At x = 40 the tip is far beyond an area 3 high around the origin.
    ctx.cuePose.Butt = {38, 0, 0.3f};
    Vec2 at;
    QString name;
    int16_t size = 0;
    EXPECT_FALSE(PercentagePlace(view, at, name, size));
}

TEST_F(ViewOverlaysTest, InACueCamThePictureRidesAboveAndBeyondTheTip) {
    view.camera.Setup({-1.5f, 0, 0.4f}, {0.5f, 0, 0}, {0, 0, 1}, 0.1f, 10, 0.8f, 640.0f / 480, CameraTypeCue);
    ctx.cuePose.Tip = {0.0f, 0, 0.05f};
    ctx.cuePose.Butt = {-1.4f, 0, 0.05f};
    Vec2 at;
    QString name;
    int16_t size = 0;
    ASSERT_TRUE(PercentagePlace(view, at, name, size));
    // 5% of the cue beyond the tip, 0.1 to its right and 0.07 above.
    const Vec3 expected = view.Toscreen({0.07f, -0.1f, 0.12f});
    // The two offsets of 0.07 have different sources. The cue is 1.4 long, so 5% of it puts x at
    // 0.07, while the height is 0.05 + 0.07 = 0.12. A longer cue would move only the first. Right
    // of a cue pointing along +x is -y.
    EXPECT_NEAR(at.x, expected.x, 0.01f);
    EXPECT_NEAR(at.y, expected.y, 0.01f);
}
