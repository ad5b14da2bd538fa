/*
 * Keeps a camera as two world points, eye and focus, plus an up vector, and derives the axes and
 * matrices from them on each call, so no cached matrix can go stale. Layout blocks, clones and
 * tweens fill the fields through Setup, table records by direct assignment, and neither path
 * touches the slew rates. Move changes the same fields in a fixed order: zoom, roll, key shift,
 * then slew. An Overhead zoom or roll also makes the host save the layout.
 */
#include "engine/cls_camera.h"

#include <QString>
#include <limits>

#include "engine/camera_host.h"
#include "engine/camera_state.h"
#include "engine/camera_type.h"
#include "foundation/log.h"
#include "foundation/turns.h"
#include "foundation/vector_math.h"
#include "platform/gfx/d3dx_math.h"
#include "platform/system/program_error.h"

namespace {

constexpr double kPi = kHalfTurn;
const Vec3 kWorldUp{0, 0, 1};

// Field-of-view limits of the zoom keys, tested before each step.
const float kNarrowestFov = static_cast<float>(kPi / 15);
const float kWidestFov = static_cast<float>(kPi / 2);
// The limit is tested before the step, so fov can end up to one step past it: 0.21 is still above
// pi/15 (about 0.2094) and goes down to 0.16.
constexpr double kFovStep = 0.05;
// The Overhead view's zoom scales its area by this per step.
constexpr double kOrthoZoom = 0.98;
// One roll step.
constexpr double kRollStep = kPi / 40;

// The orthographic view's clip planes, whatever near and far hold.
constexpr float kOrthoNear = 0.1f;
constexpr float kOrthoFar = 15;

Matrix RotationAxis(const Vec3& axis, double angle) {
    Matrix m;
    D3DXMatrixRotationAxis(m, axis, static_cast<float>(angle));
    return m;
}

}  // namespace

bool ClsCamera::Slewing() const {
    return slewVec_.x != 0 || slewVec_.y != 0 || slewVec_.z != 0;
}

void ClsCamera::PutToFile(RecordWriter& ff) const {
    WriteLayoutCamera(ff, {position_, focus_, up_, near, far, aspect, fov, CameraType, OrthoWidth,
                           OrthoHeight});
}

void ClsCamera::GetFromFile(RecordReader& ff) {
    const LayoutCamera c = ReadLayoutCamera(ff);
    // Setup takes fov before aspect, while the layout block holds aspect first. Both are floats,
    // so a swapped pair would compile without complaint.
    Setup(c.position, c.focus, c.up, c.near, c.far, c.fov, c.aspect, c.CameraType, c.OrthoWidth,
          c.OrthoHeight);
}

Matrix ClsCamera::ViewMatrix(bool mirrored) const {
    Vec3 offset;
    const CameraHost& host = TheCameraHost();
    // The same offset goes to eye and focus, so the picture slides without turning. Outside the
    // editor it stays zero.
    if (host.EditingTable()) offset = Vec3Scale(host.GridNormal(), Cameras().EditorGridDepth);
    const Vec3 eye = Vec3Add(position_, offset);
    const Vec3 at = Vec3Add(focus_, offset);
    Matrix m;
    if (mirrored) {
        D3DXMatrixLookAtRH(m, eye, at, up_);
    } else {
        D3DXMatrixLookAtLH(m, eye, at, up_);
    }
    return m;
}

// Not const, because a zero width is replaced in the camera itself; later calls then find 4 and do
// not report again.
Matrix ClsCamera::ProjectionMatrix(bool mirrored) {
    Matrix m;
    if (CameraType == CameraTypeOverhead) {
        if (OrthoWidth == 0) {
            ReportError(QStringLiteral("Orthwidth=0"), false);
            OrthoWidth = 4;
        }
        D3DXMatrixOrthoLH(m, OrthoWidth, OrthoHeight, kOrthoNear, kOrthoFar);
    } else if (mirrored) {
        D3DXMatrixPerspectiveFovRH(m, fov, aspect, near, far);
    } else {
        D3DXMatrixPerspectiveFovLH(m, fov, aspect, near, far);
    }
    return m;
}

Vec3 ClsCamera::invector() const { return Vec3Normalize(Vec3Sub(focus_, position_)); }

// The cross product is taken the other way round from Move's S, so the two point opposite ways:
// looking along +y, this gives +x and S gives -x. A vertical view has no side axis, as the product
// is then zero.
Vec3 ClsCamera::sideways() const { return Vec3Normalize(Vec3Cross(invector(), kWorldUp)); }

ClsCamera ClsCamera::Clone() const {
    ClsCamera c;
    c.Setup(position_, focus_, up_, near, far, fov, aspect, CameraType, OrthoWidth, OrthoHeight);
    return c;
}

ClsCamera ClsCamera::Tween(const ClsCamera& dest, float howfar, float TweenFocus) const {
    // -1 is compared exactly and serves as the mark for no separate focus rate. Scalars blend
    // linearly: fov 1.0 towards 0.6 with howfar 0.25 gives 0.9.
    if (TweenFocus == -1) TweenFocus = howfar;
    ClsCamera c = Clone();
    c.Setup(Vec3Lerp(position_, dest.position_, howfar), Vec3Lerp(focus_, dest.focus_, TweenFocus),
            kWorldUp, near, far, fov + (dest.fov - fov) * howfar,
            aspect + (dest.aspect - aspect) * howfar, CameraType, OrthoWidth, OrthoHeight);
    return c;
}

void ClsCamera::Setup(const Vec3& i_Position, const Vec3& i_focus, const Vec3& i_up, float i_near,
                      float i_far, float i_fov, float i_aspect, int32_t i_cameratype,
                      float i_OrthoWidth, float i_OrthoHeight) {
    position_ = i_Position;
    focus_ = i_focus;
    up_ = i_up;
    near = i_near;
    far = i_far;
    fov = i_fov;
    aspect = i_aspect;
    CameraType = i_cameratype;
    OrthoWidth = i_OrthoWidth;
    OrthoHeight = i_OrthoHeight;
}

CameraRecord ClsCamera::GetCameraRecord() const {
    // Checked before the cast, which would otherwise drop the high bits silently: 65539 would be
    // stored as 3, the Cue type.
    if (CameraType < std::numeric_limits<int16_t>::min() ||
        CameraType > std::numeric_limits<int16_t>::max()) {
        RaiseError(QStringLiteral("Overflow"), 6);
    }
    CameraRecord r;
    r.position = position_;
    r.focus = focus_;
    r.up = up_;
    r.near = near;
    r.far = far;
    r.fov = fov;
    r.OrthoWidth = OrthoWidth;
    r.OrthoHeight = OrthoHeight;
    r.CameraType = static_cast<int16_t>(CameraType);
    r.aspect = aspect;
    return r;
}

void ClsCamera::SetFromCameraRecord(const CameraRecord& record) {
    position_ = record.position;
    focus_ = record.focus;
    up_ = record.up;
    near = record.near;
    far = record.far;
    aspect = record.aspect;
    // The perspective scale is the cotangent of half the fov, which has no finite value at 0.
    fov = record.fov == 0 ? 1.0f : record.fov;
    OrthoWidth = record.OrthoWidth;
    OrthoHeight = record.OrthoHeight;
    CameraType = record.CameraType;
}

void ClsCamera::ShiftPlanes(float dist) {
    near += dist;
    far += dist;
}

void ClsCamera::Move(int32_t Direction, bool slew) {
    // The camera's frame: F into the picture, S to its right, D down it
    // (when F is level).
    const Vec3 F = invector();
    // Built from the world vertical and not from up_, so a rolled camera still moves level. With F
    // = (0, 1, 0), S is (-1, 0, 0) and D is (0, 0, -1).
    const Vec3 S = Vec3Normalize(Vec3Cross(kWorldUp, F));
    const Vec3 D = Vec3Normalize(Vec3Cross(S, F));
    // A distance per call; no elapsed time enters, so the speed follows how often Move is called.
    const float step = Cameras().CameraStep;

    // Of two opposite keys held together the first wins.
    float forward = 0, side = 0, vertical = 0;
    if (Direction & MoveForward) {
        forward = step;
    } else if (Direction & MoveBack) {
        forward = -step;
    }
    if (Direction & MoveLeft) {
        side = -step;
    } else if (Direction & MoveRight) {
        side = step;
    }
    if (Direction & MoveUp) {
        vertical = -step;
    } else if (Direction & MoveDown) {
        vertical = step;
    }

    CameraHost& host = TheCameraHost();
    const bool overhead = CameraType == CameraTypeOverhead;

    // Zoom: the Overhead view scales its area and keeps it in the layout;
    // a perspective view narrows or widens its fov within the limits.
    if (Direction & ZoomIn) {
        // Both sides take the same factor, so the shape of the area is kept: a width of 4 becomes
        // 3.92.
        if (overhead) {
            OrthoWidth = static_cast<float>(OrthoWidth * kOrthoZoom);
            OrthoHeight = static_cast<float>(OrthoHeight * kOrthoZoom);
            host.SetCurrentViewOrtho(OrthoWidth, OrthoHeight);
            host.SaveLayout();
        } else if (fov > kNarrowestFov) {
            fov = static_cast<float>(fov - kFovStep);
        }
    }
    // A separate test and not an else: with both zoom bits held, an Overhead view shrinks and
    // grows back in the same call.
    if (Direction & ZoomOut) {
        if (overhead) {
            OrthoWidth = static_cast<float>(OrthoWidth / kOrthoZoom);
            OrthoHeight = static_cast<float>(OrthoHeight / kOrthoZoom);
            host.SetCurrentViewOrtho(OrthoWidth, OrthoHeight);
            host.SaveLayout();
        } else if (fov < kWidestFov) {
            fov = static_cast<float>(fov + kFovStep);
        }
    }

    // Roll about the view direction.
    if (Direction & RollClockwise) {
        // Only up_ turns; eye and focus stay put. A step is 4.5 degrees, so 80 of them make a full
        // circle.
        up_ = Vec3Transform(up_, RotationAxis(F, -kRollStep));
        if (overhead) host.SaveLayout();
    }
    if (Direction & RollAnticlockwise) {
        up_ = Vec3Transform(up_, RotationAxis(F, kRollStep));
        if (overhead) host.SaveLayout();
    }

    // Eye and focus get the same shift, so the view direction and distance survive and the F and S
    // taken above still hold for the slew below.
    if (Direction != 0) {
        const Vec3 t =
            Vec3Add(Vec3Add(Vec3Scale(S, side), Vec3Scale(D, vertical)), Vec3Scale(F, forward));
        position_ = Vec3Add(position_, t);
        focus_ = Vec3Add(focus_, t);
    }

    if (Vec3Length(slewVec_) == 0) return;
    Matrix m;
    if (slew) {
        // Orbit the focus.
        D3DXMatrixMultiply(m, RotationAxis(S, slewVec_.y), RotationAxis(kWorldUp, -slewVec_.x));
        // In Direct3D's row-vector order the left matrix acts first: the tilt about S, then the
        // turn about the vertical. S belongs to the old heading, so turning first would tilt about
        // the wrong axis. The rotation keeps the orbit radius, and the z rate plays no part here.
        const Vec3 v = Vec3Transform(Vec3Sub(position_, focus_), m);
        position_ = Vec3Add(focus_, v);
    } else {
        // Turn, then walk along the new view direction; the focus keeps its
        // distance.
        D3DXMatrixMultiply(m, RotationAxis(S, -slewVec_.y), RotationAxis(kWorldUp, -slewVec_.x));
        const Vec3 v = Vec3Transform(Vec3Sub(focus_, position_), m);
        // With the focus 5 ahead and a z rate of 2, the eye walks 2 along the turned direction and
        // the focus is set 5 beyond it; a negative rate walks backwards.
        position_ = Vec3Add(position_, Vec3Scale(Vec3Normalize(v), slewVec_.z));
        focus_ = Vec3Add(position_, v);
    }
}
