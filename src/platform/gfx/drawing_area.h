#pragma once
// The main window's drawing area: a widget the toolkit paints, and the
// render window whose OpenGL context the graphics device uses, a context of
// its own on an offscreen surface. The device draws whenever the program
// asks (the frame loop, a handler, the computer's turn) into offscreen
// framebuffers; a presented picture is read back into an image at once (the
// read waits until the drawing is done) and painted at its place straight
// away, so a picture is on screen when its Present returns. The area paints
// black, then its own pictures, then what the window draws on it itself
// (SetWindowDrawing); its views' picture boxes (ViewSurface children) paint
// theirs over it, each at the box's place and size and only while the box is
// shown.
//
// The context is made when the area is first shown. Moving the area to
// another window makes a new one, down the device-lost path: the device
// counts as lost until it is reset.
#include <QWidget>
#include <functional>

#include "platform/gfx/offscreen_context.h"
#include "platform/gfx/render_window.h"

namespace platform {

class DrawingArea : public QWidget, public RenderWindow {
    Q_OBJECT
public:
    explicit DrawingArea(QWidget* parent = nullptr);
    ~DrawingArea() override;

    QOpenGLContext* Context() override;
    bool MakeCurrent() override;
    QSize PixelSize() const override;
    // Reads the pictures shown since the last call and paints them now.
    void Update() override;

    // Whether the area has its context (from its first showing on).
    bool isValid() const { return context_.Exists(); }
    // What the window draws on the area, in the area's coordinates, over the
    // area's own pictures and under its picture boxes (the window's own
    // lines where no view covers it). Repaint with update().
    void SetWindowDrawing(std::function<void(QPainter&)> paint) { windowDrawing_ = std::move(paint); }
    // The area's picture as the device's pictures make it: black, its own
    // pictures, the window's drawing, then those of its shown picture boxes
    // (no other control).
    QImage grabFramebuffer();

    // Reads the pictures a picture box was shown since the last call, with
    // the area's context (nothing when it has none).
    void ReadPictures(RenderWindow& box);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Tells the picture boxes and then the device that the context is
    // going, and drops it.
    void LoseContext();
    // Paints what grabFramebuffer shows.
    void PaintPictures(QPainter& painter, bool boxes);

    OffscreenContext context_;
    QWidget* contextWindow_ = nullptr;  // the window the context was made in
    std::function<void(QPainter&)> windowDrawing_;
};

}  // namespace platform
