#include "platform/gfx/offscreen_window.h"

#include <QOpenGLFunctions_3_2_Compatibility>

namespace platform {

OffscreenWindow::OffscreenWindow(QSize size) : size_(size) {}

OffscreenWindow::~OffscreenWindow() { DestroyContext(); }

QOpenGLContext* OffscreenWindow::Context() {
    if (!context_.Exists()) CreateContext();
    return context_.Context();
}

bool OffscreenWindow::MakeCurrent() {
    if (!context_.Exists() && !CreateContext()) return false;
    return context_.MakeCurrent();
}

bool OffscreenWindow::CreateContext() {
    if (!context_.Create()) return false;
    auto* gl = context_.Functions();

    gl->glGenTextures(1, &screenTexture_);
    gl->glBindTexture(GL_TEXTURE_2D, screenTexture_);
    gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size_.width(), size_.height(), 0, GL_BGRA,
                     GL_UNSIGNED_BYTE, nullptr);
    // Only level 0 exists; without this limit the default mipmap filter would find the texture
    // incomplete.
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    gl->glGenFramebuffers(1, &screenFbo_);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
    gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               screenTexture_, 0);
    // The screen starts as opaque black, so a Grab before the first Update has defined pixels.
    gl->glClearColor(0, 0, 0, 1);
    gl->glClear(GL_COLOR_BUFFER_BIT);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

void OffscreenWindow::DestroyContext() {
    if (!context_.Exists()) return;
    // Listeners hear of the loss before anything is deleted, so device objects dropped from then
    // on no longer touch the context.
    ContextLost();
    if (context_.MakeCurrent()) {
        auto* gl = context_.Functions();
        gl->glDeleteFramebuffers(1, &screenFbo_);
        gl->glDeleteTextures(1, &screenTexture_);
        context_.Context()->doneCurrent();
    }
    screenFbo_ = screenTexture_ = 0;
    context_.Destroy();
}

void OffscreenWindow::LoseContext() { DestroyContext(); }

void OffscreenWindow::Update() {
    if (!MakeCurrent()) return;
    auto* gl = context_.Functions();
    // The device draws in the same context, so its framebuffer binding is put back after
    // composing.
    GLint drawFbo = 0;
    gl->glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFbo);
    Compose(gl, screenFbo_, size_, false);
    gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawFbo);
}

QImage OffscreenWindow::Grab() {
    QImage image(size_, QImage::Format_ARGB32);
    if (!MakeCurrent()) return image;
    auto* gl = context_.Functions();
    GLint readFbo = 0;
    gl->glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFbo);
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, screenFbo_);
    // Four bytes a pixel and no extra row length match the rows of an ARGB32 QImage exactly.
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    gl->glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    // Row 0 of the stand-in screen is its top, as QImage's.
    gl->glReadPixels(0, 0, size_.width(), size_.height(), GL_BGRA, GL_UNSIGNED_BYTE, image.bits());
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, readFbo);
    return image;
}

}  // namespace platform
