#include "platform/gfx/offscreen_window.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions_3_2_Compatibility>
#include <QOpenGLVersionFunctionsFactory>

#include "platform/gfx/surface_format.h"

namespace platform {

namespace {

QOpenGLFunctions_3_2_Compatibility* Gl(QOpenGLContext* context) {
    return QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_2_Compatibility>(context);
}

}  // namespace

OffscreenWindow::OffscreenWindow(QSize size) : size_(size) {}

OffscreenWindow::~OffscreenWindow() { DestroyContext(); }

QOpenGLContext* OffscreenWindow::Context() {
    if (!context_) CreateContext();
    return context_.get();
}

bool OffscreenWindow::MakeCurrent() {
    if (!context_ && !CreateContext()) return false;
    return context_->makeCurrent(surface_.get());
}

bool OffscreenWindow::CreateContext() {
    auto context = std::make_unique<QOpenGLContext>();
    context->setFormat(DeviceSurfaceFormat());
    if (!context->create()) return false;
    surface_ = std::make_unique<QOffscreenSurface>();
    surface_->setFormat(context->format());
    surface_->create();
    if (!context->makeCurrent(surface_.get())) return false;
    auto* gl = Gl(context.get());
    if (!gl) return false;
    context_ = std::move(context);

    gl->glGenTextures(1, &screenTexture_);
    gl->glBindTexture(GL_TEXTURE_2D, screenTexture_);
    gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size_.width(), size_.height(), 0, GL_BGRA,
                     GL_UNSIGNED_BYTE, nullptr);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    gl->glGenFramebuffers(1, &screenFbo_);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
    gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               screenTexture_, 0);
    gl->glClearColor(0, 0, 0, 1);
    gl->glClear(GL_COLOR_BUFFER_BIT);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

void OffscreenWindow::DestroyContext() {
    if (!context_) return;
    ContextLost();
    if (context_->makeCurrent(surface_.get())) {
        auto* gl = Gl(context_.get());
        gl->glDeleteFramebuffers(1, &screenFbo_);
        gl->glDeleteTextures(1, &screenTexture_);
        context_->doneCurrent();
    }
    screenFbo_ = screenTexture_ = 0;
    context_.reset();
    surface_.reset();
}

void OffscreenWindow::LoseContext() { DestroyContext(); }

void OffscreenWindow::Update() {
    if (!MakeCurrent()) return;
    auto* gl = Gl(context_.get());
    GLint drawFbo = 0;
    gl->glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFbo);
    Compose(gl, screenFbo_, size_, false);
    gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawFbo);
}

QImage OffscreenWindow::Grab() {
    QImage image(size_, QImage::Format_ARGB32);
    if (!MakeCurrent()) return image;
    auto* gl = Gl(context_.get());
    GLint readFbo = 0;
    gl->glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFbo);
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, screenFbo_);
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    gl->glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    // Row 0 of the stand-in screen is its top, as QImage's.
    gl->glReadPixels(0, 0, size_.width(), size_.height(), GL_BGRA, GL_UNSIGNED_BYTE, image.bits());
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, readFbo);
    return image;
}

}  // namespace platform
