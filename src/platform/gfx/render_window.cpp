#include "platform/gfx/render_window.h"

#include <QOpenGLFunctions_3_2_Compatibility>
#include <QPainter>
#include <algorithm>

namespace platform {

void RenderWindow::ShowImage(const void* key, unsigned texture, QSize size, QRect destination) {
    for (auto& [k, shown] : shown_) {
        if (k == key) {
            shown.texture = texture;
            shown.size = size;
            shown.destination = destination;
            shown.unread = true;
            return;
        }
    }
    shown_.emplace_back(key, Shown{texture, size, destination, QImage(), true});
}

void RenderWindow::ForgetImage(const void* key) {
    std::erase_if(shown_, [key](const auto& entry) { return entry.first == key; });
}

int RenderWindow::AddContextLostHandler(std::function<void()> handler) {
    const int id = nextHandler_++;
    lostHandlers_[id] = std::move(handler);
    return id;
}

void RenderWindow::RemoveContextLostHandler(int id) { lostHandlers_.erase(id); }

void RenderWindow::ContextLost() {
    shown_.clear();
    // A handler may remove itself: call a copy.
    const auto handlers = lostHandlers_;
    for (const auto& [id, handler] : handlers) handler();
}

void RenderWindow::Compose(QOpenGLFunctions_3_2_Compatibility* gl, unsigned fbo, QSize size,
                           bool flip) {
    ++foreignUse_;
    GLboolean mask[4];
    gl->glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    GLfloat clearColour[4];
    gl->glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    const GLboolean scissor = gl->glIsEnabled(GL_SCISSOR_TEST);

    gl->glDisable(GL_SCISSOR_TEST);
    gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
    gl->glClearColor(0, 0, 0, 1);
    gl->glClear(GL_COLOR_BUFFER_BIT);

    DrawShown(gl, size, QRect(QPoint(0, 0), size), flip);
    ComposeMore(gl, size, flip);

    // The pictures are opaque on screen.
    gl->glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    gl->glClear(GL_COLOR_BUFFER_BIT);

    gl->glColorMask(mask[0], mask[1], mask[2], mask[3]);
    gl->glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
    if (scissor) gl->glEnable(GL_SCISSOR_TEST);
}

void RenderWindow::DrawShown(QOpenGLFunctions_3_2_Compatibility* gl, QSize framebuffer,
                             QRect area, bool flip) const {
    if (shown_.empty() || area.isEmpty()) return;
    const QRect visible = area & QRect(QPoint(0, 0), framebuffer);
    if (visible.isEmpty()) return;
    const GLboolean scissor = gl->glIsEnabled(GL_SCISSOR_TEST);
    GLint box[4];
    gl->glGetIntegerv(GL_SCISSOR_BOX, box);
    gl->glEnable(GL_SCISSOR_TEST);
    const int scissorY = flip ? framebuffer.height() - (visible.top() + visible.height()) : visible.top();
    gl->glScissor(visible.left(), scissorY, visible.width(), visible.height());

    GLuint readFbo = 0;
    gl->glGenFramebuffers(1, &readFbo);
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, readFbo);
    for (const auto& [key, shown] : shown_) {
        gl->glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                   shown.texture, 0);
        const QRect d = shown.destination.isNull()
                            ? area
                            : shown.destination.translated(area.topLeft());
        // Row 0 of the picture is its top; on a framebuffer whose row 0 is
        // the bottom of the screen the picture goes in upside down.
        const int top = flip ? framebuffer.height() - d.top() : d.top();
        const int bottom =
            flip ? framebuffer.height() - (d.top() + d.height()) : d.top() + d.height();
        // A picture stretched to a larger or smaller place is smoothed.
        const GLenum filter = d.size() == shown.size ? GL_NEAREST : GL_LINEAR;
        gl->glBlitFramebuffer(0, 0, shown.size.width(), shown.size.height(), d.left(), top,
                              d.left() + d.width(), bottom, GL_COLOR_BUFFER_BIT, filter);
    }
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    gl->glDeleteFramebuffers(1, &readFbo);

    gl->glScissor(box[0], box[1], box[2], box[3]);
    if (!scissor) gl->glDisable(GL_SCISSOR_TEST);
}

void RenderWindow::ReadShown(QOpenGLFunctions_3_2_Compatibility* gl) {
    bool any = false;
    for (const auto& entry : shown_) any = any || entry.second.unread;
    if (!any) return;
    GLint readFbo = 0;
    gl->glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFbo);
    GLuint fbo = 0;
    gl->glGenFramebuffers(1, &fbo);
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    gl->glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    for (auto& [key, shown] : shown_) {
        if (!shown.unread) continue;
        shown.unread = false;
        if (shown.size.isEmpty()) {
            shown.image = QImage();
            continue;
        }
        // The image is used again while its size holds: no allocation a frame.
        if (shown.image.size() != shown.size) shown.image = QImage(shown.size, QImage::Format_RGB32);
        gl->glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                   shown.texture, 0);
        gl->glReadBuffer(GL_COLOR_ATTACHMENT0);
        // Row 0 of the picture is its top, as in the image.
        gl->glReadPixels(0, 0, shown.size.width(), shown.size.height(), GL_BGRA, GL_UNSIGNED_BYTE,
                         shown.image.bits());
        // The pictures are opaque on screen.
        for (int y = 0; y < shown.image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(shown.image.scanLine(y));
            for (int x = 0; x < shown.image.width(); ++x) row[x] |= 0xFF000000u;
        }
    }
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFbo));
    gl->glDeleteFramebuffers(1, &fbo);
}

void RenderWindow::PaintShown(QPainter& painter, QRect area) const {
    if (shown_.empty() || area.isEmpty()) return;
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    for (const auto& [key, shown] : shown_) {
        if (shown.image.isNull()) continue;
        const QRect d = shown.destination.isNull() ? area : shown.destination.translated(area.topLeft());
        if (d.size() == shown.image.size()) {
            painter.drawImage(d.topLeft(), shown.image);
        } else {
            // A picture stretched to a larger or smaller place is smoothed.
            painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            painter.drawImage(d, shown.image);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        }
    }
    painter.restore();
}

}  // namespace platform
