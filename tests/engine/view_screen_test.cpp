// Views on the screen under the virtual display: a main window whose
// drawing area carries two views, each drawn into its own swap chain and
// presented; the window's picture shows each at its place, follows the
// picture boxes when they are hidden or resized, and a view's capture is
// written as a 32-bit bitmap file.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMainWindow>
#include <QPixmap>
#include <QPushButton>

#include "engine/cls_d3d_engine.h"
#include "engine/drawing_window.h"
#include "engine/view_fixture.h"
#include "platform/gfx/drawing_area.h"
#include "platform/gfx/view_surface.h"
#include "platform/system/program_error.h"
#include "support/recording_window.h"
#include "support/quiet_engine_host.h"

namespace view_test {
namespace {

constexpr QRgb kGreen = 0xFF20C040;
constexpr QRgb kBlue = 0xFF2040E0;

class WindowHost : public QuietEngineHost {
public:
    explicit WindowHost(platform::DrawingArea* area) : area_(area) {}
    float ScaleWidth() const override { return static_cast<float>(area_->width()); }
    float ScaleHeight() const override { return static_cast<float>(area_->height()); }
    platform::RenderWindow* hWnd() override { return area_; }
    bool AskYesNo(const QString&, const QString&) override { return false; }
    QString InputBox(const QString&, const QString&, const QString&) override { return {}; }
    void ShowMessage(const QString&, const QString&) override {}

private:
    platform::DrawingArea* area_;
};

// The main window with its drawing area, two picture boxes with frames and
// the sizing controls, and the engine drawing on it.
class ViewScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteLog(QStringLiteral("test"), true);
        SetWindowServices(&window);
        area = ShowDrawingArea(main, 400, 300);
        ASSERT_TRUE(area->isValid());
        host = std::make_unique<WindowHost>(area);
        InstallEngineHost(host.get());
        InstallViewHost(&views);
        InstallCameraHost(&views);
        views.controls.Hgrab = new platform::GrabStrip(area);
        views.controls.Vgrab = new platform::GrabStrip(area);
        views.controls.GrabBar = new platform::GrabStrip(area);
        views.controls.PbClose = new QPushButton(QStringLiteral("X"), area);
        views.controls.PbClose->resize(18, 18);

        Engine = std::make_unique<ClsD3dEngine>();
        ASSERT_TRUE(Engine->InitialiseDevice(false, static_cast<int16_t>(area->width()),
                                             static_cast<int16_t>(area->height()), area,
                                             Engine->CurrentDisplayMode()));
        for (int i = 0; i < 2; ++i) {
            surf[i] = new platform::ViewSurface(area);
            border[i] = new platform::ViewBorder(area, QColor(Qt::white));
        }
        MakeView(left, CameraTypeOverhead, 0, {0.05f, 0.1f, 0.45f, 0.6f});
        MakeView(right, CameraTypeCue, 1, {0.55f, 0.3f, 0.95f, 0.9f});
    }

    void TearDown() override {
        left.ReleaseSwapChain();
        right.ReleaseSwapChain();
        Engine.reset();
        InstallCameraHost(nullptr);
        InstallViewHost(nullptr);
        InstallEngineHost(nullptr);
        SetWindowServices(nullptr);
        ResetLogForTests();
    }

    void MakeView(ClsView& v, int32_t type, int i, ViewRect r) {
        v.visible = true;
        v.camera.Setup({0, 0.1f, 10}, {0, 0, 0}, {0, 1, 0}, 0.1f, 100, 0.8f, 1, type, 4, 2);
        v.SetViewRect(r.left, r.top, r.right, r.bottom);
        ASSERT_TRUE(v.CreateSwapChain(surf[i], border[i], Engine->PresentationParameters()));
        v.Bordervisible(true);
    }

    // Clears the view's back buffer to colour and presents it.
    void Draw(ClsView& v, QRgb colour) {
        Engine->d3ddevice->SetRenderTarget(v.BackBuffer(), nullptr);
        Engine->d3ddevice->Clear(0, nullptr, D3DCLEAR_TARGET, static_cast<int32_t>(colour), 1, 0);
        v.Present();
    }

    // The main window's picture as the screen shows it.
    QImage Screen() {
        LetEventsRun(100);
        return main.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    }

    // The colour at a point of the drawing area in the window's picture.
    static QRgb At(const QImage& screen, const platform::DrawingArea* a, QPoint p) {
        const QPoint q = a->mapTo(a->window(), p);
        return screen.pixel(q) | 0xFF000000u;
    }

    TestFolders folders;
    RecordingWindow window;
    QMainWindow main;
    platform::DrawingArea* area = nullptr;
    std::unique_ptr<WindowHost> host;
    RecordingViewHost views;
    platform::ViewSurface* surf[2] = {};
    platform::ViewBorder* border[2] = {};
    ClsView left, right;
};

TEST_F(ViewScreenTest, TwoViewsAppearAtTheirRectanglesInTheMainWindow) {
    EXPECT_TRUE(left.HasSwapChain());
    Draw(left, kGreen);
    Draw(right, kBlue);
    const QImage screen = Screen();
    screen.save(QStringLiteral("/work/views_check.png"));

    const QRect l = surf[0]->geometry(), r = surf[1]->geometry();
    EXPECT_EQ(l, QRect(qRound(0.05 * area->width()), qRound(0.1 * area->height()),
                       qRound(0.4 * area->width()), qRound(0.5 * area->height())));
    EXPECT_EQ(At(screen, area, l.center()), kGreen);
    EXPECT_EQ(At(screen, area, l.topLeft() + QPoint(2, 2)), kGreen);
    EXPECT_EQ(At(screen, area, l.bottomRight() - QPoint(2, 2)), kGreen);
    EXPECT_EQ(At(screen, area, r.center()), kBlue);
    EXPECT_EQ(At(screen, area, r.topLeft() + QPoint(2, 2)), kBlue);
    // The frames one pixel outside, the area black between the views.
    EXPECT_EQ(At(screen, area, l.topLeft() - QPoint(1, 1)), 0xFFFFFFFFu);
    EXPECT_EQ(At(screen, area, r.bottomRight() + QPoint(1, 1)), 0xFFFFFFFFu);
    EXPECT_EQ(At(screen, area, QPoint(area->width() / 2, 5)), 0xFF000000u);

    // Hiding a picture box takes its picture away; moving it far to the left
    // takes it off the area; the other view stays.
    surf[0]->hide();
    border[0]->hide();
    QImage later = Screen();
    EXPECT_EQ(At(later, area, l.center()), 0xFF000000u);
    EXPECT_EQ(At(later, area, r.center()), kBlue);
    surf[0]->show();
    surf[1]->move(surf[1]->x() - 3000, surf[1]->y());
    later = Screen();
    EXPECT_EQ(At(later, area, l.center()), kGreen);  // the last picture, not drawn again
    EXPECT_EQ(At(later, area, r.center()), 0xFF000000u);
}

TEST_F(ViewScreenTest, SizingWithoutANewSwapChainStretchesTheLastPicture) {
    Draw(left, kGreen);
    left.OnEdge({static_cast<float>(surf[0]->geometry().right() + 1),
                 static_cast<float>(surf[0]->geometry().center().y())});
    ASSERT_EQ(left.Handles(), HandleRight);
    views.stored = left.FormRect();
    left.Size({60, 0}, false);
    const QRect grown = surf[0]->geometry();
    EXPECT_EQ(grown.width(), views.stored.Right - views.stored.Left + 60);
    const QImage screen = Screen();
    // Beside the sizing strip on the right edge.
    EXPECT_EQ(At(screen, area, QPoint(grown.right() - 10, grown.bottom() - 2)), kGreen);
    EXPECT_EQ(At(screen, area, QPoint(grown.right() - 2, grown.center().y())), 0xFFA0A0A0u);
    EXPECT_EQ(Engine->d3ddevice->GetSurfaceImage(left.BackBuffer()).width(),
              views.stored.Right - views.stored.Left);

    // The end of the drag makes a swap chain of the box's size.
    left.Size({60, 0}, true);
    EXPECT_EQ(Engine->d3ddevice->GetSurfaceImage(left.BackBuffer()).width(), grown.width());
    EXPECT_EQ(views.saves, 2);
}

TEST_F(ViewScreenTest, CaptureIsA32BitBitmapOfThePictureBoxSize) {
    Draw(left, kGreen);
    Engine->d3ddevice->SetRenderTarget(left.BackBuffer(), nullptr);
    const QString file = folders.dataFolder + QStringLiteral("Capture1.bmp");
    left.SaveToFile(file, *Engine->d3ddevice);

    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const int w = surf[0]->width(), h = surf[0]->height();
    ASSERT_EQ(bytes.size(), 54 + w * h * 4);
    EXPECT_EQ(bytes.left(2), QByteArray("BM"));
    auto number = [&bytes](int offset, int size) {
        qint64 v = 0;
        for (int i = size - 1; i >= 0; --i) v = v * 256 + static_cast<uint8_t>(bytes[offset + i]);
        return v;
    };
    EXPECT_EQ(number(2, 4), bytes.size());
    EXPECT_EQ(number(10, 4), 54);
    EXPECT_EQ(number(18, 4), w);
    EXPECT_EQ(number(22, 4), h);
    EXPECT_EQ(number(28, 2), 32);
    EXPECT_EQ(number(30, 4), 0);

    QImage back(file);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), QSize(w, h));
    EXPECT_EQ(back.pixel(0, 0) | 0xFF000000u, kGreen);
    EXPECT_EQ(back.pixel(w - 1, h - 1) | 0xFF000000u, kGreen);

    // A picture box larger than the render target cannot be captured.
    Engine->d3ddevice->SetRenderTarget(right.BackBuffer(), nullptr);
    surf[1]->resize(surf[1]->width() + 10, surf[1]->height());
    EXPECT_THROW(right.SaveToFile(folders.dataFolder + QStringLiteral("Capture2.bmp"), *Engine->d3ddevice),
                 ProgramError);
}

}  // namespace
}  // namespace view_test
