#pragma once
// A window the graphics device draws for. It owns the OpenGL context (one
// compatibility-profile context, which the device uses for everything) and
// shows the pictures that swap chains present, each at its place, opaque.
// Pictures are textures of the window's context whose row 0 is the top; the
// only flip happens where they leave for the screen.
//
// When the context goes away (the window is destroyed or recreates its
// context, as a widget does when it is moved to another parent) the handlers
// are told; the device then counts as lost until it is reset.
#include <QImage>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class QOpenGLContext;
class QOpenGLFunctions_3_2_Compatibility;
class QPainter;

namespace platform {

class RenderWindow {
public:
    virtual ~RenderWindow() = default;

    // The context; nullptr while the window has none.
    virtual QOpenGLContext* Context() = 0;
    // Makes the context current; false when there is none.
    virtual bool MakeCurrent() = 0;
    virtual QSize PixelSize() const = 0;
    // Asks for the shown pictures to reach the screen.
    virtual void Update() {}

    // A picture to show: a texture of the context (size pixels, row 0 at
    // the top) at destination. A null destination fills the whole window at
    // whatever size it has when the pictures are composed. drawing tells one
    // state of the texture's contents from another (the same number: nothing
    // was drawn into it since); an opaque texture has no alpha of its own.
    struct Picture {
        unsigned texture = 0;
        QSize size;
        QRect destination;
        uint64_t drawing = 0;
        bool opaque = false;
    };
    // Shows picture; a later picture with the same key replaces it. False
    // when the key shows this very picture already (same texture, size,
    // place and drawing): there is nothing new to put on screen.
    bool ShowImage(const void* key, const Picture& picture);
    void ForgetImage(const void* key);

    // Blits the shown pictures, in the order first shown, into area of the
    // bound draw framebuffer (framebuffer pixels big), with the context
    // current: destinations are relative to area's top left corner, and
    // nothing is drawn outside area. flip as for Compose.
    void DrawShown(QOpenGLFunctions_3_2_Compatibility* gl, QSize framebuffer, QRect area,
                   bool flip) const;

    // For a window the toolkit paints: reads every picture shown since the
    // last call back from its texture into an image of its own (opaque, row
    // 0 at the top), with the context current. The read waits until the
    // picture is drawn. Nothing is read when nothing new was shown.
    void ReadShown(QOpenGLFunctions_3_2_Compatibility* gl);
    // Whether a picture shown since the last ReadShown waits to be read.
    bool HasUnread() const;
    // Paints the images read, in the order first shown, into area of the
    // painter's device: each at its place relative to area's top left corner
    // (a null destination fills area), smoothed when stretched, and nothing
    // outside area.
    void PaintShown(QPainter& painter, QRect area) const;
    // Whether the images read cover the whole of area (its own coordinates)
    // on their own, so that PaintShown paints every pixel of it.
    bool CoversWithPictures(QRect area) const;

    // Counts the times something other than the device used the context
    // (composing the pictures): the device then binds its own framebuffer
    // and viewport again.
    int ForeignUseCount() const { return foreignUse_; }

    int AddContextLostHandler(std::function<void()> handler);
    void RemoveContextLostHandler(int id);

    // Expires when the window is destroyed: objects that outlive it check
    // it before touching the window.
    std::weak_ptr<int> Lifetime() const { return lifetime_; }

protected:
    // Tells every handler that the context is going.
    void ContextLost();
    // Draws the shown pictures into framebuffer fbo (size pixels) with the
    // context current: black behind them, each one blitted to its place,
    // then alpha forced to 1. flip turns the pictures upside down, for a
    // framebuffer whose row 0 is at the bottom of the screen.
    void Compose(QOpenGLFunctions_3_2_Compatibility* gl, unsigned fbo, QSize size, bool flip);

private:
    struct Shown {
        Picture picture;
        QImage image;        // as last read
        bool unread = true;  // shown again since
    };
    std::vector<std::pair<const void*, Shown>> shown_;  // in the order first shown
    std::map<int, std::function<void()>> lostHandlers_;
    int nextHandler_ = 1;
    int foreignUse_ = 0;
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace platform
