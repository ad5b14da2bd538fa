#include <gtest/gtest.h>

#include "engine/engine_parts.h"
#include "physics/tick_fixture.h"
#include "render/pull_camera_in.h"

namespace {

class TwoViews : public EngineViews {
public:
    int16_t Views() const override { return 2; }
    int32_t CameraType(int16_t i) const override { return i == 2 ? cueCamera : 7; }
    int32_t cueCamera = 3;
};

class PullCameraInTest : public ::testing::Test, protected TickFixture {};

TEST_F(PullCameraInTest, TheEyeStandsBeyondTheCushionBehindTheBall) {
    TwoViews views;
    Place(1, 0.1f, 0.5f);
    const float R = ctx.physics.BallRadius;
    ctx.table.BaulkPoint = {0, -1.2f, R};
    CuePose cue;
    struct Case {
        const char* name;
        Vec3 butt;
        float back, height;
        Vec3 eye;
    };
    const Case cases[] = {
        // Straight down the table: the bottom cushion, then 0.6 m further.
        {"down", {0.1f, -1.0f, 0.4f}, 0.6f, 0.6f, {0.1f, -kHalfLength - 0.6f, 0.6f}},
        // Across: the right cushion, then 1 m further out.
        {"across", {1.5f, 0.5f, 0.2f}, 1.0f, 0.6f, {kHalfWidth + 1.0f, 0.5f, 0.6f}},
    };
    for (const Case& c : cases) {
        cue.Butt = c.butt;
        const Vec3 eye = PullCameraIn(views, Ball(1).Position, cue, c.back, c.height);
        EXPECT_NEAR(eye.x, c.eye.x, 1e-3) << c.name;
        EXPECT_NEAR(eye.y, c.eye.y, 1e-3) << c.name;
        EXPECT_EQ(eye.z, c.height) << c.name;
    }

    // The ball off the table: the baulk point is the target, the butt beyond it.
    Ball(1).OnTable = false;
    cue.Butt = {0, -1.0f, R};
    const Vec3 eye = PullCameraIn(views, Vec3{5, 5, 5}, cue, 0.5f, 0.6f);
    EXPECT_NEAR(eye.x, 0, 1e-4);
    EXPECT_NEAR(eye.y, kHalfLength + 0.5f, 1e-3);  // on the butt's side

    // No cushion in the way (no table): 2 m back, then further.
    ctx.inPlay.Zone.reset();
    Ball(1).OnTable = true;
    cue.Butt = {0.1f, -1.0f, RestZ()};
    const Vec3 far = PullCameraIn(views, Ball(1).Position, cue, 0.6f, 0.6f);
    EXPECT_NEAR(far.y, 0.5f - 2 - 0.6f, 1e-3);

    // No Cue Cam: nothing.
    views.cueCamera = 1;
    EXPECT_TRUE(Vec3Equal(PullCameraIn(views, Ball(1).Position, cue, 0.6f, 0.6f), Vec3{}));
}

}  // namespace
