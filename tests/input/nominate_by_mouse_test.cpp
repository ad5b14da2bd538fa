/*
 * Checks how pointing nominates a ball, either with a ray cast onto the table or, when cameraType
 * is 5, with a point tested against the score panel's ball buttons. Each test sets what is due in
 * the referee state and where the mouse points, and Nominatebymouse writes its pick to
 * NominatedBall. That field outlasts a call, so the case loops set it to 0 first.
 */
#include <gtest/gtest.h>

#include "input/nominate_by_mouse.h"
#include "aim_fixture.h"

namespace {

// The white, a red (1 point) and two colours one behind the other along
// the y axis, seen from above.
class NominateTest : public AimFixture {
protected:
    // With one red, ball 2 is the last red and the colours start at 3. Their values 5 and 6 differ
    // from their numbers, and a nomination stores the number.
    NominateTest() {
        Place(1, 0, -0.5f);
        Place(2, 0.3f, 0);
        Place(3, -0.3f, 0).Value = 5;
        Place(4, -0.3f, 0.2f).Value = 6;
        ctx.referee.NumReds = 1;
        Modes().mode = 1;
        aim.cameraType = 7;
    }
    // The pick ray straight down through (x, y).
    void PointAt(float x, float y) { sc.Mouse.ray = {{x, y, 1}, {x, y, -1}}; }
    // A ray along the table through both colours.
    void PointAlongBothColours() { sc.Mouse.ray = {{-0.3f, -1, 0.03f}, {-0.3f, 1, 0.03f}}; }
};

TEST_F(NominateTest, PointingAtABallOnTheTable) {
    struct Case {
        const char* name;
        int16_t ballOn;
        bool freeBall;
        int32_t mode, camera;
        float x, y;
        int16_t nominated;
    };
    // BallOn is 33 where a colour is due and 1 where a red is. The red at (0.3, 0) is refused at
    // 33, yet taken as ball 2 when the free ball flag is set.
    const Case cases[] = {
        {"a colour when a colour is on", 33, false, 1, 7, -0.3f, 0, 3},
        {"a colour in the Cue Cam", 33, false, 1, 3, -0.3f, 0, 3},
        {"a red when a colour is on", 33, false, 1, 7, 0.3f, 0, 0},
        {"a red as a free ball", 1, true, 1, 7, 0.3f, 0, 2},
        {"no ball", 33, false, 1, 7, 0.6f, 0.6f, 0},
        {"nothing due", 1, false, 1, 7, -0.3f, 0, 0},
        {"in the free view", 33, false, 1, 1, -0.3f, 0, 0},
        {"while the shot runs", 33, false, 22, 7, -0.3f, 0, 0},
        {"while the opponent plays", 33, false, 110, 7, -0.3f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctx.referee.NominatedBall = 0;
        ctx.referee.Players[1].BallOn = c.ballOn;
        ctx.referee.FreeBallFlag = c.freeBall;
        Modes().mode = c.mode;
        aim.cameraType = c.camera;
        PointAt(c.x, c.y);
        Nominatebymouse();
        EXPECT_EQ(ctx.referee.NominatedBall, c.nominated);
    }
}

TEST_F(NominateTest, EveryBallOnTheRayIsNominatedTheLastStays) {
    ctx.referee.Players[1].BallOn = 33;
    PointAlongBothColours();
    Nominatebymouse();
    // The ray meets ball 3 at y 0 before ball 4 at y 0.2, so the nearer ball does not win.
    EXPECT_EQ(ctx.referee.NominatedBall, 4);
    EXPECT_TRUE(aim.log.contains(QStringLiteral("Pointer 0")));
}

TEST_F(NominateTest, OnLineOnlyThePlayerOnTurnNominates) {
    ctx.referee.CurrentGame.OpponentIndex = 2;
    ctx.referee.Players[1].BallOn = 33;
    PointAt(-0.3f, 0);
    ctx.referee.IAmPlayer = 2;
    Nominatebymouse();
    EXPECT_EQ(ctx.referee.NominatedBall, 0);
    ctx.referee.IAmPlayer = 1;
    Nominatebymouse();
    EXPECT_EQ(ctx.referee.NominatedBall, 3);
    // A single queued line shows that the refused attempt sent nothing.
    EXPECT_EQ(Queued(), QStringList{QStringLiteral("NOMINATE^3]")});
}

TEST_F(NominateTest, PointingAtABallsButtonInTheScorePanel) {
    aim.cameraType = 5;
    // The panel maps MousePoint (x, y) to pixels (100 x, 100 y).
    aim.ballButtons[1] = RECT{0, 0, 40, 20};
    aim.ballButtons[2] = RECT{40, 0, 80, 20};
    aim.ballButtons[3] = RECT{80, 0, 120, 20};
    aim.ballButtons[4] = RECT{80, 0, 140, 20};
    struct Case {
        const char* name;
        Vec3 point;
        int16_t nominated;
    };
    // Point (1.1, 0.1) is pixel (110, 10), inside buttons 3 and 4, and the lower number wins. At
    // (0.8, 0.1) the pixel lies on the borders of buttons 2, 3 and 4, and a border does not count.
    const Case cases[] = {
        {"the first colour's button", {1.0f, 0.1f, 0}, 3},
        {"the first of two overlapping buttons", {1.1f, 0.1f, 0}, 3},
        {"the second where only it lies", {1.3f, 0.1f, 0}, 4},
        {"the last red's button, searched like a colour's", {0.5f, 0.1f, 0}, 2},
        {"the white's button", {0.2f, 0.1f, 0}, 0},
        {"on a button's edge", {0.8f, 0.1f, 0}, 0},
        {"below the buttons", {1.0f, 0.3f, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctx.referee.NominatedBall = 0;
        sc.MousePoint = c.point;
        Nominatebymouse();
        EXPECT_EQ(ctx.referee.NominatedBall, c.nominated);
    }
}

TEST_F(NominateTest, TheSpareTests) {
    // Measured to the bed's level from the centre.
    Ball(3).Position.z = 0;
    // With the centre at z 0 the distance is purely horizontal, and the limit lies between 0.03
    // and 0.032.
    EXPECT_TRUE(IsOnBall(3, -0.3f, 0.03f));
    EXPECT_FALSE(IsOnBall(3, -0.3f, 0.032f));

    aim.ballButtons[3] = RECT{80, 0, 120, 20};
    aim.ballButtons[4] = RECT{80, 0, 140, 20};
    HitTestBallButtons(100, 10);
    EXPECT_EQ(ctx.referee.NominatedBall, 0);  // nothing due
    ctx.referee.FreeBallFlag = true;
    HitTestBallButtons(100, 10);
    // Unlike Nominatebymouse, this search lets the later of two overlapping buttons win.
    EXPECT_EQ(ctx.referee.NominatedBall, 4);
}

}  // namespace
