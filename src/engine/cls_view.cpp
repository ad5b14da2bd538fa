/*
 * Keeps one view's widget, frame, sizing strips, camera and swap chain in agreement with a
 * rectangle held as fractions of the drawing area. That rectangle is the master copy: Size, Move
 * and Clip work in pixels, divide the result by the area's size to store it, and let UpdatePB turn
 * it back into widget positions. OnEdge records which edges the pointer is on, and both
 * DrawHandles and Size act on that record, so it has to run before a drag. The projection methods
 * read the live widget geometry and the camera on each call, so they follow a resize without being
 * told.
 */
#include "engine/cls_view.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

#include "engine/camera_host.h"
#include "engine/camera_type.h"
#include "engine/cls_d3d_engine.h"
#include "engine/engine_host.h"
#include "foundation/mouse_state.h"
#include "engine/view_host.h"
#include "foundation/log.h"
#include "foundation/profiler.h"
#include "foundation/records.h"
#include "foundation/translation.h"
#include "foundation/window_services.h"
#include "foundation/cls_extents.h"
#include "platform/gfx/bmp_file.h"
#include "platform/gfx/gfx_device.h"
#include "platform/gfx/view_surface.h"
#include "platform/system/file_paths.h"
#include "platform/system/program_error.h"

namespace {

constexpr int kEdgeBand = 5;         // the sizing band inside each edge
constexpr int kTitleStrip = 20;      // height of the title strip
constexpr float kSmallestBox = 20;   // a picture box is never smaller on screen

[[noreturn]] void ObjectNotSet() {
    RaiseError(QStringLiteral("Object variable or With block variable not set"), 91);
}

// A pixel position or size as a control takes it: rounded to the nearest
// whole pixel, halves to the even one. A stored layout can hold any number:
// what no window can be is held to the largest size a control takes (and a
// number that is none to 0), so the frame around it still fits an int.
int Pixels(double v) {
    constexpr double kLargest = QWIDGETSIZE_MAX;
    // NaN is the one value that differs from itself. It must go before the clamp, which would hand
    // it on unchanged to lrint, where its result is unspecified.
    if (!(v == v)) return 0;
    return static_cast<int>(std::lrint(std::clamp(v, -kLargest, kLargest)));
}

// The drawing area's size.
float AreaWidth() { return TheEngineHost().ScaleWidth(); }
float AreaHeight() { return TheEngineHost().ScaleHeight(); }

void Place(QWidget* w, int left, int top, int width, int height) {
    if (w) w->setGeometry(left, top, width, height);
}

void ShowOver(QWidget* w) {
    if (!w) return;
    w->raise();
    w->show();
}

void SetTop(QWidget* w, int top) {
    if (w) w->move(w->x(), top);
}

// The control's own visibility, whatever its window's.
bool Shown(const QWidget* w) { return w && w->isVisibleTo(w->parentWidget()); }

}  // namespace

void ClsView::SetViewRect(float left, float top, float right, float bottom) {
    rect_ = {left, top, right, bottom};
}

std::vector<Vec2> ClsView::GetAtlasUVs(int16_t n) const {
    // Checked before the cast, because a negative n would turn into a huge unsigned index.
    if (n < 0 || n > 7) RaiseError(QStringLiteral("Subscript out of range"), 9);
    return atlasUVs_[static_cast<size_t>(n)];
}

void ClsView::SetAtlasUVs(int16_t n, const std::vector<Vec2>& uvs) {
    if (n < 0 || n > 7) RaiseError(QStringLiteral("Subscript out of range"), 9);
    atlasUVs_[static_cast<size_t>(n)] = uvs;
}

QWidget& ClsView::Pb() const {
    // The pointer is a QPointer, which goes null when the widget is destroyed, so a view that
    // outlives its box raises error 91 here instead of using a dead widget.
    if (!pb_) ObjectNotSet();
    return *pb_;
}

// ------------------------------------------------------------------ the mouse

void ClsView::DrawHandles() {
    const ViewControls c = TheViewHost().Controls();
    if (!(handles_ & HandleTitle)) {
        // The browsers go back to the top of their frames when the title
        // strip goes away.
        if (c.chat && c.chat->y() > 2 && Shown(c.compose)) SetTop(c.chat, 2);
        if (c.Wbhelp && c.Wbhelp->y() > 2) SetTop(c.Wbhelp, 2);
    }
    for (QWidget* w : {c.Hgrab, c.Vgrab, c.GrabBar, c.PbClose}) {
        if (w) w->hide();
    }
    // With no bits set the work ends with everything hidden. The picture box is asked for only
    // after this, so a view without one can still clear the controls.
    if (!(handles_ & (HandleTop | HandleLeft | HandleBottom | HandleRight | HandleTitle))) return;

    const QWidget& pb = Pb();
    const int L = pb.x(), T = pb.y(), R = pb.x() + pb.width(), B = pb.y() + pb.height();
    // One horizontal strip serves both top and bottom, and one vertical strip both left and right.
    // That works because OnEdge sets at most one bit of each pair; were both set, the later block
    // would move the strip away from the first edge.
    if (handles_ & HandleBottom) {
        Place(c.Hgrab, L, B - kEdgeBand, pb.width(), kEdgeBand);
        ShowOver(c.Hgrab);
    }
    if (handles_ & HandleTop) {
        Place(c.Hgrab, L, T, pb.width(), kEdgeBand);
        ShowOver(c.Hgrab);
    }
    if (handles_ & HandleRight) {
        Place(c.Vgrab, R - kEdgeBand, T, kEdgeBand, pb.height());
        ShowOver(c.Vgrab);
    }
    if (handles_ & HandleLeft) {
        Place(c.Vgrab, L, T, kEdgeBand, pb.height());
        ShowOver(c.Vgrab);
    }
    if (handles_ & HandleTitle) {
        Place(c.GrabBar, L, T, pb.width(), kTitleStrip);
        ShowOver(c.GrabBar);
        // The strip must not cover the page.
        if (camera.CameraType == CameraTypeChat) SetTop(c.chat, kTitleStrip);
        if (camera.CameraType == CameraTypeHelp) SetTop(c.Wbhelp, kTitleStrip);
        if (c.PbClose) c.PbClose->move(R - kTitleStrip, T + 1);
        ShowOver(c.PbClose);
    }
}

// Finds the bands from the box's current pixels and starts from no bits, so each call replaces the
// last answer. With L = 100 and R = 300 the left band is 100 up to but not including 105, and the
// right band is above 295 up to 300. A corner sets two bits, which lets Size move both edges. The
// title bit does not count towards the result: with T = 50, y = 54 gives top and title and returns
// true, while y = 60 away from the sides gives title alone and returns false.
bool ClsView::OnEdge(const Vec2& p) {
    const QWidget& pb = Pb();
    const int L = pb.x(), T = pb.y(), R = pb.x() + pb.width(), B = pb.y() + pb.height();
    handles_ = 0;
    bool result = false;
    if (T <= p.y && p.y <= B) {
        if (L <= p.x && p.x < L + kEdgeBand) {
            handles_ |= HandleLeft;
            result = true;
        } else if (R - kEdgeBand < p.x && p.x <= R) {
            handles_ |= HandleRight;
            result = true;
        }
    }
    if (L <= p.x && p.x <= R) {
        if (T <= p.y && p.y < T + kEdgeBand) {
            handles_ |= HandleTop;
            result = true;
        } else if (B - kEdgeBand < p.y && p.y <= B) {
            handles_ |= HandleBottom;
            result = true;
        }
        if (T + 4 <= p.y && p.y < T + kTitleStrip) handles_ |= HandleTitle;
    }
    return result;
}

// Unlike HitTest, the left and right borders themselves are excluded. It leaves the handle bits
// alone, so it can be asked during a drag without disturbing them.
bool ClsView::OnTopBar(const Vec2& p) const {
    const QWidget& pb = Pb();
    const int L = pb.x(), T = pb.y(), R = pb.x() + pb.width();
    return T + 4 <= p.y && p.y <= T + kTitleStrip && L < p.x && p.x < R;
}

bool ClsView::HitTest(const Vec2& p) const {
    const QWidget& pb = Pb();
    return pb.x() <= p.x && p.x <= pb.x() + pb.width() && pb.y() <= p.y &&
           p.y <= pb.y() + pb.height();
}

RECT ClsView::PixelRect() const {
    const QWidget& pb = Pb();
    return {0, 0, pb.width(), pb.height()};
}

RECT ClsView::FormRect() const {
    const QWidget& pb = Pb();
    return {pb.x(), pb.y(), pb.x() + pb.width(), pb.y() + pb.height()};
}

void ClsView::Size(const Vec2& delta, bool ReMakeSwapChain) {
    if (!visible) ReportError(QStringLiteral("Attempted to size an invisible view"), false);
    // Edges that are not being dragged keep the box's present position. Dragged ones are computed
    // from the stored rectangle, because delta is the whole movement since the drag began; adding
    // it to the present edge would count earlier movement again.
    RECT r = FormRect();
    const RECT stored = TheViewHost().Storedrect();
    if (handles_ & HandleLeft) {
        r.Left = Pixels(stored.Left + delta.x);
        QWidget* Vgrab = TheViewHost().Controls().Vgrab;
        if (Vgrab) Vgrab->move(r.Left, Vgrab->y());
    }
    if (handles_ & HandleRight) r.Right = Pixels(stored.Right + delta.x);
    if (handles_ & HandleBottom) r.Bottom = Pixels(stored.Bottom + delta.y);
    if (handles_ & HandleTop) r.Top = Pixels(stored.Top + delta.y);
    const float W = AreaWidth(), H = AreaHeight();
    // Back to fractions: with an area 1000 pixels wide, a left edge stored at 100 and dragged by
    // 50 becomes 150 / 1000 = 0.15.
    rect_ = {r.Left / W, r.Top / H, r.Right / W, r.Bottom / H};
    UpdatePB();
    // This must follow UpdatePB, since the new swap chain takes its size from the picture box. A
    // Help view has no swap chain to replace.
    if (camera.CameraType != CameraTypeHelp && ReMakeSwapChain) {
        ReleaseSwapChain();
        CreateSwapChain(pb_, Border_, d3dwindow_);
    }
    TheCameraHost().SaveLayout();
}

void ClsView::Move(const Vec2& delta) {
    QWidget& pb = Pb();
    const RECT stored = TheViewHost().Storedrect();
    // Starting from the stored corner keeps repeated calls from adding up: stored left 100 with
    // deltas 30 and then 35 gives 130 and then 135, not 165.
    pb.move(Pixels(stored.Left + delta.x), Pixels(stored.Top + delta.y));
    const float W = AreaWidth(), H = AreaHeight();
    rect_ = {pb.x() / W, pb.y() / H, (pb.x() + pb.width()) / W, (pb.y() + pb.height()) / H};
    UpdatePB();
    TheCameraHost().SaveLayout();
}

// The right and bottom edges stay where they are while the overhang is cut: x = -30 with width 200
// becomes x = 0 with width 170. The second cut reads the geometry the first one left, so a box
// over the top left corner loses both parts.
void ClsView::Clip() {
    QWidget& pb = Pb();
    // A box dragged wholly out of the area keeps no width (the smallest
    // box is shown again by UpdatePB).
    if (pb.x() < 0) pb.setGeometry(0, pb.y(), std::max(0, pb.x() + pb.width()), pb.height());
    if (pb.y() < 0) pb.setGeometry(pb.x(), 0, pb.width(), std::max(0, pb.y() + pb.height()));
    const float W = AreaWidth(), H = AreaHeight();
    rect_ = {pb.x() / W, pb.y() / H, (pb.x() + pb.width()) / W, (pb.y() + pb.height()) / H};
    UpdatePB();
    TheCameraHost().SaveLayout();
}

// ----------------------------------------------------- swap chain and box

bool ClsView::CreateSwapChain(QWidget* pb, QWidget* Border, const PresentParameters& d3dwindow) {
    try {
        WriteLog(QStringLiteral("Creating swap chain for additional view"));
        pb_ = camera.CameraType == CameraTypeHelp ? TheViewHost().Controls().helpframe : pb;
        Border_ = Border;
        // The box has to be placed before the camera is fitted and the back buffer is sized, as
        // both read its width and height.
        UpdatePB();
        FitCameraToWindow();
        d3dwindow_ = d3dwindow;
        // A Help view needs only its frame and camera, so it leaves before pb is checked and may
        // be given a null pb.
        if (camera.CameraType == CameraTypeHelp) return true;
        if (!pb) ObjectNotSet();
        d3dwindow_.hDeviceWindow = platform::WindowOf(pb);
        d3dwindow_.BackBufferWidth = pb->width();
        d3dwindow_.BackBufferHeight = pb->height();
        if (d3dwindow_.BackBufferFormat == 0) return false;
        // The view lets go of its old chain before asking for the next. If creation then fails it
        // has none: Present does nothing and BackBuffer raises an error.
        swapChain_.reset();
        if (!Engine || !Engine->d3ddevice) ObjectNotSet();
        swapChain_ = Engine->d3ddevice->CreateAdditionalSwapChain(d3dwindow_);
        return true;
    } catch (...) {
        Window().MyMsgBox(xlate(QStringLiteral(
                              "Not all viewports could be created - you may not have enough video "
                              "memory to run the game at this screen resolution]]Try making the "
                              "window smaller")),
                          0, xlate(QStringLiteral("Sorry")));
        return false;
    }
}

std::shared_ptr<platform::Surface> ClsView::BackBuffer() {
    if (!swapChain_) ObjectNotSet();
    return swapChain_->GetBackBuffer(0);
}

void ClsView::Present() {
    if (swapChain_) swapChain_->Present();
}

void ClsView::ReleaseSwapChain() { swapChain_.reset(); }

void ClsView::ReMakeSwapChain() {
    QWidget& pb = Pb();
    d3dwindow_.hDeviceWindow = platform::WindowOf(&pb);
    d3dwindow_.BackBufferWidth = pb.width();
    d3dwindow_.BackBufferHeight = pb.height();
    // Called on the current view, and it acts on the current view.
    ClsView* current = TheViewHost().Currentview();
    if (!current) ObjectNotSet();
    current->ReleaseSwapChain();
    current->CreateSwapChain(pb_, Border_, d3dwindow_);
}

void ClsView::SetPB(QWidget* pb, QWidget* Border) {
    pb_ = pb;
    Border_ = Border;
}

void ClsView::Bordervisible(bool v) {
    if (!Border_) ObjectNotSet();
    Border_->setVisible(v);
}

void ClsView::UpdatePB() {
    WriteLog(QStringLiteral("UpdatePB"));
    if (visible) {
        const float W = AreaWidth(), H = AreaHeight();
        QWidget& pb = Pb();
        // Width and height are worked out from unrounded fractions and only then raised to the
        // minimum. The stored rectangle keeps its smaller value, so the minimum affects the screen
        // and not the layout.
        const float width = (rect_.right - rect_.left) * W;
        const float height = (rect_.bottom - rect_.top) * H;
        pb.setGeometry(Pixels(W * rect_.left), Pixels(H * rect_.top),
                       Pixels(width > kSmallestBox ? width : kSmallestBox),
                       Pixels(height > kSmallestBox ? height : kSmallestBox));
        pb.show();
        if (!Border_) ObjectNotSet();
        // Taken from the box as actually placed, after rounding and the minimum size, so the frame
        // stays exactly one pixel outside it: a box at 100 with width 200 gets a frame at 99 with
        // width 202.
        Border_->setGeometry(pb.x() - 1, pb.y() - 1, pb.width() + 2, pb.height() + 2);
        if (camera.CameraType == CameraTypeChat) Border_->show();
    }
    DrawHandles();
}

// An Overhead camera keeps the wanted area wholly visible and widens the other direction to match
// the box's shape. A wanted 2 x 2 in an 800 x 600 box has ratio 1 against 1.33, so the height
// stays 2 and the width becomes 2 x 800 / 600 = 2.67. Other cameras only take the ratio. The
// height must not be zero.
void ClsView::FitCameraToWindow() {
    const QWidget& pb = Pb();
    const float w = static_cast<float>(pb.width());
    const float h = static_cast<float>(pb.height());
    if (camera.CameraType == CameraTypeOverhead) {
        // The view's own size wins over the camera's, and 0 means not set. Because the camera's
        // fields are overwritten below, a view with no size of its own starts its next fit from
        // the previous result.
        float wantedWidth = OrthoWidth != 0 ? OrthoWidth : camera.OrthoWidth;
        float wantedHeight = OrthoHeight != 0 ? OrthoHeight : camera.OrthoHeight;
        if (wantedWidth == 0) wantedWidth = 2;
        if (wantedHeight == 0) wantedHeight = 2;
        if (wantedWidth / wantedHeight >= w / h) {
            camera.OrthoWidth = wantedWidth;
            camera.OrthoHeight = wantedWidth * h / w;
        } else {
            camera.OrthoHeight = wantedHeight;
            camera.OrthoWidth = wantedHeight * w / h;
        }
    } else {
        camera.aspect = w / h;
    }
}

// ----------------------------------------------------------- projection

void ClsView::MouseRay(MouseState& m) {
    m.ray = UnprojectMouse(m.pos);
}

Segment ClsView::UnprojectMouse(const Vec2& p) {
    if (!pb_) return {};
    // The viewport begins at the box's corner, so p can stay in drawing-area pixels. Its depth
    // range is 0 to 1, which makes z = 0 the near plane and z = 1 the far plane.
    const Viewport viewport{pb_->x(), pb_->y(), pb_->width(), pb_->height(), 0, 1};
    const Matrix projection = camera.ProjectionMatrix(false);
    const Matrix view = camera.ViewMatrix(false);
    const Matrix world = IdentityMatrix();
    Segment s;
    D3DXVec3Unproject(s.start, {p.x, p.y, 0}, viewport, projection, view, world);
    D3DXVec3Unproject(s.end, {p.x, p.y, 1}, viewport, projection, view, world);
    return s;
}

ClsExtents ClsView::ProjectExtents(const ClsExtents& ext) {
    const QWidget& pb = Pb();
    const Vec3 corners[8] = {
        {ext.XMin, ext.YMin, ext.ZMax}, {ext.XMax, ext.YMin, ext.ZMax},
        {ext.XMax, ext.YMin, ext.ZMin}, {ext.XMin, ext.YMin, ext.ZMin},
        {ext.XMin, ext.YMax, ext.ZMax}, {ext.XMax, ext.YMax, ext.ZMax},
        {ext.XMax, ext.YMax, ext.ZMin}, {ext.XMin, ext.YMax, ext.ZMin},
    };
    ClsExtents result;
    const Vec3 corner{static_cast<float>(pb.x()), static_cast<float>(pb.y()), 0};
    // Toscreen answers relative to the picture box, so its corner is added back. All eight corners
    // are needed, since after a rotation or perspective any of them can be the outermost.
    for (const Vec3& c : corners) result.Update(Vec3Add(Toscreen(c), corner));
    return result;
}

Vec3 ClsView::Unproject(const Vec3& p) {
    const QWidget& pb = Pb();
    const Viewport viewport{pb.x(), pb.y(), pb.width(), pb.height(), camera.near, camera.far};
    Vec3 out;
    D3DXVec3Unproject(out, p, viewport, camera.ProjectionMatrix(false), camera.ViewMatrix(false),
                      IdentityMatrix());
    return out;
}

// The inverse view matrix takes camera axes to world axes and then adds the eye position.
// Multiplying by the opposite translation afterwards removes that offset, leaving pure rotation,
// so v is turned as a direction and not moved as a point.
Vec3 ClsView::BillboardMatrix(const Vec3& v) {
    Matrix inverse, shift, m;
    D3DXMatrixInverse(inverse, nullptr, camera.ViewMatrix(false));
    const Vec3 eye = camera.GetPosition();
    D3DXMatrixTranslation(shift, -eye.x, -eye.y, -eye.z);
    D3DXMatrixMultiply(m, inverse, shift);
    return Vec3Transform(v, m);
}

Vec3 ClsView::Toscreen(const Vec3& p) {
    ProfileScope profile(ProfileId::ViewToScreen);
    Vec3 s;
    try {
        const QWidget& pb = Pb();
        // Using near and far as the viewport's depth range scales the projected depth into that
        // range. Unproject must use the same range, or a depth from here would not lead back to
        // the same point.
        const Viewport viewport{pb.x(), pb.y(), pb.width(), pb.height(), camera.near, camera.far};
        D3DXVec3Project(s, p, viewport, camera.ProjectionMatrix(false), camera.ViewMatrix(false),
                        IdentityMatrix());
        s.x -= static_cast<float>(pb.x());
        s.y -= static_cast<float>(pb.y());
    } catch (...) {
        const ProgramError e = AsProgramError(std::current_exception());
        ReportError(e.Description() + QStringLiteral(" at ") + QString::number(e.Line()) +
                        QStringLiteral(" in Toscreen"),
                    true);
    }
    return s;
}

void ClsView::SaveToFile(const QString& fullfilename, platform::Direct3DDevice& dev) {
    const QWidget& pb = Pb();
    const int w = pb.width(), h = pb.height();
    const QImage source = dev.GetSurfaceImage(dev.GetRenderTarget());
    // Copying a rectangle the render target does not hold is an invalid call.
    if (w <= 0 || h <= 0 || source.width() < w || source.height() < h) {
        RaiseError(QStringLiteral("D3DERR_INVALIDCALL"), D3DERR_INVALIDCALL);
    }
    // The copy starts at the target's top left corner, whatever the box's position in the drawing
    // area.
    platform::SaveBitmap32(platform::FindFile(fullfilename), source.copy(0, 0, w, h));
}

// ------------------------------------------------------------ layout entry

void ClsView::PutToFile(RecordWriter& ff) const {
    // The order and types here are the file format; GetFromFile must read the same sequence.
    ff.String(name);
    ff.Single(OrthoWidth);
    ff.Single(OrthoHeight);
    camera.PutToFile(ff);
    ff.Single(rect_.left);
    ff.Single(rect_.top);
    ff.Single(rect_.right);
    ff.Single(rect_.bottom);
    ff.Boolean(visible);
}

void ClsView::GetFromFile(RecordReader& ff) {
    name = ff.String();
    OrthoWidth = ff.Single();
    OrthoHeight = ff.Single();
    // A fresh camera first, so anything the entry does not carry returns to its default instead of
    // surviving from the previous layout.
    camera = ClsCamera();
    camera.GetFromFile(ff);
    rect_.left = ff.Single();
    rect_.top = ff.Single();
    rect_.right = ff.Single();
    rect_.bottom = ff.Single();
    // When the data ends before this flag, the view keeps the visibility it had.
    if (!ff.AtEnd()) visible = ff.Boolean();
}
