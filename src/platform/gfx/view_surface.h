#pragma once
// The controls a view is made of on the drawing area.
//
// ViewSurface: a view's picture box. It is a rectangle of the drawing area
// and the window its swap chain presents into: it paints the last picture
// presented into it at its current size, over the drawing area, while it is
// shown; a picture presented is read back with the area's context and is on
// screen when its Present returns. The box lets the mouse through to the
// drawing area.
//
// ViewBorder: the one-pixel outline around a picture box; it paints only
// the outline and lets the mouse through.
//
// GrabStrip: a sizing strip or title strip shown over the edge of the
// current view; it lets the mouse through, so pressing on it presses on the
// view's edge.
#include <QColor>
#include <QWidget>

#include "platform/gfx/render_window.h"

namespace platform {

class DrawingArea;

class ViewSurface : public QWidget, public RenderWindow {
    Q_OBJECT
public:
    explicit ViewSurface(DrawingArea* area);
    ~ViewSurface() override;

    QOpenGLContext* Context() override;
    bool MakeCurrent() override;
    QSize PixelSize() const override;
    void Update() override;

    // Drops the shown pictures (their context is going).
    void Forget();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DrawingArea* area_;
};

class ViewBorder : public QWidget {
    Q_OBJECT
public:
    explicit ViewBorder(QWidget* parent, QColor colour = QColor(0x80, 0x80, 0x80));

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_;
};

class GrabStrip : public QWidget {
    Q_OBJECT
public:
    explicit GrabStrip(QWidget* parent, QColor colour = QColor(0xA0, 0xA0, 0xA0));

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_;
};

// The window a picture box presents into: the box itself for a ViewSurface,
// nullptr for any other control (a help frame has no swap chain).
RenderWindow* WindowOf(QWidget* pictureBox);

}  // namespace platform
