#pragma once
// The main window's drawing area: an OpenGL widget whose context is the
// graphics device's. The device draws whenever the program asks (the frame
// loop, a handler, the computer's turn) into offscreen framebuffers; the
// widget's paint only composes the presented pictures at their places,
// turned the right way up for the screen: its own, then those of its views'
// picture boxes (ViewSurface children), each at the box's place and size at
// that moment and only while the box is shown. Recreating the context (when
// the widget is moved to another window) goes down the device-lost path.
#include <QOpenGLWidget>

#include "platform/gfx/render_window.h"

namespace platform {

class DrawingArea : public QOpenGLWidget, public RenderWindow {
    Q_OBJECT
public:
    explicit DrawingArea(QWidget* parent = nullptr);
    ~DrawingArea() override;

    QOpenGLContext* Context() override;
    bool MakeCurrent() override;
    QSize PixelSize() const override;
    void Update() override { update(); }

protected:
    void initializeGL() override;
    void paintGL() override;
    void ComposeMore(QOpenGLFunctions_3_2_Compatibility* gl, QSize size, bool flip) override;

private:
    // Tells the picture boxes and then the device that the context is going.
    void LoseContext();
};

}  // namespace platform
