#include "platform/gfx/view_surface.h"

#include <QPainter>

#include "platform/gfx/drawing_area.h"

namespace platform {

namespace {

// Controls laid over the drawing area: no background of their own, and the
// mouse goes to the drawing area beneath.
void LayOver(QWidget* w) {
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    w->setAttribute(Qt::WA_NoSystemBackground);
    w->setAutoFillBackground(false);
}

}  // namespace

ViewSurface::ViewSurface(DrawingArea* area) : QWidget(area), area_(area) {
    LayOver(this);
}

void ViewSurface::Forget() {
    ContextLost();
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

// Hiding, moving or deleting the box makes the drawing area paint again.
ViewSurface::~ViewSurface() { ContextLost(); }

QOpenGLContext* ViewSurface::Context() { return area_->Context(); }

bool ViewSurface::MakeCurrent() { return area_->MakeCurrent(); }

QSize ViewSurface::PixelSize() const { return size() * devicePixelRatio(); }

void ViewSurface::Update() {
    // A hidden box reads its picture when it is painted again.
    if (!isVisible()) return;
    area_->ReadPictures(*this);
    // A box its picture covers paints every pixel of its own: the area
    // under it is not painted again with each picture. Until then what
    // lies under it shows.
    setAttribute(Qt::WA_OpaquePaintEvent, CoversWithPictures(rect()));
    repaint();
}

void ViewSurface::paintEvent(QPaintEvent*) {
    area_->ReadPictures(*this);
    QPainter painter(this);
    PaintShown(painter, rect());
}

ViewBorder::ViewBorder(QWidget* parent, QColor colour) : QWidget(parent), colour_(colour) {
    LayOver(this);
    setAttribute(Qt::WA_TranslucentBackground);
}

void ViewBorder::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(colour_, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

GrabStrip::GrabStrip(QWidget* parent, QColor colour) : QWidget(parent), colour_(colour) {
    LayOver(this);
}

void GrabStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), colour_);
}

RenderWindow* WindowOf(QWidget* pictureBox) { return qobject_cast<ViewSurface*>(pictureBox); }

}  // namespace platform
