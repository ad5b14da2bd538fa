// The drawing area widget: a device made on its context draws into a swap
// chain, and the presented picture reaches the widget the right way up and
// opaque, under what the window draws on the area itself; moving the widget
// to another window loses the device until reset.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QWidget>
#include <QWindow>

#include "platform/gfx/drawing_area.h"
#include "platform/gfx/view_surface.h"
#include "platform/gfx/gl_test_device.h"
#include "platform/gfx/vertex_formats.h"
#include "platform/system/program_error.h"

namespace {

struct ColouredPixelVertex {
    float x, y, z, rhw;
    uint32_t colour;
};

// Lets events run until the widget has its context (or a few seconds pass).
bool WaitForContext(platform::DrawingArea& area) {
    QElapsedTimer timer;
    timer.start();
    while (!area.isValid() && timer.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return area.isValid();
}

// Draws a 40 x 30 picture: red top half with alpha 0, blue bottom half.
void DrawPicture(platform::Direct3DDevice& device, platform::SwapChain& chain) {
    device.SetRenderTarget(chain.GetBackBuffer(0), nullptr);
    device.Clear(0, nullptr, D3DCLEAR_TARGET, static_cast<int32_t>(0xFF0000FFu), 1, 0);
    device.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    device.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    const ColouredPixelVertex top[4] = {{0, 0, 0, 1, 0x00FF0000u}, {40, 0, 0, 1, 0x00FF0000u},
                                {0, 15, 0, 1, 0x00FF0000u}, {40, 15, 0, 1, 0x00FF0000u}};
    device.SetVertexShader(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    device.DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, top, sizeof(ColouredPixelVertex));
}

TEST(DrawingArea, PresentedPicturesReachTheWidgetUprightAndOpaque) {
    QWidget frame;
    frame.resize(120, 100);
    auto* area = new platform::DrawingArea(&frame);
    area->setGeometry(0, 0, 120, 100);
    frame.show();
    ASSERT_TRUE(WaitForContext(*area));

    auto root = platform::MakeGlDirect3D();
    auto device = root->CreateDevice(0, D3DDEVTYPE_HAL, area, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                     gfx_test::WindowedParameters(area));
    PresentParameters p = gfx_test::WindowedParameters(area);
    p.BackBufferWidth = 40;
    p.BackBufferHeight = 30;
    auto chain = device->CreateAdditionalSwapChain(p);
    DrawPicture(*device, *chain);
    const RECT at{10, 20, 50, 50};
    chain->Present(&at);

    const QImage shown = area->grabFramebuffer();
    EXPECT_EQ(shown.pixel(12, 22), 0xFFFF0000u);  // top half: red, made opaque
    EXPECT_EQ(shown.pixel(12, 47), 0xFF0000FFu);  // bottom half: blue
    EXPECT_EQ(shown.pixel(5, 22), 0xFF000000u);   // outside: black

    // The window's own drawing goes over the area's pictures.
    area->SetWindowDrawing([](QPainter& p) { p.fillRect(QRect(0, 40, 120, 20), Qt::green); });
    const QImage drawn = area->grabFramebuffer();
    EXPECT_EQ(drawn.pixel(12, 47), 0xFF00FF00u);
    EXPECT_EQ(drawn.pixel(12, 22), 0xFFFF0000u);
    area->SetWindowDrawing(nullptr);

    // Another window: the widget makes a new context and the device is lost.
    QWidget other;
    other.resize(120, 100);
    area->setParent(&other);
    other.show();
    area->show();
    ASSERT_TRUE(WaitForContext(*area));
    area->grabFramebuffer();
    EXPECT_THROW(device->Present(), ProgramError);
    EXPECT_THROW(chain->Present(&at), ProgramError);
    chain.reset();

    device->Reset(gfx_test::WindowedParameters(area));
    EXPECT_NO_THROW(device->Present());
    chain = device->CreateAdditionalSwapChain(p);
    DrawPicture(*device, *chain);
    chain->Present(&at);
    EXPECT_EQ(area->grabFramebuffer().pixel(12, 22), 0xFFFF0000u);
    chain.reset();
    device.reset();
}

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// A view's picture box paints a presented picture only when something was
// drawn into it since the last present, and a box that is hidden reads its
// picture when it is shown again.
TEST(DrawingArea, APictureBoxPaintsOnlyNewPicturesAndReadsWhenShown) {
    QWidget frame;
    frame.resize(120, 100);
    auto* area = new platform::DrawingArea(&frame);
    area->setGeometry(0, 0, 120, 100);
    auto* box = new platform::ViewSurface(area);
    box->setGeometry(10, 20, 40, 30);
    frame.show();
    ASSERT_TRUE(WaitForContext(*area));
    QElapsedTimer timer;
    timer.start();
    while (!frame.windowHandle()->isExposed() && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(frame.windowHandle()->isExposed());
    QCoreApplication::processEvents();

    auto root = platform::MakeGlDirect3D();
    auto device = root->CreateDevice(0, D3DDEVTYPE_HAL, area, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                     gfx_test::WindowedParameters(area));
    PresentParameters p = gfx_test::WindowedParameters(box);
    p.BackBufferWidth = 40;
    p.BackBufferHeight = 30;
    auto chain = device->CreateAdditionalSwapChain(p);
    PaintCounter counter(box);

    DrawPicture(*device, *chain);
    chain->Present(nullptr);
    EXPECT_EQ(counter.paints, 1);
    EXPECT_EQ(area->grabFramebuffer().pixel(12, 22), 0xFFFF0000u);

    // Nothing drawn since: the picture on screen stays as it is.
    chain->Present(nullptr);
    chain->Present(nullptr);
    EXPECT_EQ(counter.paints, 1);

    // A clear is a new picture.
    device->SetRenderTarget(chain->GetBackBuffer(0), nullptr);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, static_cast<int32_t>(0xFF00FF00u), 1, 0);
    chain->Present(nullptr);
    EXPECT_EQ(counter.paints, 2);
    EXPECT_EQ(area->grabFramebuffer().pixel(12, 22), 0xFF00FF00u);

    // Hidden, the box neither reads nor paints; shown again it shows the
    // newest picture.
    box->hide();
    DrawPicture(*device, *chain);
    chain->Present(nullptr);
    EXPECT_EQ(counter.paints, 2);
    EXPECT_TRUE(box->HasUnread());
    box->show();
    EXPECT_EQ(area->grabFramebuffer().pixel(12, 22), 0xFFFF0000u);
    EXPECT_EQ(area->grabFramebuffer().pixel(12, 47), 0xFF0000FFu);
    EXPECT_FALSE(box->HasUnread());
    chain.reset();
    device.reset();
}

}  // namespace
