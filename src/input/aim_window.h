#pragma once
// What the aiming code asks of the main window: its mode and the mode
// changes, the pointer and clipping, beeps, help lines, the views under the
// pointer and the current view's camera, the table editor's pointer tools,
// the strike and the automatic camera. The main window implements it; until
// one is installed a stand-in with no scene, no engine and no view answers.
// Message boxes go through WindowServices (foundation/window_services.h).
#include <QString>
#include <cstdint>

#include "foundation/vector_math.h"
#include "input/cue_pose.h"

class AimWindow {
public:
    virtual ~AimWindow() = default;

    // A scene and a graphics engine exist.
    virtual bool HasSceneAndEngine() const = 0;
    virtual int32_t mode() const = 0;
    virtual void Setmode(int32_t newMode, int32_t detail, bool force) = 0;
    virtual void PopMode(int32_t fallback) = 0;
    virtual bool EditingTable() const = 0;
    virtual bool PausedGame() const = 0;
    virtual bool ActionReplay() const = 0;
    // Any mouse activity wakes the drawing (EnergySave := False).
    virtual void ClearEnergySave() = 0;

    // The window's pointer becomes the arrow.
    virtual void ArrowPointer() = 0;
    // The system pointer is shown.
    virtual void ShowPointer() = 0;
    // ClipCursor with no rectangle.
    virtual void ReleaseCursor() = 0;
    virtual void Beep() = 0;
    // A Shift key is held now.
    virtual bool ShiftKeyDown() const = 0;
    // A line in the help view, of a css class.
    virtual void ShowHelp(const QString& text, const QString& cssClass) = 0;
    // The help line of a mode.
    virtual void ShowModeHelp(int32_t mode) = 0;

    // The engine's views: which visible view lies under p; a press-less
    // mouse-down on p (makes the view under it current); whether a current
    // view exists; resizing the current view by delta; the current view's
    // pick ray for p (into the pointer state: ray and MousePoint).
    virtual void ViewAtPoint(const Vec2& p) = 0;
    virtual void ViewMouseDown(const Vec2& p) = 0;
    virtual bool HasCurrentView() const = 0;
    virtual void SizeCurrentView(const Vec2& delta) = 0;
    virtual void UpdatePointerRay() = 0;
    // The current view's camera: its type, its position, and v given in its
    // axes (x right, y up, z ahead) in world axes.
    virtual int32_t CurrentCameraType() const = 0;
    virtual Vec3 CurrentCameraPosition() const = 0;
    virtual Vec3 CurrentBillboard(const Vec3& v) const = 0;

    // The table editor.
    virtual float GridMinor() const = 0;
    virtual void SetGridMinor(float minor) = 0;
    // Adds to the grid's offset along its normal.
    virtual void AddGridOffset(float amount) = 0;
    virtual void PickUnderMouse(const Segment& ray) = 0;
    // The scene vertex nearest ray.
    virtual Vec3 SnapToVertex(const Segment& ray) = 0;
    virtual void DragSelected(const Vec3& offset) = 0;
    virtual Vec2 WorldToGrid(const Vec3& v) = 0;
    virtual void MoveTexture(const Vec2& amount) = 0;
    virtual void StretchTexture(const Vec2& amount) = 0;

    // The rules: the help text for the nominated ball.
    virtual QString Respotinfo(int16_t ball) = 0;
    // The person's strike.
    virtual void Shoot() = 0;
    // The automatic camera's eye behind the cue ball, and where the camera
    // glides to.
    virtual Vec3 PullCameraIn(const CuePose& cue, float back, float height) = 0;
    virtual void SetAimCamPos(const Vec3& eye) = 0;
};

AimWindow& AimHost();
// nullptr restores the stand-in. The caller keeps ownership.
void InstallAimWindow(AimWindow* window);
