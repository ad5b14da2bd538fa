#include "shell/holder_cameras.h"
#include "foundation/interaction_modes.h"

#include "engine/cls_camera.h"
#include "rules/shot_control_state.h"
#include "render/pull_camera_in.h"
#include "shell/holder.h"

int32_t HolderCameras::mode() const { return h_.mode(); }
bool HolderCameras::PausedGame() const { return h_.PausedGame(); }
bool HolderCameras::ActionReplay() const { return h_.ActionReplay(); }
void HolderCameras::SetEnergySave() { h_.State().EnergySave = true; }
float HolderCameras::HeadOffset() const { return h_.startup.HeadOffset; }
Vec3 HolderCameras::ThinkStartWhite() const { return h_.Game().computer.ThinkStartWhite; }
int32_t HolderCameras::ReplayChase() const { return h_.Game().replay.ReplayChase; }
int32_t HolderCameras::ReplayTrack() const { return h_.Game().replay.ReplayTrack; }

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
