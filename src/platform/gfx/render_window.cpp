/*
 * Keeps a list of pictures, each under its caller's key, and puts them on screen by one of two
 * paths. On the OpenGL path Compose clears a framebuffer and DrawShown blits the textures into it.
 * On the painter path ReadShown copies textures into images, and PaintShown later draws those
 * images without OpenGL. Both paths walk the same list, so a later entry covers an earlier one
 * where they overlap. ShowImage marks an entry unread and ReadShown clears the mark, so a new
 * picture must be read before PaintShown can paint it.
 */
#include "platform/gfx/render_window.h"

#include <QOpenGLFunctions_3_2_Compatibility>
#include <QPainter>
#include <algorithm>

namespace platform {

bool RenderWindow::ShowImage(const void* key, const Picture& picture) {
    for (auto& [k, shown] : shown_) {
        if (k != key) continue;
        const Picture& was = shown.picture;
        // The drawing number catches new contents in the same texture: going from 7 to 8 with all
        // else equal still counts as a new picture.
        if (was.texture == picture.texture && was.size == picture.size &&
            was.destination == picture.destination && was.drawing == picture.drawing && was.opaque == picture.opaque) {
            return false;
        }
        // The entry keeps its place in the order, and its old image stays until ReadShown replaces
        // it.
        shown.picture = picture;
        shown.unread = true;
        return true;
    }
    // A new key goes last, on top of the others; so does a key that was forgotten and is shown
    // again.
    shown_.emplace_back(key, Shown{picture, QImage(), true});
    return true;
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
    // The textures belong to the context that is going, so the handlers already find the list
    // empty.
    shown_.clear();
    // A handler may remove itself: call a copy.
    const auto handlers = lostHandlers_;
    // A handler removed by an earlier one in this loop still runs, and one added here waits for
    // the next loss.
    for (const auto& [id, handler] : handlers) handler();
}

void RenderWindow::Compose(QOpenGLFunctions_3_2_Compatibility* gl, unsigned fbo, QSize size,
                           bool flip) {
    // The draw framebuffer stays bound to fbo afterwards and the read binding ends at 0; the
    // raised count lets the device notice.
    ++foreignUse_;
    GLboolean mask[4];
    gl->glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    GLfloat clearColour[4];
    gl->glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    const GLboolean scissor = gl->glIsEnabled(GL_SCISSOR_TEST);

    // glClear obeys both the scissor test and the colour mask, so both are opened to clear the
    // whole framebuffer.
    gl->glDisable(GL_SCISSOR_TEST);
    gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
    gl->glClearColor(0, 0, 0, 1);
    gl->glClear(GL_COLOR_BUFFER_BIT);

    DrawShown(gl, size, QRect(QPoint(0, 0), size), flip);

    // The pictures are opaque on screen.
    gl->glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    // Only alpha is written here, and the clear colour still holds alpha 1 from above; restoring
    // the saved colour first would write the wrong alpha.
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
    // Blits obey the scissor test, and this alone keeps a picture that reaches past area from
    // drawing outside it.
    gl->glEnable(GL_SCISSOR_TEST);
    // With flip, a height of 600 and a visible part 200 high at top 100, the box starts at 600 -
    // 300 = 300, counted from the bottom.
    const int scissorY = flip ? framebuffer.height() - (visible.top() + visible.height()) : visible.top();
    gl->glScissor(visible.left(), scissorY, visible.width(), visible.height());

    // A blit reads from a framebuffer, not a texture, so each texture in turn is attached to this
    // temporary one.
    GLuint readFbo = 0;
    gl->glGenFramebuffers(1, &readFbo);
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, readFbo);
    for (const auto& [key, shown] : shown_) {
        const Picture& p = shown.picture;
        gl->glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, p.texture, 0);
        const QRect d = p.destination.isNull() ? area : p.destination.translated(area.topLeft());
        // Row 0 of the picture is its top; on a framebuffer whose row 0 is
        // the bottom of the screen the picture goes in upside down.
        const int top = flip ? framebuffer.height() - d.top() : d.top();
        // With flip, height 600 and a picture 200 high at top 100, top is 500 and bottom 300; the
        // reversed pair makes the blit mirror the rows.
        const int bottom =
            flip ? framebuffer.height() - (d.top() + d.height()) : d.top() + d.height();
        // A picture stretched to a larger or smaller place is smoothed.
        const GLenum filter = d.size() == p.size ? GL_NEAREST : GL_LINEAR;
        gl->glBlitFramebuffer(0, 0, p.size.width(), p.size.height(), d.left(), top,
                              d.left() + d.width(), bottom, GL_COLOR_BUFFER_BIT, filter);
    }
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    gl->glDeleteFramebuffers(1, &readFbo);

    gl->glScissor(box[0], box[1], box[2], box[3]);
    if (!scissor) gl->glDisable(GL_SCISSOR_TEST);
}

bool RenderWindow::HasUnread() const {
    return std::any_of(shown_.begin(), shown_.end(), [](const auto& entry) { return entry.second.unread; });
}

void RenderWindow::ReadShown(QOpenGLFunctions_3_2_Compatibility* gl) {
    // Leaves before any OpenGL call when there is nothing to read.
    if (!HasUnread()) return;
    GLint readFbo = 0;
    gl->glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFbo);
    GLuint fbo = 0;
    gl->glGenFramebuffers(1, &fbo);
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    // Rows are written without gaps. At 4 bytes a pixel each row is a multiple of 4 already, which
    // matches the image's own lines.
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    gl->glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    for (auto& [key, shown] : shown_) {
        if (!shown.unread) continue;
        // Cleared ahead of the size check, so that an empty picture does not stay unread for good.
        shown.unread = false;
        const Picture& p = shown.picture;
        if (p.size.isEmpty()) {
            // A null image makes PaintShown and CoversWithPictures pass over the entry.
            shown.image = QImage();
            continue;
        }
        // The image is used again while its size holds: no allocation a frame.
        if (shown.image.size() != p.size) shown.image = QImage(p.size, QImage::Format_RGB32);
        gl->glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, p.texture, 0);
        gl->glReadBuffer(GL_COLOR_ATTACHMENT0);
        // Row 0 of the picture is its top, as in the image.
        gl->glReadPixels(0, 0, p.size.width(), p.size.height(), GL_BGRA, GL_UNSIGNED_BYTE, shown.image.bits());
        // The pictures are opaque on screen: a texture without alpha reads
        // as opaque already, one with alpha gets it set.
        if (p.opaque) continue;
        const qsizetype words = shown.image.sizeInBytes() / static_cast<qsizetype>(sizeof(QRgb));
        QRgb* pixel = reinterpret_cast<QRgb*>(shown.image.bits());
        // Sets the alpha byte and leaves the colour: 0x40102030 becomes 0xFF102030.
        for (qsizetype i = 0; i < words; ++i) pixel[i] |= 0xFF000000u;
    }
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFbo));
    gl->glDeleteFramebuffers(1, &fbo);
}

void RenderWindow::PaintShown(QPainter& painter, QRect area) const {
    if (shown_.empty() || area.isEmpty()) return;
    painter.save();
    // Intersecting keeps whatever clip the painter came with; save and restore bring it back
    // afterwards.
    painter.setClipRect(area, Qt::IntersectClip);
    for (const auto& [key, shown] : shown_) {
        // Not read yet, or empty when it was read.
        if (shown.image.isNull()) continue;
        const QRect& at = shown.picture.destination;
        const QRect d = at.isNull() ? area : at.translated(area.topLeft());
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

// One picture must cover area by itself: two halves side by side give false, as does an empty
// list.
bool RenderWindow::CoversWithPictures(QRect area) const {
    return std::any_of(shown_.begin(), shown_.end(), [&](const auto& entry) {
        const Shown& shown = entry.second;
        if (shown.image.isNull()) return false;
        const QRect& at = shown.picture.destination;
        return at.isNull() || at.translated(area.topLeft()).contains(area);
    });
}

}  // namespace platform
