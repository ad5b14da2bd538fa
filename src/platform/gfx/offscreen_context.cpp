/*
 * Builds a context and an offscreen surface in local variables and stores them only once the
 * context is current and offers the 3.2 compatibility functions. A failed Create therefore frees
 * its own pieces and leaves the members as they were.
 */
#include "platform/gfx/offscreen_context.h"

#include <QOpenGLFunctions_3_2_Compatibility>
#include <QOpenGLVersionFunctionsFactory>

#include "platform/gfx/surface_format.h"

namespace platform {

bool OffscreenContext::Create() {
    auto context = std::make_unique<QOpenGLContext>();
    context->setFormat(DeviceSurfaceFormat());
    if (!context->create()) return false;
    auto surface = std::make_unique<QOffscreenSurface>();
    surface->setFormat(context->format());
    surface->create();
    if (!context->makeCurrent(surface.get())) return false;
    if (!QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_2_Compatibility>(context.get())) return false;
    context_ = std::move(context);
    surface_ = std::move(surface);
    return true;
}

void OffscreenContext::Destroy() {
    // The context goes first, while the surface it may be current on still exists.
    context_.reset();
    surface_.reset();
}

bool OffscreenContext::MakeCurrent() { return context_ && context_->makeCurrent(surface_.get()); }

QOpenGLFunctions_3_2_Compatibility* OffscreenContext::Functions() const {
    if (!context_) return nullptr;
    return QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_2_Compatibility>(context_.get());
}

}  // namespace platform
