#pragma once
// The OpenGL surface format every drawing context of the program asks for:
// the compatibility profile (the device's fixed-function states map one to
// one) with a 16-bit depth buffer. The program sets it as the default
// before the application object exists.
#include <QSurfaceFormat>

namespace platform {

inline QSurfaceFormat DeviceSurfaceFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(16);
    return format;
}

}  // namespace platform
