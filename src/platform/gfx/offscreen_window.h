#pragma once
// A render window with no place on screen: its own compatibility-profile
// context on an offscreen surface, and a picture of the given size standing
// in for the screen, into which presented swap chains are composed at once.
// Tests and tools draw with it under a virtual display.
#include <QImage>

#include "platform/gfx/offscreen_context.h"
#include "platform/gfx/render_window.h"

namespace platform {

class OffscreenWindow : public RenderWindow {
public:
    explicit OffscreenWindow(QSize size);
    ~OffscreenWindow() override;
    OffscreenWindow(const OffscreenWindow&) = delete;
    OffscreenWindow& operator=(const OffscreenWindow&) = delete;

    QOpenGLContext* Context() override;
    bool MakeCurrent() override;
    QSize PixelSize() const override { return size_; }
    // Composes the shown pictures into the stand-in screen.
    void Update() override;

    // The stand-in screen as last composed, top row first.
    QImage Grab();

    // Drops the context as a widget does when it is reparented: the device
    // is told it is lost, and the next MakeCurrent makes a new context.
    void LoseContext();

private:
    bool CreateContext();
    void DestroyContext();

    QSize size_;
    OffscreenContext context_;
    unsigned screenTexture_ = 0;
    unsigned screenFbo_ = 0;
};

}  // namespace platform
