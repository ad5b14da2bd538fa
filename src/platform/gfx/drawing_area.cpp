#include "platform/gfx/drawing_area.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions_3_2_Compatibility>
#include <QOpenGLVersionFunctionsFactory>

#include "platform/gfx/surface_format.h"
#include "platform/gfx/view_surface.h"

namespace platform {

DrawingArea::DrawingArea(QWidget* parent) : QOpenGLWidget(parent) {
    setFormat(DeviceSurfaceFormat());
    // The device draws outside paint events and keeps its own framebuffers.
    setUpdateBehavior(QOpenGLWidget::NoPartialUpdate);
}

DrawingArea::~DrawingArea() {
    // The base widget destroys the context after this part is gone: tell
    // the device now.
    if (context()) disconnect(context(), nullptr, this, nullptr);
    LoseContext();
}

void DrawingArea::LoseContext() {
    for (ViewSurface* box : findChildren<ViewSurface*>(Qt::FindDirectChildrenOnly)) box->Forget();
    ContextLost();
}

QOpenGLContext* DrawingArea::Context() { return context(); }

bool DrawingArea::MakeCurrent() {
    if (!context() || !isValid()) return false;
    makeCurrent();
    return QOpenGLContext::currentContext() == context();
}

QSize DrawingArea::PixelSize() const { return size() * devicePixelRatio(); }

void DrawingArea::initializeGL() {
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] { LoseContext(); });
}

void DrawingArea::paintGL() {
    auto* gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_2_Compatibility>(context());
    if (!gl || !gl->initializeOpenGLFunctions()) return;
    // The screen's row 0 is at the bottom: the pictures go in upside down.
    Compose(gl, defaultFramebufferObject(), PixelSize(), true);
}

void DrawingArea::ComposeMore(QOpenGLFunctions_3_2_Compatibility* gl, QSize size, bool flip) {
    const qreal ratio = devicePixelRatio();
    for (ViewSurface* box : findChildren<ViewSurface*>(Qt::FindDirectChildrenOnly)) {
        if (box->isHidden()) continue;
        const QRect g = box->geometry();
        const QRect area(QPoint(qRound(g.left() * ratio), qRound(g.top() * ratio)), box->PixelSize());
        box->DrawShown(gl, size, area, flip);
    }
}

}  // namespace platform
