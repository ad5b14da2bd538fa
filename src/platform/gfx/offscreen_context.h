#pragma once
// The device's OpenGL context on a surface of its own, with no place on
// screen: the compatibility-profile context every drawing window owns (the
// pictures leave it as textures, and reach the screen by the window's own
// means).
#include <QOpenGLContext>
#include <QOffscreenSurface>
#include <memory>

class QOpenGLFunctions_3_2_Compatibility;

namespace platform {

class OffscreenContext {
public:
    // Makes the context and its surface and makes it current; false (and
    // nothing made) when the system has no such context.
    bool Create();
    // Drops both; the context need not be current.
    void Destroy();
    bool Exists() const { return context_ != nullptr; }
    bool MakeCurrent();
    QOpenGLContext* Context() const { return context_.get(); }
    // The context's functions; nullptr without a context.
    QOpenGLFunctions_3_2_Compatibility* Functions() const;

private:
    std::unique_ptr<QOffscreenSurface> surface_;
    std::unique_ptr<QOpenGLContext> context_;
};

}  // namespace platform
