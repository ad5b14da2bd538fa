/*
 * Moves the real pointer with xdotool on an X display and checks that the cue turns by the whole
 * hand movement while the pointer is kept inside a square. A move reaches the widget as a Qt
 * event, Feeder passes it to the input window, Dinput reports it through MouseChange, and the
 * connected handler turns the cue. Delivery is asynchronous, so the test pumps the event loop
 * after each move until the expected state shows. On another platform, or when xdotool cannot
 * place the pointer, it is skipped.
 */
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

#include "input/aim_by_mouse.h"
#include "input/dinput.h"
#include "aim_fixture.h"

namespace {

// Hands the widget's mouse events to the input window, as the main window
// does after its own handlers.
class Feeder : public QObject {
public:
    explicit Feeder(platform::InputWindow& input) : input_(input) {}
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
        case QEvent::MouseMove: input_.MouseMove(*static_cast<QMouseEvent*>(e)); break;
        case QEvent::MouseButtonPress: input_.MousePress(*static_cast<QMouseEvent*>(e)); break;
        case QEvent::MouseButtonRelease: input_.MouseRelease(*static_cast<QMouseEvent*>(e)); break;
        default: break;
        }
        // False lets the widget handle the event as well.
        return false;
    }

private:
    platform::InputWindow& input_;
};

bool Xdotool(const QStringList& args) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) return false;
    return QProcess::execute(QStringLiteral("xdotool"), args) == 0;
}

// Gives up silently after three seconds, so a caller has to check the condition again where it
// matters.
void PumpUntil(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 3000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

class MouseWindowTest : public AimFixture {};

TEST_F(MouseWindowTest, AMoveOfTheHandTurnsTheCueWhileThePointerStaysInItsSquare) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "needs an X display";
    Place(1, 0, 0);
    AimFrom(Vec3{0, -1, 0}, 0.5f);
    Modes().mode = 2;

    QWidget widget;
    widget.setGeometry(100, 100, 200, 200);
    widget.setMouseTracking(true);
    widget.show();
    PumpUntil([&] { return widget.isVisible() && widget.windowHandle() && widget.windowHandle()->isExposed(); });
    const QRect square(widget.mapToGlobal(QPoint(0, 0)), widget.size());
    if (!Xdotool({QStringLiteral("mousemove"), QString::number(square.center().x()),
                  QString::number(square.center().y())}))
        GTEST_SKIP() << "xdotool unavailable";
    PumpUntil([&] { return square.contains(QCursor::pos()); });

    platform::InputWindow input(&widget);
    Feeder feeder(input);
    widget.installEventFilter(&feeder);
    platform::DirectX8 dx8;
    Dinput d;
    d.init(dx8, &input);
    d.zchunk = 120;
    int reports = 0;
    QObject::connect(&d, &Dinput::MouseChange, [&] {
        ++reports;
        Dinput_MouseChange(d);
    });
    input.ClipCursor(&square);
    // Each step below starts from the centre. The edge is about 100 pixels away, so even the
    // shortest step of 150 leaves the square.
    PumpUntil([&] { return QCursor::pos() == square.center(); });

    // Far to the right, well beyond the square: the cue turns, the pointer
    // stays. (Each step differs: the toolkit drops a move to where it last
    // saw the pointer.)
    float turned = 0;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(Xdotool({QStringLiteral("mousemove_relative"), QStringLiteral("--"),
                             QString::number(150 + 20 * i), QStringLiteral("0")}));
        // Yaw falls as the hand moves right, so each step has to go below the last value.
        PumpUntil([&] { return ctx.cuePose.Yaw < turned; });
        EXPECT_LT(ctx.cuePose.Yaw, turned) << i;
        turned = ctx.cuePose.Yaw;
        PumpUntil([&] { return QCursor::pos() == square.center(); });
        EXPECT_TRUE(square.contains(QCursor::pos())) << i;
    }
    // A step may arrive as more than one report, hence a lower bound here and an exact sum in tmx.
    EXPECT_GE(reports, 4);
    // The whole movement counted, not only what fitted into the square.
    EXPECT_EQ(d.tmx, 150 + 170 + 190 + 210);

    input.ClipCursor(nullptr);
    EXPECT_FALSE(input.Confined());
}

}  // namespace
