#pragma once
// One view of the drawing area: a rectangle given as fractions of the
// area's width and height, shown by a picture box (Surf(i), or the help
// frame for a Help view) with a one-pixel frame around it, drawn through a
// swap chain of its own that presents into that picture box, and seen
// through one camera.
//
// The view keeps the picture box, the frame and the swap chain in step with
// the rectangle; answers where the mouse is (inside, on an edge, on the
// title strip); places the sizing controls over itself; moves and resizes
// under the mouse; fits its camera to the picture box; projects world
// points to pixels and unprojects pixels into world rays; captures its
// picture to a bitmap file; and writes and reads its entry of the layout
// file.
//
// A new view has every field zero or empty and no picture box. It does not
// own its picture box or frame: the view set makes and removes them. Only
// CreateSwapChain and Toscreen trap errors; every other operation lets a
// failure pass to its caller (no picture box is "Object variable not set").
#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/cls_camera.h"
#include "foundation/vector_math.h"
#include "platform/gfx/device_records.h"

class ClsExtents;
class QWidget;
class RecordReader;
class RecordWriter;
struct MouseState;

namespace platform {
class Direct3DDevice;
class Surface;
class SwapChain;
}  // namespace platform

// A view's place: fractions of the drawing area's width (left, right) and
// height (top, bottom), (0, 0) at its top left corner.
struct ViewRect {
    float left = 0, top = 0, right = 0, bottom = 0;
};

// The sizing areas OnEdge finds the mouse on.
enum ViewHandleBits : int32_t {
    HandleTop = 1,
    HandleLeft = 2,
    HandleBottom = 4,
    HandleRight = 8,
    HandleTitle = 16,
};

class ClsView {
public:
    float bpr = 0;  // a ball's on-screen radius in pixels, set by the resource builder
    bool visible = false;
    // The view's picture must be drawn again (the help and score panel views).
    bool RefreshRequired = false;
    ClsCamera camera;
    // The area (metres) an Overhead view must show at least.
    float OrthoWidth = 0;
    float OrthoHeight = 0;
    QString name;
    int16_t numReflections = 0;

    ViewRect GetViewRect() const { return rect_; }
    // Stores the rectangle; nothing moves until UpdatePB.
    void SetViewRect(float left, float top, float right, float bottom);

    // The texture coordinates of cell set n (0 to 7) of the view's ball
    // atlas; any other n is a subscript error (9).
    std::vector<Vec2> GetAtlasUVs(int16_t n) const;
    void SetAtlasUVs(int16_t n, const std::vector<Vec2>& uvs);

    // ---------------------------------------------------------- the mouse

    // Shows the sizing strips, the title strip and the close button on the
    // edges that Handles names, and hides the others.
    void DrawHandles();
    // Whether p (drawing-area pixels) lies in the 5-pixel band along an
    // edge; sets Handles to the edges found and the title strip bit.
    bool OnEdge(const Vec2& p);
    bool OnTopBar(const Vec2& p) const;
    // Which sizing areas the last OnEdge found (ViewHandleBits).
    int32_t Handles() const { return handles_; }
    // p inside the picture box, edges included.
    bool HitTest(const Vec2& p) const;

    // (0, 0, width, height) of the picture box: the back buffer's clear rectangle.
    RECT PixelRect() const;
    // The picture box in drawing-area pixels.
    RECT FormRect() const;

    // Resizes from the stored drag rectangle by delta (the mouse movement
    // since the drag began) on the edges Handles names; with
    // ReMakeSwapChain a swap chain of the new size replaces the old one,
    // without it the old picture is stretched. Saves the layout.
    void Size(const Vec2& delta, bool ReMakeSwapChain);
    // Moves from the stored drag rectangle by delta, keeping the size. The
    // view may leave the drawing area; Clip brings it back. Saves the layout.
    void Move(const Vec2& delta);
    // Cuts off what lies left of or above the drawing area. Saves the layout.
    void Clip();

    // --------------------------------------------------- swap chain and box

    // Binds the view to its picture box (the help frame for a Help view)
    // and frame, places them and fits the camera, then makes a swap chain
    // presenting into the picture box at its size with the rest of
    // d3dwindow. True when the view can be drawn. A failure shows the
    // "Not all viewports..." message and gives false.
    bool CreateSwapChain(QWidget* pb, QWidget* Border, const PresentParameters& d3dwindow);
    // Back buffer 0 of the swap chain; without one "Object variable not set".
    std::shared_ptr<platform::Surface> BackBuffer();
    // Presents the swap chain over the whole picture box; nothing without one.
    void Present();
    void ReleaseSwapChain();
    bool HasSwapChain() const { return static_cast<bool>(swapChain_); }
    // A new swap chain for the current view after its picture box changed size.
    void ReMakeSwapChain();
    void SetPB(QWidget* pb, QWidget* Border);
    QWidget* PictureBox() const { return pb_; }
    QWidget* Frame() const { return Border_; }
    void Bordervisible(bool v);
    // Places the picture box and its frame from the rectangle (never below
    // 20 x 20 pixels), then the sizing controls.
    void UpdatePB();
    // The camera's aspect, or an Overhead camera's extents, from the picture box.
    void FitCameraToWindow();

    // ----------------------------------------------------------- projection

    // The pick ray under m's pointer into m's ray. Its caller, the main
    // window's pointer-ray update, turns it into the editor grid point.
    void MouseRay(MouseState& m);
    // From the near-plane point to the far-plane point under p (drawing-area
    // pixels); the zero segment without a picture box.
    Segment UnprojectMouse(const Vec2& p);
    // The box around the eight projected corners of ext, in drawing-area
    // pixels and depth.
    ClsExtents ProjectExtents(const ClsExtents& ext);
    // The world point at p: drawing-area pixels and a depth between the
    // camera's near and far. The inverse of Toscreen plus the box's corner.
    Vec3 Unproject(const Vec3& p);
    // v given in camera axes (x right, y up, z ahead) in world axes.
    Vec3 BillboardMatrix(const Vec3& v);
    // p in picture-box pixels and depth between near and far. A failure is
    // reported (shown) and gives what was computed so far.
    Vec3 Toscreen(const Vec3& p);

    // Writes the device's current render target, the picture box's size of
    // it, to a 32-bit bitmap file.
    void SaveToFile(const QString& fullfilename, platform::Direct3DDevice& dev);

    // ---------------------------------------------------- the layout entry

    // The view's entry of the layout file: name, OrthoWidth, OrthoHeight,
    // the camera's 64-byte block, the rectangle, visible.
    void PutToFile(RecordWriter& ff) const;
    // Reads an entry into the view with a new camera; visible only when the
    // file has bytes left. Nothing read is checked.
    void GetFromFile(RecordReader& ff);

private:
    // The picture box; "Object variable not set" (91) without one.
    QWidget& Pb() const;

    std::array<std::vector<Vec2>, 8> atlasUVs_;
    QPointer<QWidget> pb_;
    QPointer<QWidget> Border_;
    std::shared_ptr<platform::SwapChain> swapChain_;
    PresentParameters d3dwindow_;
    ViewRect rect_;
    int32_t handles_ = 0;
};
