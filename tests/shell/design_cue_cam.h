#pragma once
// The start table in design mode seen through the Cue Cam from one side
// (eye (0.4, -2.6, 1.5) looking at the middle of the bed), the message boxes
// put away and the pointer on the grid itself, for tests that point at the
// table as a person editing it does.
#include "engine/camera_type.h"
#include "rules/shot_control_state.h"
#include "window_picture_fixture.h"

class DesignCueCamTest : public WindowPictureTest {
protected:
    // The Cue Cam view, current; the holder started and in design mode.
    ClsView& DesignCueCam(Holder& holder) {
        Start(holder, 2);
        ShiftEscape(holder);
        HideBoxes();
        EXPECT_TRUE(holder.EditingTable());
        ClsViewSet& views = *holder.ViewSet();
        const int16_t cue = views.FindView(CameraTypeCue);
        EXPECT_GT(cue, 0);
        views.CurrentViewIndex = cue;
        ClsView& view = views.view(cue);
        ClsCamera& cam = view.camera;
        cam.Setup({0.4f, -2.6f, 1.5f}, {0, 0, 0}, {0, 0, 1}, cam.near, cam.far, cam.fov, cam.aspect, CameraTypeCue);
        holder.State().ResizedAt = 0;
        ShotControl().WheelOffset = 0;
        return view;
    }
    // Where world point p shows in view, in the drawing area's pixels.
    static Vec2 Pointer(ClsView& view, const Vec3& p) {
        const Vec3 s = view.Toscreen(p);
        const RECT r = view.FormRect();
        return {s.x + static_cast<float>(r.Left), s.y + static_cast<float>(r.Top)};
    }
};
