#pragma once
// The table rendering's own render targets beside the pooled textures: the
// balls' reflection pictures with their shared depth surface and the scene
// imposters' depth surface. Each is made on first use and kept; the engine
// lets them all go before the device is rebuilt, and the next use makes
// them again.
#include <array>
#include <memory>

#include "engine/engine_parts.h"
#include "platform/gfx/device_records.h"

class ClsD3dEngine;

namespace platform {
class Surface;
class Texture;
}  // namespace platform

struct TableTargets : TableDeviceResources {
    // Slots 1 to 15; slot 0 stands for no reflection and is never made.
    std::array<std::shared_ptr<platform::Texture>, 16> ReflectionTextures{};
    std::shared_ptr<platform::Surface> ReflectionDepthSurface;
    std::shared_ptr<platform::Surface> ImposterDepth;

    void ReleaseDeviceResources() override;
};

// Draws into another target and puts the device's render target, depth
// surface and viewport back when it goes, also when the drawing failed.
// The engine's stored pair (SaveRenderTarget) holds them meanwhile; a
// drawing that stores another pair in between does not change what is put
// back.
class KeptRenderTarget {
public:
    explicit KeptRenderTarget(ClsD3dEngine& engine);
    ~KeptRenderTarget();
    KeptRenderTarget(const KeptRenderTarget&) = delete;
    KeptRenderTarget& operator=(const KeptRenderTarget&) = delete;

    // Puts them back now (once); a failure reaches the caller.
    void Restore();
    const Viewport& SavedViewport() const { return viewport_; }

private:
    ClsD3dEngine& engine_;
    Viewport viewport_;
    std::shared_ptr<platform::Surface> target_, depth_;
    bool restored_ = false;
};
