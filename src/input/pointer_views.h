#pragma once
// The engine's views as the pointer sees them: which view lies under the
// pointer, pressing on a view's edge to move or size it, the current view's
// camera and its pick ray, the Cue Cam, the automatic camera's pull-in and
// the score panel's ball buttons. Whether the engine and a scene exist is
// answered here; the views are the main window's, which implements the
// rest (without one, a stand-in answers as a window with no view).
#include <cstdint>

#include "foundation/vector_math.h"
#include "physics/cue_pose.h"
#include "platform/gfx/device_records.h"

class PointerViews {
public:
    virtual ~PointerViews() = default;

    // The graphics engine exists; a scene is loaded and the engine exists.
    virtual bool HasEngine() const;
    virtual bool HasSceneAndEngine() const;

    // Which visible view lies under p; a press-less mouse-down on p (makes
    // the view under it current); a press on p (one on a view's edge or top
    // bar starts a resize, mode 21, or a move, mode 20).
    virtual void ViewAtPoint(const Vec2& p) = 0;
    virtual void ViewMouseDown(const Vec2& p) = 0;
    virtual void ViewPress(const Vec2& p) = 0;
    virtual bool HasCurrentView() const = 0;
    // A visible view lies under p: a press anywhere else is on no view.
    virtual bool ViewUnderPoint(const Vec2& p) const = 0;
    // The current view resized by delta; moved by delta from where the move
    // began.
    virtual void SizeCurrentView(const Vec2& delta) = 0;
    virtual void MoveCurrentView(const Vec2& delta) = 0;
    // A view move or resize ends: the current view clipped into the window,
    // drawing resumed, one mode popped, the rebuild requested for the next
    // frame, the browser views placed again, the panel redrawn.
    virtual void FinishViewMove() = 0;
    // The current view's pick ray for the pointer (into the pointer state:
    // ray, MousePoint and its foot on the grid).
    virtual void UpdatePointerRay() = 0;

    // The current view's camera: its type, its position, v given in its
    // axes (x right, y up, z ahead) in world axes, p projected to the
    // view's pixels, and whether it is slewing.
    virtual int32_t CurrentCameraType() const = 0;
    virtual Vec3 CurrentCameraPosition() const = 0;
    virtual Vec3 CurrentBillboard(const Vec3& v) const = 0;
    virtual Vec2 CurrentViewToScreen(const Vec3& p) const = 0;
    virtual bool CurrentCameraSlewing() const = 0;
    // The camera position of the first Cue Cam view; false when there is none.
    virtual bool CueCamPosition(Vec3& position) const = 0;
    // The automatic camera's eye behind the cue ball.
    virtual Vec3 PullCameraIn(const CuePose& cue, float back, float height) = 0;

    // The score panel's button of ball i (0..32): false while it is not
    // shown (or no panel exists); else its rectangle in the panel's pixels.
    virtual bool BallButton(int16_t i, RECT& rect) const = 0;
};

PointerViews& ViewsUnderPointer();
// nullptr restores the stand-in. The caller keeps ownership.
void InstallPointerViews(PointerViews* views);
