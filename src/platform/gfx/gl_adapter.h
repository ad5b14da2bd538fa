#pragma once
// What the OpenGL device reports of the adapter: capabilities, texture
// memory and the display mode. Used only inside the OpenGL device.
#include <cstdint>

#include "platform/gfx/device_records.h"
#include "platform/gfx/gl_resources.h"

namespace platform::gl {

// The capabilities of the current context.
DeviceCaps QueryCaps(Functions* gl);
// Bytes of video memory: the renderer's own figure where the context offers
// one (GLX_MESA_query_renderer), else a fixed 1024 MB.
int64_t QueryTextureMemory(QOpenGLContext* context);
// The primary screen's size, refresh rate and colour format.
DisplayMode PrimaryDisplayMode();

}  // namespace platform::gl
