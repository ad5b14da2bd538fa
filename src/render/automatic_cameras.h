#pragma once
// The automatic cue camera. Every frame each Cue Cam view's camera closes a
// fixed fraction of the way to a target camera chosen by what is happening:
// following the cue while aiming, showing the cue ball (or the colour on)
// while the ball to strike is picked, looking up the table from beyond the
// baulk cushion for ball in hand, following the balls while a shot runs or
// the computer thinks, and the chase and track choices of the action replay.
// The camera never jumps: each glide is exponential.
//
// What the cameras read of the main window goes through CameraWindow; the
// game's shares (the mode, the loop's flags, the referee, table, cue, shot
// control, the computer's start of turn and the replay's choices) are read
// directly. A camera come to rest sets the loop's EnergySave, which stops
// the drawing until something wakes it.
#include <cstdint>

#include "foundation/vector_math.h"
#include "physics/cue_pose.h"

class ClsCamera;
class ClsView;

class CameraWindow {
public:
    virtual ~CameraWindow() = default;
    // The aiming eye's sideways offset, metres (the setting "HeadOffset").
    virtual float HeadOffset() const = 0;
    // The eye behind the cue ball outside the table; (0, 0, 0) without a Cue Cam.
    virtual Vec3 PullCameraIn(const CuePose& cue, float back, float height) = 0;
};

// Field-of-view constants of the rules.
constexpr float kAimingFov = static_cast<float>(3.1415926784 / 4.1);
constexpr float kWideFov = static_cast<float>(3.1415926784 / 3);
constexpr float kFollowFov = static_cast<float>(3.1415926784 / 4);

// When any ball 1..NumBalls on the table is not at rest: focus := the
// balls' positions weighted by their speeds (the cue ball's weight halved,
// so the camera does not simply chase the white) and fov := pi/4. With no
// ball moving both stay as they are.
void FindFocus(Vec3& focus, float& fov);

class AutomaticCameras {
public:
    explicit AutomaticCameras(CameraWindow& window) : window_(window) {}

    // The look-at point the camera glides towards in modes 22 and 33 and in
    // replays; the aiming rule leaves its own there too.
    Vec3 CamTarget;
    // The replay focus of the previous frame.
    Vec3 LastReplayFocus;

    // Applies the rule of the moment to view v's camera (a Cue Cam).
    void DirectCamera(ClsView& v);

private:
    void Aiming(ClsView& v);
    void PickingCueBall(ClsView& v);
    void BallInHand(ClsView& v);
    void RunningShot(ClsView& v);
    void Replay(ClsView& v);
    // Replaces v's camera by the glide p (eye, fov, aspect) and f (look-at)
    // of the way to a camera at eye looking at lookAt with fov.
    static void Glide(ClsView& v, const Vec3& eye, const Vec3& lookAt, float fov, float p, float f);

    CameraWindow& window_;
};
