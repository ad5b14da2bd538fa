// A view's geometry on its picture box: placing the box from the rectangle,
// the mouse bands, moving, sizing and clipping from the drag rectangle, the
// sizing controls, fitting the camera, projecting and unprojecting, and its
// entry of the layout file.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/view_fixture.h"
#include "foundation/records.h"
#include "foundation/cls_extents.h"
#include "platform/gfx/render_states.h"
#include "platform/system/program_error.h"

namespace view_test {
namespace {

// Serves for pixels as well as world units, since the projection test compares points in both.
constexpr float kTolerance = 1e-3f;

void ExpectNear(const Vec3& a, const Vec3& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Distance of p from the line through s.
float DistanceFromLine(const Segment& s, const Vec3& p) {
    // The cross product's length is the area of the parallelogram on d and p - start; divided by
    // the base d it leaves the height, which is the distance. The line runs on beyond both ends of
    // the segment. Start and end must differ, or the division is by zero.
    const Vec3 d = Vec3Sub(s.end, s.start);
    const Vec3 c = Vec3Cross(d, Vec3Sub(p, s.start));
    return Vec3Length(c) / Vec3Length(d);
}

TEST_F(ViewTest, BoxAndFrameFollowTheRectangleButNeverGoBelowTwentyPixels) {
    Place(CameraTypeFree, 0.1f, 0.1f, 0.3f, 0.5f);
    // The rectangle is in fractions of a drawing area 1000 by 500 pixels: left 0.1 is 100, top 0.1
    // is 50, and widths of 0.2 and 0.4 are both 200. The frame stands one pixel outside the box on
    // every side.
    EXPECT_EQ(Geometry(), QRect(100, 50, 200, 200));
    EXPECT_EQ(border->geometry(), QRect(99, 49, 202, 202));
    EXPECT_FALSE(pb->isHidden());

    // These fractions come to 10 by 0 pixels, so both sides are raised to the minimum of 20.
    view.SetViewRect(0.5f, 0.2f, 0.51f, 0.2f);
    view.UpdatePB();
    EXPECT_EQ(Geometry(), QRect(500, 100, 20, 20));
    EXPECT_FLOAT_EQ(view.GetViewRect().right, 0.51f);  // the rectangle keeps its own size

    // An invisible view leaves its box where it was.
    view.visible = false;
    // Would put the box at (0, 0) with 500 by 250 pixels if the view were visible.
    view.SetViewRect(0, 0, 0.5f, 0.5f);
    view.UpdatePB();
    EXPECT_EQ(Geometry(), QRect(500, 100, 20, 20));

    // Only a chat view shows its frame itself.
    border->hide();
    Place(CameraTypeOverhead, 0.1f, 0.1f, 0.3f, 0.5f);
    EXPECT_TRUE(border->isHidden());
    Place(CameraTypeChat, 0.1f, 0.1f, 0.3f, 0.5f);
    EXPECT_FALSE(border->isHidden());
}

// The edge bands are 5 pixels deep and closed on the outer side: on the left 100 to 104.9 count
// and 105 does not, on the right 295.5 counts and 295 does not. The title strip ends before 70. It
// sets HandleTitle without counting as an edge, so OnEdge can return false and still leave a
// handle.
TEST_F(ViewTest, EdgeBandsAndTitleStrip) {
    Place(CameraTypeFree, 0.1f, 0.1f, 0.3f, 0.5f);  // L 100, T 50, R 300, B 250
    struct Case {
        float x, y;
        bool onEdge;
        int32_t handles;
    };
    const Case cases[] = {
        {100, 50, true, HandleTop | HandleLeft},
        {102, 54, true, HandleTop | HandleLeft | HandleTitle},
        {110, 60, false, HandleTitle},
        {300, 250, true, HandleRight | HandleBottom},
        {104.9f, 150, true, HandleLeft},
        {105, 150, false, 0},
        {295, 150, false, 0},
        {295.5f, 150, true, HandleRight},
        {200, 54.9f, true, HandleTop | HandleTitle},
        {200, 69.9f, false, HandleTitle},
        {200, 70, false, 0},
        {200, 246, true, HandleBottom},
        {99, 50, false, 0},
        {200, 251, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        EXPECT_EQ(view.OnEdge({c.x, c.y}), c.onEdge);
        // Handles reports what the latest OnEdge call found, so the order matters. A point that
        // finds nothing clears the earlier flags.
        EXPECT_EQ(view.Handles(), c.handles);
    }

    // A box narrower than two bands gives the left edge.
    pb->setGeometry(100, 50, 8, 200);
    EXPECT_TRUE(view.OnEdge({104, 150}));  // in both bands
    EXPECT_EQ(view.Handles(), HandleLeft);
}

// OnTopBar leaves out the left and right borders and accepts y from 54 to 70 in whole pixels, so
// its limits differ a little from those of OnEdge, which already drops the title at 70. HitTest
// includes all four borders.
TEST_F(ViewTest, TitleStripAndHitTestBounds) {
    Place(CameraTypeFree, 0.1f, 0.1f, 0.3f, 0.5f);
    EXPECT_FALSE(view.OnTopBar({100, 60}));
    EXPECT_FALSE(view.OnTopBar({300, 60}));
    EXPECT_TRUE(view.OnTopBar({101, 70}));
    EXPECT_FALSE(view.OnTopBar({150, 71}));
    EXPECT_TRUE(view.OnTopBar({150, 54}));
    EXPECT_FALSE(view.OnTopBar({150, 53}));

    for (const Vec2 p : {Vec2{100, 150}, Vec2{300, 150}, Vec2{200, 50}, Vec2{200, 250}}) {
        EXPECT_TRUE(view.HitTest(p));
    }
    for (const Vec2 p : {Vec2{99.5f, 150}, Vec2{300.5f, 150}, Vec2{200, 49.5f}, Vec2{200, 250.5f}}) {
        EXPECT_FALSE(view.HitTest(p));
    }
    const RECT form = view.FormRect();
    EXPECT_EQ(std::tuple(form.Left, form.Top, form.Right, form.Bottom), std::tuple(100, 50, 300, 250));
    // FormRect is measured in the drawing area, PixelRect from the box's own corner, so the same
    // box starts at (0, 0) here.
    const RECT pixels = view.PixelRect();
    EXPECT_EQ(std::tuple(pixels.Left, pixels.Top, pixels.Right, pixels.Bottom), std::tuple(0, 0, 200, 200));
}

TEST_F(ViewTest, SizingControlsSitOnTheEdgesFound) {
    Place(CameraTypeFree, 0.1f, 0.1f, 0.3f, 0.5f);
    const ViewControls& c = host.controls;
    // DrawHandles takes its edges from the preceding OnEdge call. This point finds top, left and
    // title, so the bars lie on those edges and the close button sits 20 pixels in from the right
    // edge, at 300 - 20 = 280.
    view.OnEdge({102, 54});
    view.DrawHandles();
    EXPECT_EQ(c.Hgrab->geometry(), QRect(100, 50, 200, 5));
    EXPECT_EQ(c.Vgrab->geometry(), QRect(100, 50, 5, 200));
    EXPECT_EQ(c.GrabBar->geometry(), QRect(100, 50, 200, 20));
    EXPECT_EQ(c.PbClose->pos(), QPoint(280, 51));
    for (QWidget* w : {c.Hgrab, c.Vgrab, c.GrabBar, c.PbClose}) EXPECT_FALSE(w->isHidden());

    // The same two bars serve the opposite edges, moved inwards by their thickness of 5: 250 - 5 =
    // 245 and 300 - 5 = 295. With no title found, the strip and its close button are hidden.
    view.OnEdge({300, 250});
    view.DrawHandles();
    EXPECT_EQ(c.Hgrab->geometry(), QRect(100, 245, 200, 5));
    EXPECT_EQ(c.Vgrab->geometry(), QRect(295, 50, 5, 200));
    EXPECT_TRUE(c.GrabBar->isHidden());
    EXPECT_TRUE(c.PbClose->isHidden());

    view.OnEdge({200, 150});
    view.DrawHandles();
    for (QWidget* w : {c.Hgrab, c.Vgrab, c.GrabBar, c.PbClose}) EXPECT_TRUE(w->isHidden());
}

TEST_F(ViewTest, TitleStripPushesTheHelpPageDownAndLetsItBackUp) {
    QWidget helpframe(&drawingArea);
    // A child of the help frame, which deletes it. Its y is therefore relative to the frame and
    // not to the drawing area.
    auto* Wbhelp = new QWidget(&helpframe);
    Wbhelp->move(2, 2);
    host.controls.helpframe = &helpframe;
    host.controls.Wbhelp = Wbhelp;
    view.camera.CameraType = CameraTypeHelp;
    view.visible = true;
    view.SetViewRect(0.1f, 0.1f, 0.3f, 0.5f);
    // Succeeds without a back buffer format, which an overhead view is refused for, because a help
    // view gets no swap chain.
    ASSERT_TRUE(view.CreateSwapChain(pb, border, PresentParameters{}));
    EXPECT_EQ(view.PictureBox(), &helpframe);  // a help view is shown by the help frame
    EXPECT_FALSE(view.HasSwapChain());
    EXPECT_EQ(helpframe.geometry(), QRect(100, 50, 200, 200));

    view.OnEdge({150, 60});
    view.DrawHandles();
    // Pushed down by the height of the title strip, 20; once the mouse leaves the strip the page
    // returns to its starting y of 2.
    EXPECT_EQ(Wbhelp->y(), 20);
    view.OnEdge({150, 150});
    view.DrawHandles();
    EXPECT_EQ(Wbhelp->y(), 2);
}

TEST_F(ViewTest, MoveAndClipKeepTheBoxInsideOnTheLeftAndTop) {
    Place(CameraTypeFree, 0.1f, 0.1f, 0.3f, 0.5f);
    // Move adds its offset to this stored rectangle, so it must be set before the drag: 100 - 130
    // = -30 and 50 + 10 = 60.
    host.stored = view.FormRect();
    view.Move({-130, 10});
    EXPECT_EQ(Geometry(), QRect(-30, 60, 200, 200));
    EXPECT_FLOAT_EQ(view.GetViewRect().left, -0.03f);
    EXPECT_EQ(host.saves, 1);

    view.Clip();
    // Clipping cuts off the 30 pixels outside and leaves the right edge at 170, so the box gets
    // narrower instead of sliding back in.
    EXPECT_EQ(Geometry(), QRect(0, 60, 170, 200));
    EXPECT_FLOAT_EQ(view.GetViewRect().right, 0.17f);
    EXPECT_EQ(host.saves, 2);

    host.stored = view.FormRect();
    view.Move({900, -100});  // right and bottom are not clipped
    view.Clip();
    // The right edge lies at 1070, beyond the 1000 pixels of the drawing area, and stays there.
    // The top went to -40, so clipping takes 40 from the height of 200. Each Move and each Clip
    // saves once.
    EXPECT_EQ(Geometry(), QRect(900, 0, 170, 160));
    EXPECT_EQ(host.saves, 4);
}

TEST_F(ViewTest, SizeMovesTheEdgesFoundFromTheDragRectangle) {
    Place(CameraTypeFree, 0.1f, 0.1f, 0.3f, 0.5f);
    view.OnEdge({100, 50});  // top left corner
    host.stored = view.FormRect();
    view.Size({-20.4f, 30.6f}, false);
    // The edges found are rounded to whole pixels, 79.6 to 80 and 80.6 to 81, while the right and
    // bottom edges stay at 300 and 250. The rounded edge is also what the rectangle stores, 80 /
    // 1000 = 0.08.
    EXPECT_EQ(Geometry(), QRect(80, 81, 220, 169));
    EXPECT_FLOAT_EQ(view.GetViewRect().left, 0.08f);
    EXPECT_EQ(host.saves, 1);
    // Each step starts again from the stored rectangle.
    view.Size({-10, 0}, false);
    // Left is 100 - 10 = 90; adding to the result of the first step would have given 70.
    EXPECT_EQ(Geometry(), QRect(90, 50, 210, 200));

    view.OnEdge({300, 250});  // bottom right corner
    host.stored = view.FormRect();
    view.Size({50, -300}, false);
    EXPECT_EQ(Geometry(), QRect(90, 50, 260, 20));  // no smaller than 20 on screen
    // The bottom edge goes to 250 - 300 = -50, above the top at 50. The rectangle keeps that
    // inverted value, and the minimum of 20 applies to the box alone.
    EXPECT_LT(view.GetViewRect().bottom, view.GetViewRect().top);
    EXPECT_EQ(host.saves, 3);
    EXPECT_FALSE(view.HasSwapChain());
}

TEST_F(ViewTest, CameraFitsThePictureBox) {
    struct Case {
        float viewWidth, viewHeight, cameraWidth, cameraHeight;
        float right, bottom;  // box 400 x 400 or 800 x 200
        float wantWidth, wantHeight;
    };
    const Case cases[] = {
        {4, 2, 0, 0, 0.4f, 0.8f, 4, 4},
        {4, 2, 0, 0, 0.8f, 0.4f, 8, 2},
        {0, 0, 0, 0, 0.4f, 0.8f, 2, 2},
        {0, 0, 3, 1, 0.4f, 0.8f, 3, 3},
        {0, 1, 6, 9, 0.8f, 0.4f, 6, 1.5f},
    };
    // The wanted area is widened or heightened until it has the box's shape, never cut: 4 by 2
    // becomes 4 by 4 in a square box and 8 by 2 in one of aspect 4. A zero width or height of the
    // view is replaced on its own by the camera's, and by 2 if that is zero too. In the last case
    // 6 comes from the camera and 1 from the view, and 6 / 4 = 1.5 is the height.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.viewWidth << " x " << c.viewHeight);
        Place(CameraTypeOverhead, 0, 0, c.right, c.bottom);
        view.OrthoWidth = c.viewWidth;
        view.OrthoHeight = c.viewHeight;
        view.camera.OrthoWidth = c.cameraWidth;
        view.camera.OrthoHeight = c.cameraHeight;
        view.FitCameraToWindow();
        EXPECT_FLOAT_EQ(view.camera.OrthoWidth, c.wantWidth);
        EXPECT_FLOAT_EQ(view.camera.OrthoHeight, c.wantHeight);
        EXPECT_FLOAT_EQ(view.OrthoWidth, c.viewWidth);  // the view's own stay
    }
    Place(CameraTypeCue, 0, 0, 0.8f, 0.4f);
    view.FitCameraToWindow();
    // A perspective camera takes the box's shape as its aspect, 800 / 200.
    EXPECT_FLOAT_EQ(view.camera.aspect, 4);
}

TEST_F(ViewTest, ProjectAndUnprojectAreInverse) {
    for (const int32_t type : {CameraTypeFree, CameraTypeOverhead}) {
        SCOPED_TRACE(type);
        Place(type, 0.1f, 0.1f, 0.5f, 0.9f);  // 400 x 400 at (100, 50)
        view.camera.Setup({1, -2, 3}, {0.2f, 0.3f, 0}, {0, 0, 1}, 0.1f, 100, 0.8f, 1, type, 4, 4);
        view.FitCameraToWindow();
        // The focus must land in the middle of the 400 pixel box. Its own z is passed as the
        // expected one, so x and y alone are tested.
        ExpectNear(view.Toscreen(view.camera.GetFocus()), {200, 200, view.Toscreen(view.camera.GetFocus()).z},
                   kTolerance);
        for (const Vec3 p : {Vec3{0, 0, 0}, Vec3{0.5f, -0.4f, 0.1f}, Vec3{-0.8f, 0.7f, 0.3f}}) {
            const Vec3 s = view.Toscreen(p);
            EXPECT_GT(s.z, view.camera.near);
            EXPECT_LT(s.z, view.camera.far);
            // Toscreen answers in pixels of the picture box, while Unproject takes drawing area
            // coordinates, so the box's corner at (100, 50) is added.
            ExpectNear(view.Unproject({s.x + 100, s.y + 50, s.z}), p, kTolerance);

            // The mouse ray under the point's pixel passes through it.
            MouseState m;
            m.pos = {s.x + 100, s.y + 50};
            view.MouseRay(m);
            EXPECT_LT(DistanceFromLine(m.ray, p), kTolerance);
        }
        // The screen box of a world box holds each projected corner.
        ClsExtents box;
        box.Update({-0.5f, -0.5f, 0});
        box.Update({0.5f, 0.5f, 0.2f});
        const ClsExtents onScreen = view.ProjectExtents(box);
        // Mixes the coordinates of the two points given to Update, so this corner was not handed
        // in itself. The result of ProjectExtents is in drawing area coordinates, hence the added
        // 100 and 50.
        const Vec3 corner = Vec3Add(view.Toscreen({0.5f, -0.5f, 0.2f}), {100, 50, 0});
        EXPECT_TRUE(onScreen.Contains(corner, 0));
        EXPECT_FLOAT_EQ(std::max(onScreen.XMax, corner.x), onScreen.XMax);
    }
    ClsView boxless;
    boxless.camera = view.camera;
    // A view that was given no picture box answers with a zero segment instead of an error.
    const Segment none = boxless.UnprojectMouse({10, 10});
    EXPECT_EQ(none.start.x, 0);
    EXPECT_EQ(none.end.z, 0);
}

TEST_F(ViewTest, BillboardTurnsCameraAxesIntoWorldAxes) {
    Place(CameraTypeFree, 0.1f, 0.1f, 0.5f, 0.9f);
    view.camera.Setup({3, 4, 10}, {3, 4, 0}, {0, 1, 0}, 0.1f, 100, 0.8f, 1, CameraTypeFree);
    // The camera looks straight down, so its forward axis becomes world -z and its right axis
    // world -x. The eye stands off the origin at (3, 4, 10), yet no offset appears: directions are
    // turned, not moved.
    ExpectNear(view.BillboardMatrix({0, 0, 1}), {0, 0, -1}, 1e-5f);
    ExpectNear(view.BillboardMatrix({0, 1, 0}), {0, 1, 0}, 1e-5f);
    ExpectNear(view.BillboardMatrix({1, 0, 0}), {-1, 0, 0}, 1e-5f);
}

TEST_F(ViewTest, LayoutEntryIsWrittenFieldByFieldAndReadBack) {
    Place(CameraTypeOverhead, 0.02f, 0.02f, 0.30f, 0.28f);
    view.name = QStringLiteral("Overhead");
    view.OrthoWidth = 4;
    view.OrthoHeight = 2;
    view.camera.Setup({0, 0.1f, 10}, {0, 0, 0}, {0, 1, 0}, 0.1f, 100, 0.2f, 1, 7, 4, 2);
    RecordWriter w;
    view.PutToFile(w);
    const QByteArray bytes = w.Data();
    // The name's length takes 2 bytes, the two sizes 8, the camera 64, the rectangle 16 and the
    // visible field 2, which is 92; the eight letters of the name come on top.
    ASSERT_EQ(bytes.size(), 92 + 8);
    // The length comes first as two bytes, low byte first. The size of 10 is given because the
    // text contains a zero byte, at which it would otherwise end.
    EXPECT_EQ(bytes.mid(0, 10), QByteArray("\x08\x00Overhead", 10));
    RecordReader at(bytes.mid(10 + 8 + 64));
    EXPECT_FLOAT_EQ(at.Single(), 0.02f);  // the rectangle follows the camera block
    at.Single();
    at.Single();
    EXPECT_FLOAT_EQ(at.Single(), 0.28f);
    // Visible is stored in 16 bits, with -1 for true.
    EXPECT_EQ(at.Integer(), -1);

    ClsView back;
    RecordReader r(bytes);
    back.GetFromFile(r);
    EXPECT_EQ(back.name, view.name);
    EXPECT_FLOAT_EQ(back.OrthoWidth, 4);
    EXPECT_FLOAT_EQ(back.OrthoHeight, 2);
    EXPECT_EQ(back.camera.CameraType, 7);
    EXPECT_FLOAT_EQ(back.camera.fov, 0.2f);
    EXPECT_FLOAT_EQ(back.GetViewRect().bottom, 0.28f);
    EXPECT_TRUE(back.visible);

    // An entry that ends at the end of the file without its visible field
    // keeps what the view had.
    for (const bool before : {true, false}) {
        ClsView v;
        v.visible = before;
        // Dropping the last two bytes removes exactly the visible field. Both starting values are
        // tried, so a fixed default in the reader could not pass.
        RecordReader shortEntry(bytes.left(bytes.size() - 2));
        v.GetFromFile(shortEntry);
        EXPECT_EQ(v.visible, before);
        EXPECT_FLOAT_EQ(v.GetViewRect().left, 0.02f);
    }
    // The field is present but zero, which reads as false and replaces the true that back held.
    RecordReader hidden(bytes.left(bytes.size() - 2) + QByteArray(2, '\0'));
    back.GetFromFile(hidden);
    EXPECT_FALSE(back.visible);
}

TEST_F(ViewTest, AtlasCellsAreCopiesAndOnlyEightSetsExist) {
    std::vector<Vec2> uvs{{0, 0}, {0.5f, 0}, {0, 0.5f}, {0.5f, 0.5f}};
    // Sets run from 0 to 7, so this is the last one. Changing the caller's vector afterwards
    // leaves the stored copy alone, an unset set reads as empty, and index 8 raises program error
    // 9.
    view.SetAtlasUVs(7, uvs);
    uvs[0].x = 9;
    EXPECT_EQ(view.GetAtlasUVs(7)[0].x, 0);
    EXPECT_TRUE(view.GetAtlasUVs(0).empty());
    try {
        view.GetAtlasUVs(8);
        ADD_FAILURE() << "no error";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.Number(), 9);
    }
}

TEST_F(ViewTest, ASwapChainThatCannotBeMadeIsToldAndRefused) {
    view.camera.CameraType = CameraTypeOverhead;
    view.visible = true;
    view.SetViewRect(0.1f, 0.1f, 0.3f, 0.5f);
    PresentParameters p;
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    // No engine: the device cannot make it.
    EXPECT_FALSE(view.CreateSwapChain(pb, border, p));
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(window.boxes[0].prompt,
              QStringLiteral("Not all viewports could be created - you may not have enough video memory "
                             "to run the game at this screen resolution\r\n\r\nTry making the window smaller"));
    EXPECT_EQ(window.boxes[0].title, QStringLiteral("Sorry"));
    EXPECT_EQ(window.boxes[0].buttons, 0);
    // A back buffer of no format makes none, without a message.
    EXPECT_FALSE(view.CreateSwapChain(pb, border, PresentParameters{}));
    EXPECT_EQ(window.boxes.size(), 1u);
    // Without a swap chain the two calls differ: asking for the back buffer is an error, while
    // Present returns quietly.
    EXPECT_THROW(view.BackBuffer(), ProgramError);
    EXPECT_NO_THROW(view.Present());
}

}  // namespace
}  // namespace view_test
