#include "shell/holder_cameras.h"
#include "foundation/interaction_modes.h"

#include "engine/cls_camera.h"
#include "rules/shot_control_state.h"
#include "render/pull_camera_in.h"
#include "shell/holder.h"

float HolderCameras::HeadOffset() const { return h_.startup.HeadOffset; }

Vec3 HolderCameras::PullCameraIn(const CuePose& cue, float back, float height) {
    ClsViewSet* views = h_.ViewSet();
    if (!views) return {};
    return ::PullCameraIn(*views, ShotControl().CameraBallPosition, cue, back, height);
}

void Holder::Slewtimer_Timer() {
    // The Up and Down keys do not move the camera while the cue is swung.
    if (mode() == kSwingCue) loop_.moving &= ~(MoveUp | MoveDown);
    if (viewSet_) viewSet_->SlewCurrentCamera(ShotControl().Mouse);
}
