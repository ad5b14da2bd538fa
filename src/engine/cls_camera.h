#pragma once
// The camera of one view: eye, focus and up, the clip planes, the field of
// view and aspect of a perspective view and the visible area of the
// orthographic Overhead view. It builds the view and projection matrices,
// moves under the held camera keys and the mouse slew, blends towards another
// camera, and is stored in two fixed forms: the 64-byte block of the layout
// files and the 80-byte CameraRecord of table scenes and saved games.
//
// A new camera has every field zero until Setup, GetFromFile or
// SetFromCameraRecord fills it.
#include <cstdint>

#include "scene/camera_record.h"
#include "platform/gfx/d3dx_types.h"

class RecordReader;
class RecordWriter;

// The bits of the held-key mask that Move takes as its direction.
enum CameraMoveBits : int32_t {
    MoveLeft = 1,        // A
    MoveRight = 2,       // D
    MoveForward = 4,     // W
    MoveBack = 8,        // S
    MoveUp = 16,         // cursor up
    MoveDown = 32,       // cursor down
    ZoomOut = 64,        // O
    ZoomIn = 128,        // I
    RollClockwise = 256, // E
    RollAnticlockwise = 512,  // Q
};

class ClsCamera {
public:
    float aspect = 0;  // width / height of the view
    float fov = 0;     // vertical field of view, radians
    float near = 0;
    float far = 0;
    int32_t CameraType = 0;
    float OrthoWidth = 0;  // metres shown by the Overhead view
    float OrthoHeight = 0;

    // Slew rates: x a turn about the world vertical and y a tilt about the
    // side axis (radians per Move), z a distance walked forward per Move.
    void SlewVec(const Vec3& v) { slewVec_ = v; }
    Vec3 SlewVec() const { return slewVec_; }
    // True when any slew rate is non-zero.
    bool Slewing() const;

    // The 64-byte layout block: position, focus, up, near, far, aspect, fov,
    // CameraType (32-bit), OrthoWidth, OrthoHeight. Read back unchecked.
    void PutToFile(RecordWriter& ff) const;
    void GetFromFile(RecordReader& ff);

    // The view transform; while the table editor is active eye and focus are
    // shifted along the grid normal by the editor's grid depth. mirrored
    // gives the right-handed form, which with the mirrored projection draws
    // the scene flipped left to right.
    Matrix ViewMatrix(bool mirrored) const;
    // Perspective for every type but the Overhead view, which is
    // orthographic with its own clip planes. An Overhead camera with no
    // width is given 4 (and the fault logged).
    Matrix ProjectionMatrix(bool mirrored);

    Vec3 invector() const;   // unit vector from the eye to the focus
    Vec3 upvector() const { return up_; }
    Vec3 sideways() const;   // unit horizontal side axis

    // A copy made through Setup, not slewing.
    ClsCamera Clone() const;
    // A camera howfar of the way from this one to dest, its focus TweenFocus
    // of the way (-1: howfar); up is the world vertical, and near, far, type
    // and orthographic size are this camera's. Nothing is clamped.
    ClsCamera Tween(const ClsCamera& dest, float howfar, float TweenFocus = -1.0f) const;

    // Sets every field named; the slew rates stay.
    void Setup(const Vec3& i_Position, const Vec3& i_focus, const Vec3& i_up, float i_near,
               float i_far, float i_fov, float i_aspect, int32_t i_cameratype,
               float i_OrthoWidth = 0.0f, float i_OrthoHeight = 0.0f);

    Vec3 GetFocus() const { return focus_; }
    Vec3 GetPosition() const { return position_; }
    Vec3 GetUp() const { return up_; }

    // Throws ProgramError 6 (overflow) when CameraType does not fit 16 bits.
    CameraRecord GetCameraRecord() const;
    // A stored fov of 0 becomes 1 radian; the slew rates stay.
    void SetFromCameraRecord(const CameraRecord& record);

    // Moves both clip planes by dist.
    void ShiftPlanes(float dist);

    // One step under the held keys (CameraMoveBits) and the slew rates: with
    // slew the eye orbits the focus, without it the camera turns and walks.
    void Move(int32_t Direction, bool slew);

private:
    Vec3 position_;
    Vec3 focus_;
    Vec3 up_;
    Vec3 slewVec_;
};
