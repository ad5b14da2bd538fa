/*
 * Chooses one camera rule per call from the loop's flags and the mode, works out an eye and a
 * look-at point, and moves the view's camera part of the way there. DirectCamera makes the choice
 * and the rules pass their result to Glide. AimCamPos and CamTarget outlast the frame: aiming
 * leaves its eye and target in them, and the picking, running-shot and replay rules start from
 * what they find there. A rule that sets only one of them therefore relies on an earlier frame for
 * the other.
 */
#include "render/automatic_cameras.h"
#include "foundation/interaction_modes.h"

#include <QWidget>

#include "context/replay_state.h"
#include "engine/cls_view.h"
#include "engine/view_set.h"
#include "foundation/clock.h"
#include "opponent/computer_state.h"
#include "rules/shot_control_state.h"
#include "physics/ball_queries.h"
#include "physics/physics_params.h"
#include "physics/table_in_play.h"
#include "physics/table_state.h"
#include "rules/loop_state.h"
#include "rules/modes.h"
#include "rules/players.h"
#include "rules/referee_state.h"

namespace {

constexpr Vec3 kUp{0, 0, 1};
// How long the camera shows the cue ball once picking it began, seconds.
constexpr float kPickingGlide = 2.5f;
// The running shot's eye moves behind the cue ball this long after the strike.
constexpr double kPullInDelay = 1.1;
// Height added to a chasing eye.
constexpr float kLift = 0.3f;

// True when the player at the table sits at this machine: both humans are local, or the current
// player is this program's own.
bool LocalTurn() {
    RefereeState& ref = Referee();
    return BothHumanLocal(ref) || ref.CurrentPlayer == ref.IAmPlayer;
}

// p outside the box [left, right] x [top, bottom], given as fractions of the
// view's picture.
bool OutsideMiddle(ClsView& v, const Vec3& p, float left, float right, float top, float bottom) {
    const Vec3 s = v.Toscreen(p);
    const RECT r = v.PixelRect();
    const float w = static_cast<float>(r.Right);
    const float h = static_cast<float>(r.Bottom);
    return s.x < left * w || s.x > right * w || s.y < top * h || s.y > bottom * h;
}

Vec3 Lifted(Vec3 p, float by) {
    p.z += by;
    return p;
}

// The point `back` metres behind a moving ball along its velocity, lifted.
Vec3 Behind(const BallRecord& b, float back) {
    return Lifted(Vec3Sub(b.Position, Vec3Scale(Vec3Normalize(b.Velocity), back)), kLift);
}

}  // namespace

// The weights are speeds, so a fast ball draws the focus more than a slow one. A cue ball at speed
// 2 and another ball at speed 1 weigh the same, and the focus lies midway between them.
void FindFocus(Vec3& focus, float& fov) {
    TableState& table = Table();
    // Sums in double: a single moving ball's weighted position divided by
    // its weight gives back its position exactly.
    double sx = 0, sy = 0, sz = 0, total = 0;
    for (int i = 1; i <= table.NumBalls; ++i) {
        const BallRecord& b = table.Ball(i);
        if (!b.OnTable || b.AtRest) continue;
        float w = Vec3Length(b.Velocity);
        if (i == 1) w = w / 2;
        total += w;
        sx += static_cast<double>(b.Position.x) * w;
        sy += static_cast<double>(b.Position.y) * w;
        sz += static_cast<double>(b.Position.z) * w;
    }
    // Without a moving ball the division below would be by zero.
    if (total == 0) return;
    focus = {static_cast<float>(sx / total), static_cast<float>(sy / total), static_cast<float>(sz / total)};
    fov = kFollowFov;
}

// The target borrows near, far, aspect and camera type from the present camera, so the tween
// changes only the eye, the look-at point and the field of view.
void AutomaticCameras::Glide(ClsView& v, const Vec3& eye, const Vec3& lookAt, float fov, float p, float f) {
    ClsCamera target;
    const ClsCamera& cam = v.camera;
    target.Setup(eye, lookAt, kUp, cam.near, cam.far, fov, cam.aspect, cam.CameraType);
    v.camera = cam.Tween(target, p, f);
}

void AutomaticCameras::DirectCamera(ClsView& v) {
    const bool paused = Loop().PausedGame;
    const int32_t mode = Modes().mode;
    // The replay is tested first because the mode is not consulted during one. A paused replay
    // moves its camera only once the balls have stopped.
    if (Loop().ActionReplay && (!paused || AllBallsStopped())) {
        Replay(v);
    } else if (!paused && (mode == kSwingCue || mode == kChalkSpot)) {
        Aiming(v);
    } else if (!paused && mode == kPickCueBall && LocalTurn()) {
        PickingCueBall(v);
    } else if (mode == kBallInHand) {
        // Unlike the other mode rules, this one also runs while the game is paused.
        const int32_t game = Referee().CurrentGame.GameType;
        // In 9 Ball after the break the camera stays where the player left it.
        if (IsSnookerGame(game) || game == kPool || Referee().Breakshot) BallInHand(v);
    } else if (!paused && (mode == kRunningShot || mode == kComputerThinking)) {
        RunningShot(v);
    }
}

void AutomaticCameras::Aiming(ClsView& v) {
    const CuePose& cue = Cue();
    const Vec3 T = cue.Tip;
    const Vec3 S = cue.Butt;
    const Vec3 C = Table().Ball(Physics().SelectedCueBall).Position;
    const Vec3 d = Vec3Normalize(Vec3Sub(S, T));
    const Vec3 side = Vec3Normalize(Vec3Cross(d, kUp));

    // The eye starts 45% of the way from the tip to the butt and is then shifted sideways by the
    // head offset.
    Vec3 E = Vec3Add(Vec3Add(T, Vec3Scale(Vec3Sub(S, T), 0.45f)), Vec3Scale(side, window_.HeadOffset()));
    // The height is scaled before the limits apply: 0.1 becomes 0.23, which the two pool games
    // raise to 0.25 and the others keep.
    E.z = 2.3f * E.z;
    float fov = kAimingFov;
    const int32_t game = Referee().CurrentGame.GameType;
    if ((game == kPool || game == kNineBall) && E.z < 0.25f) E.z = 0.25f;
    if (E.z < 0.15f) E.z = 0.15f;

    Vec3 L;
    if (E.z > 0.7f) {
        // A steeply raised cue would hide the table: look past the ball from
        // close behind it, through a faded cue.
        E = Vec3Add(C, Vec3Scale(d, 0.3f));
        // Overrides the height that came with the ball's position, so the eye stays at 0.7 however
        // steep the cue is.
        E.z = 0.7f;
        E = Vec3Sub(E, Vec3Scale(side, 0.1f));
        Cue().CueFade = 0.6f;
        L = Vec3Sub(C, Vec3Scale(d, 0.35f));
        fov = kWideFov;
    } else {
        // Undoes the fade of the steep case, which would otherwise last after the cue is lowered.
        Cue().CueFade = 1;
        // The look-at point lies far beyond the ball, on the line from the cue's reference point
        // through it.
        L = Vec3Add(C, Vec3Scale(Vec3Sub(C, cue.RefPoint), 10));
    }

    CamTarget = L;
    // Eye and focus are noted before the glide, so the test afterwards measures this frame's
    // movement. The limit is a squared distance: 1e-8 stands for 0.0001.
    const Vec3 eyeBefore = v.camera.GetPosition();
    const Vec3 focusBefore = v.camera.GetFocus();
    Glide(v, E, L, fov, 0.1f, 0.1f);
    AimCamPos = E;
    if (Vec3DistSq(eyeBefore, v.camera.GetPosition()) < 1e-8f &&
        Vec3DistSq(focusBefore, v.camera.GetFocus()) < 1e-8f)
        Loop().EnergySave = true;
}

void AutomaticCameras::PickingCueBall(ClsView& v) {
    // After the glide time the camera is left as it is and drawing may rest, even if the target
    // was not reached.
    if (SecondsSinceMidnight() >= ShotControl().SetPickingCueBallAt + kPickingGlide) {
        Loop().EnergySave = true;
        return;
    }
    TableState& table = Table();
    const RefereeState& ref = Referee();
    const Vec3 white = table.Ball(1).Position;
    Vec3 L = white;
    L.z = 0.2f;

    // Without a colour on, the eye stays where the last rule to set AimCamPos left it.
    Vec3 E = AimCamPos;
    if (IsSnookerGame(ref.CurrentGame.GameType)) {
        const int16_t on = Referee().Player(ref.CurrentPlayer).BallOn;
        // With 15 reds this covers balls 17 to 22.
        if (on >= ref.NumReds + 2 && on <= ref.NumReds + 7) {
            // The colour on: look at the white from beyond it, away from the colour.
            const Vec3 away = Vec3Normalize(Vec3Sub(table.Ball(on).Position, white));
            E = Lifted(Vec3Sub(white, Vec3Scale(away, 1.5f)), 0.5f);
        }
    }
    Glide(v, E, L, v.camera.fov, 0.04f, 0.04f);
}

void AutomaticCameras::BallInHand(ClsView& v) {
    const TableFrame& frame = InPlay().TableFrame;
    const Vec3 axis = Vec3Normalize(Vec3Sub(frame.HeadPoint, frame.FootPoint));
    // The axis points from foot to head, so subtracting it puts the eye 0.15 beyond the foot
    // point, outside the frame.
    Vec3 E = Vec3Sub(frame.FootPoint, Vec3Scale(axis, 0.15f));
    E.z = 0.6f;
    const Vec3 L = Table().BaulkPoint;

    const Vec3 eyeBefore = v.camera.GetPosition();
    const Vec3 focusBefore = v.camera.GetFocus();
    Glide(v, E, L, kWideFov, 0.025f, 0.025f);
    // The limit is squared here too: eye and focus must each move less than 0.001 in the frame.
    if (Vec3DistSq(eyeBefore, v.camera.GetPosition()) < 1e-6f &&
        Vec3DistSq(focusBefore, v.camera.GetFocus()) < 1e-6f)
        Loop().EnergySave = true;
}

void AutomaticCameras::RunningShot(ClsView& v) {
    float fov = kWideFov;
    RefereeState& ref = Referee();
    // A non-zero LastShotTime means the pull-in is still due. Clearing it below makes it happen
    // once per shot, and it is cleared on a remote player's turn too, where the eye stays put.
    if (ref.LastShotTime != 0 && HighResClock() > ref.LastShotTime + kPullInDelay) {
        if (LocalTurn()) AimCamPos = window_.PullCameraIn(Cue(), 1.0f, 0.6f);
        ref.LastShotTime = 0;
    }

    // Starts from the present focus, which FindFocus leaves alone when no ball moves.
    Vec3 F = v.camera.GetFocus();
    if (Modes().mode == kComputerThinking)
        CamTarget = Vec3Scale(Computer().ThinkStartWhite, 0.5f);
    else
        FindFocus(F, fov);

    // Re-aim only when the action leaves the middle of the picture.
    if (OutsideMiddle(v, F, 0.3f, 0.7f, 0.3f, 0.7f)) CamTarget = F;
    Glide(v, AimCamPos, CamTarget, fov, 0.05f, 0.05f);
}

// Combines two independent choices: the track sets what the camera looks at, the chase sets where
// it stands.
void AutomaticCameras::Replay(ClsView& v) {
    TableState& table = Table();
    const int16_t firstHit = Referee().FirstBallHit;
    const float R = Physics().BallRadius;
    float fov = v.camera.fov;
    Vec3 F = v.camera.GetFocus();

    const int32_t track = ::Replay().ReplayTrack;
    switch (track) {
        case 0:
            CamTarget = F;
            break;
        case 1:
            F = table.Ball(1).Position;
            break;
        case 2:
            if (firstHit != 0) F = table.Ball(firstHit).Position;
            break;
        case 3: {
            // Before any ball is hit the cue ball stands in for it.
            const BallRecord& b = table.Ball(firstHit != 0 ? firstHit : 1);
            // Looks ahead of the ball by five times its velocity.
            F = Vec3Add(b.Position, Vec3Scale(b.Velocity, 5));
            break;
        }
        case 4:
            if (!AllBallsStopped())
                FindFocus(F, fov);
            else
                CamTarget = F;
            break;
        default:
            break;
    }

    // Lead the motion: aim ahead of where the focus is going.
    if (track > 0 || OutsideMiddle(v, F, 0.2f, 0.8f, 0.3f, 0.7f))
        CamTarget = Vec3Add(F, Vec3Scale(Vec3Sub(F, LastReplayFocus), 10));
    // Kept for the next frame's lead: a focus that moved 0.02 since the last frame puts the target
    // 0.2 ahead of it.
    LastReplayFocus = F;

    const BallRecord& white = table.Ball(1);
    const BallRecord& hit = table.Ball(firstHit);
    switch (::Replay().ReplayChase) {
        case 0:
            AimCamPos = v.camera.GetPosition();
            break;
        case 1:
            // A standing ball gives no direction to stay behind, so the cue's velocity supplies
            // one.
            if (white.Velocity.x == 0)
                AimCamPos = Lifted(Vec3Sub(white.Position, Vec3Normalize(Cue().CueVelocity)), kLift);
            else
                AimCamPos = Behind(white, 1.0f);
            break;
        case 2:
            if (hit.Velocity.x == 0)
                AimCamPos = Vec3Lerp(hit.Position, white.Position, 0.3f);
            else if (hit.Position.z > R)
                AimCamPos = Behind(hit, 0.4f);
            break;
        case 3:
            // Once the ball is off the table or in a pocket, the eye keeps its last place.
            if (!hit.OnTable || hit.RestingInPocket) break;
            if (hit.Velocity.x != 0) {
                if (hit.Position.z > R) AimCamPos = Behind(hit, 0.7f);
            } else if (white.Velocity.x == 0) {
                AimCamPos = Lifted(Vec3Sub(white.Position, Vec3Scale(Vec3Normalize(Cue().CueVelocity), 0.6f)),
                                   0.03f);
            } else if (white.Position.z >= R) {
                AimCamPos = Behind(white, 1.0f);
            }
            break;
        default:
            break;
    }

    // The look-at point closes faster than the eye, so the camera turns towards the action before
    // it arrives.
    Glide(v, AimCamPos, CamTarget, fov, 0.05f, 0.075f);
}
