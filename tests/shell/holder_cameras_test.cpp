// The main window's cameras: the frames place the Cue Cam, and the slew
// timer drops the Up and Down keys while the cue is aimed.
#include <gtest/gtest.h>

#include "engine/camera_type.h"
#include "engine/cls_camera.h"
#include "engine/cls_d3d_engine.h"
#include "engine/view_set.h"
#include "foundation/hive.h"
#include "platform/gfx/drawing_area.h"
#include "rules/referee_state.h"
#include "shell/holder.h"
#include "shell/main_loop.h"
#include "rules/modes.h"
#include "holder_fixture.h"

namespace {

TEST_F(HolderTest, TheFramesPlaceTheCueCamAndTheSlewTimerKeepsUpAndDownOutOfTheAim) {
    Holder holder({}, ProgramDir());
    Show(holder);
    ASSERT_TRUE(MainPass(holder));
    ASSERT_TRUE(holder.ViewSet());
    ClsViewSet& set = *holder.ViewSet();

    // Ball in hand in snooker: each frame glides the Cue Cam a fortieth of
    // the way to its view from beyond the baulk cushion.
    const int16_t cueCam = set.FindView(CameraTypeCue);
    ASSERT_GT(cueCam, 0);
    ASSERT_TRUE(set.view(cueCam).visible);
    holder.Game().referee.CurrentGame.GameType = kFullSnooker;
    Modes().mode = 3;
    holder.State().EnergySave = false;
    const Vec3 before = set.view(cueCam).camera.GetPosition();
    ASSERT_TRUE(MainPass(holder));
    const Vec3 after = set.view(cueCam).camera.GetPosition();
    EXPECT_FALSE(Vec3Equal(before, after));
    EXPECT_NEAR(after.z, before.z + (0.6f - before.z) * 0.025f, 1e-5);

    // The slew timer walks the current view's camera by the held keys,
    // except Up and Down while aiming.
    const int16_t free = cueCam;
    set.CurrentViewIndex = free;
    ClsCamera& cam = set.view(free).camera;
    cam.Setup({0, -3, 1}, {0, 0, 0}, {0, 0, 1}, cam.near, cam.far, cam.fov, cam.aspect, cam.CameraType);
    struct Case {
        const char* name;
        int32_t mode;
        int32_t movingAfter;
        bool cameraMoves;
    };
    const Case cases[] = {
        {"aiming", 2, MoveLeft, true},
        {"aiming, Up and Down alone", 2, 0, false},
        {"picking the cue ball", 1, MoveLeft | MoveUp | MoveDown, true},
    };
    for (const Case& c : cases) {
        Modes().mode = c.mode;
        holder.State().moving = c.movingAfter == 0 ? (MoveUp | MoveDown) : (MoveLeft | MoveUp | MoveDown);
        const Vec3 eye = set.view(free).camera.GetPosition();
        holder.Slewtimer_Timer();
        EXPECT_EQ(holder.State().moving, c.movingAfter) << c.name;
        EXPECT_EQ(!Vec3Equal(eye, set.view(free).camera.GetPosition()), c.cameraMoves) << c.name;
    }
    holder.State().moving = 0;

    Loop().ProgramEnding = true;
    MainShutdown(holder);
}

}  // namespace
