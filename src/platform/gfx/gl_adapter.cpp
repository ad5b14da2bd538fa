/*
 * Answers questions about the adapter and creates devices on it. The queries fill their results
 * from OpenGL limits, the GLX renderer query and the primary screen. GlDirect3D wraps them:
 * capabilities are read once on a temporary context and then reused, while the display mode is
 * read afresh at each call. Only adapter 0 exists; other numbers are refused before any work is
 * done.
 */
#include "platform/gfx/gl_adapter.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLVersionFunctionsFactory>
#include <QScreen>
#include <QtGui/qguiapplication_platform.h>
#include <QtGui/qopenglcontext_platform.h>
#include <cstring>
#include <optional>

#include "platform/gfx/gl_device.h"
#include "platform/gfx/surface_format.h"

namespace platform::gl {

namespace {

constexpr int64_t kMegabyte = 1024 * 1024;
constexpr int64_t kFixedTextureMemory = 1024 * kMegabyte;
constexpr int kGlxRendererVideoMemoryMesa = 0x8187;  // in megabytes

}  // namespace

DeviceCaps QueryCaps(Functions* gl) {
    DeviceCaps caps;
    GLint value = 0;
    // Fixed-function drawing blends no vertices: world matrix 0 only.
    caps.MaxVertexBlendMatrices = 0;
    gl->glGetIntegerv(GL_MAX_TEXTURE_UNITS, &value);
    caps.MaxSimultaneousTextures = value;
    gl->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &value);
    caps.MaxTextureWidth = caps.MaxTextureHeight = value;
    caps.RasterCaps = D3DPRASTERCAPS_ANTIALIASEDGES;
    caps.VertexProcessingCaps = D3DVTXPCAPS_TEXGEN | D3DVTXPCAPS_MATERIALSOURCE7 |
                                D3DVTXPCAPS_DIRECTIONALLIGHTS | D3DVTXPCAPS_POSITIONALLIGHTS |
                                D3DVTXPCAPS_LOCALVIEWER;
    gl->glGetIntegerv(GL_MAX_LIGHTS, &value);
    caps.MaxActiveLights = value;
    return caps;
}

int64_t QueryTextureMemory(QOpenGLContext* context) {
    // The renderer query belongs to GLX, so contexts of other kinds, and a missing context, get
    // the fixed figure.
    if (!context || !context->nativeInterface<QNativeInterface::QGLXContext>()) {
        return kFixedTextureMemory;
    }
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display()) return kFixedTextureMemory;
    using QueryExtensions = const char* (*)(Display*, int);
    using QueryRendererInteger = int (*)(int, unsigned*);
    const auto queryExtensions =
        reinterpret_cast<QueryExtensions>(context->getProcAddress("glXQueryExtensionsString"));
    const char* extensions = queryExtensions ? queryExtensions(x11->display(), 0) : nullptr;
    // The list is checked before the function is fetched, because GLX may hand out a pointer even
    // for a function the driver does not support.
    if (!extensions || !std::strstr(extensions, "GLX_MESA_query_renderer")) {
        return kFixedTextureMemory;
    }
    const auto query = reinterpret_cast<QueryRendererInteger>(
        context->getProcAddress("glXQueryCurrentRendererIntegerMESA"));
    unsigned megabytes = 0;
    // A reported size of 0 counts as no answer.
    if (!query || !query(kGlxRendererVideoMemoryMesa, &megabytes) || megabytes == 0) {
        return kFixedTextureMemory;
    }
    // The product needs 64 bits: 4096 MB is 4294967296 bytes, one more than 32 bits can express.
    return static_cast<int64_t>(megabytes) * kMegabyte;
}

DisplayMode PrimaryDisplayMode() {
    DisplayMode mode;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return mode;
    // The screen's size is in device-independent pixels; 1280 x 720 at a ratio of 1.5 is 1920 x
    // 1080 real ones.
    const QSize size = screen->size() * screen->devicePixelRatio();
    mode.Width = size.width();
    mode.Height = size.height();
    mode.RefreshRate = qRound(screen->refreshRate());
    mode.Format = screen->depth() >= 24 ? D3DFMT_X8R8G8B8 : D3DFMT_R5G6B5;
    return mode;
}

namespace {

class GlDirect3D : public Direct3D {
public:
    DeviceCaps GetDeviceCaps(int32_t adapter, int32_t /*deviceType*/) override {
        if (adapter != 0) Fail(D3DERR_INVALIDCALL, "GetDeviceCaps");
        if (!caps_) caps_ = ReadCaps();
        return *caps_;
    }

    DisplayMode GetAdapterDisplayMode(int32_t adapter) override {
        if (adapter != 0) Fail(D3DERR_INVALIDCALL, "GetAdapterDisplayMode");
        return PrimaryDisplayMode();
    }

    std::unique_ptr<Direct3DDevice> CreateDevice(int32_t adapter, int32_t /*deviceType*/,
                                                 RenderWindow* focusWindow,
                                                 int32_t /*behaviourFlags*/,
                                                 const PresentParameters& parameters) override {
        if (adapter != 0) Fail(D3DERR_INVALIDCALL, "CreateDevice");
        RenderWindow* window = parameters.hDeviceWindow ? parameters.hDeviceWindow : focusWindow;
        // The window may still be null here; the GlDevice constructor then throws
        // D3DERR_NOTAVAILABLE.
        return std::make_unique<GlDevice>(window, parameters);
    }

private:
    // The capabilities read on a context of the device's format made for
    // the purpose; the context current before is current again afterwards.
    static DeviceCaps ReadCaps() {
        QOpenGLContext* previous = QOpenGLContext::currentContext();
        QSurface* previousSurface = previous ? previous->surface() : nullptr;
        QOpenGLContext context;
        context.setFormat(DeviceSurfaceFormat());
        QOffscreenSurface surface;
        std::optional<DeviceCaps> caps;
        if (context.create()) {
            // The surface takes the format the context really got, which may differ from the one
            // asked for, so that the two fit together.
            surface.setFormat(context.format());
            surface.create();
            if (context.makeCurrent(&surface)) {
                if (auto* gl = QOpenGLVersionFunctionsFactory::get<Functions>(&context);
                    gl && gl->initializeOpenGLFunctions()) {
                    caps = QueryCaps(gl);
                }
                context.doneCurrent();
            }
        }
        if (previous) previous->makeCurrent(previousSurface);
        // Thrown only after the previous context is back, so a failure does not leave the caller
        // without one. caps_ stays empty as well, and the next call tries again.
        if (!caps) Fail(D3DERR_NOTAVAILABLE, "GetDeviceCaps");
        return *caps;
    }

    std::optional<DeviceCaps> caps_;
};

}  // namespace

}  // namespace platform::gl

std::shared_ptr<platform::Direct3D> platform::MakeGlDirect3D() {
    return std::make_shared<gl::GlDirect3D>();
}
