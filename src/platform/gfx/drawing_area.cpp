/*
 * Owns the OpenGL context the device draws with and shows the pictures it presents. Update reads
 * new pictures and repaints at once, and painting reads again first, so pictures presented while
 * the area was hidden appear at its next paint. The context is created on showing and dropped
 * through LoseContext when the area changes windows or is destroyed.
 */
#include "platform/gfx/drawing_area.h"

#include <QEvent>
#include <QPainter>

#include "platform/gfx/view_surface.h"

namespace platform {

DrawingArea::DrawingArea(QWidget* parent) : QWidget(parent) {
    // Every pixel is painted here: nothing of the window behind is needed.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Done here because the child boxes and members it uses are still there, which is no longer so in
// the base destructors.
DrawingArea::~DrawingArea() { LoseContext(); }

void DrawingArea::LoseContext() {
    if (!context_.Exists()) return;
    // Boxes and device are told before Destroy, while the context still exists.
    for (ViewSurface* box : findChildren<ViewSurface*>(Qt::FindDirectChildrenOnly)) box->Forget();
    ContextLost();
    context_.Destroy();
    contextWindow_ = nullptr;
}

QOpenGLContext* DrawingArea::Context() { return context_.Context(); }

bool DrawingArea::MakeCurrent() { return context_.MakeCurrent(); }

QSize DrawingArea::PixelSize() const { return size() * devicePixelRatio(); }

void DrawingArea::ReadPictures(RenderWindow& box) {
    if (box.HasUnread() && MakeCurrent()) box.ReadShown(context_.Functions());
}

void DrawingArea::Update() {
    // A hidden area reads its pictures when it is painted again.
    if (!isVisible()) return;
    ReadPictures(*this);
    repaint();
}

void DrawingArea::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!context_.Exists() && context_.Create()) contextWindow_ = window();
}

bool DrawingArea::event(QEvent* event) {
    // A change of parent can stay inside the same window, and the context is then kept.
    if (event->type() == QEvent::ParentChange && context_.Exists() && window() != contextWindow_) LoseContext();
    return QWidget::event(event);
}

void DrawingArea::PaintPictures(QPainter& painter, bool boxes) {
    ReadPictures(*this);
    painter.fillRect(rect(), Qt::black);
    PaintShown(painter, rect());
    if (windowDrawing_) {
        painter.save();
        windowDrawing_(painter);
        painter.restore();
    }
    if (!boxes) return;
    for (ViewSurface* box : findChildren<ViewSurface*>(Qt::FindDirectChildrenOnly)) {
        if (box->isHidden()) continue;
        ReadPictures(*box);
        box->PaintShown(painter, box->geometry());
    }
}

void DrawingArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The picture boxes paint their own pictures over this.
    PaintPictures(painter, false);
}

QImage DrawingArea::grabFramebuffer() {
    QImage image(size(), QImage::Format_RGB32);
    QPainter painter(&image);
    PaintPictures(painter, true);
    return image;
}

}  // namespace platform
