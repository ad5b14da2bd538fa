/*
 * Releases the table's own targets and brings the device's previous target, depth surface and
 * viewport back after a drawing into another one.
 */
#include "render/table_targets.h"

#include "engine/cls_d3d_engine.h"
#include "platform/gfx/gfx_device.h"

void TableTargets::ReleaseDeviceResources() {
    for (auto& texture : ReflectionTextures) texture.reset();
    ReflectionDepthSurface.reset();
    ImposterDepth.reset();
}

KeptRenderTarget::KeptRenderTarget(ClsD3dEngine& engine) : engine_(engine) {
    platform::Direct3DDevice& device = engine.Device();
    viewport_ = device.GetViewport();
    engine.SaveRenderTarget();
    target_ = engine.StoredRenderTarget;
    depth_ = engine.StoredZbuffer;
}

KeptRenderTarget::~KeptRenderTarget() {
    if (restored_) return;
    try {
        Restore();
    } catch (...) {
        // The failure that brought us here is the one reported.
    }
}

void KeptRenderTarget::Restore() {
    // Set before the work, so the destructor does not try again after a failure.
    restored_ = true;
    engine_.StoredRenderTarget = target_;
    engine_.StoredZbuffer = depth_;
    engine_.RestoreRenderTarget();
    // Has to come last, because setting a render target resets the viewport in Direct3D 9.
    engine_.Device().SetViewport(viewport_);
}
