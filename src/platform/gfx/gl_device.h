#pragma once
// The graphics device on one OpenGL compatibility-profile context, the
// render window's. The device keeps every state in the numbers it was given
// and turns them into fixed-function OpenGL state:
// - glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE) gives the clip volume and
//   depth range of the callers' matrices and puts row 0 of every
//   framebuffer at the top of the picture, so viewports, clear rectangles,
//   pre-transformed pixels and texture rows pass through unchanged;
// - World x View is loaded as the modelview whenever either changes; lights
//   and clip planes, given in world space, are sent again with View loaded
//   after every camera change;
// - pre-transformed vertices (pixel centres on whole numbers) are drawn
//   with a pixel projection that adds half a pixel, unlit and unclipped by
//   the user clip planes;
// - the states start from the callers' defaults, not OpenGL's: depth test
//   less-or-equal, stage 0 modulating the texture colour and taking alpha
//   from the texture alone, vertex colour as the diffuse material, local
//   viewer, separate specular, no global ambient.
// What has no fixed-function equivalent: a light's range (lights reach
// past it; a point or spot light of range 0 lights nothing), the falloff
// between a spot light's inner and outer cone (the whole outer cone, Phi,
// is lit evenly; the cut-off is Phi / 2, at most 90 degrees), vertex
// blending and world matrix 1 (kept, not used), texture stages above 0
// (kept, not drawn), the rhw of pre-transformed vertices (taken as 1, as
// every caller gives it). Shininess is capped at 128, lights at the
// context's number of lights (8), clip planes at 6.
#include <array>
#include <map>
#include <memory>

#include "platform/gfx/gfx_device.h"
#include "platform/gfx/gl_resources.h"

namespace platform::gl {

class GlDevice : public Direct3DDevice {
public:
    // Throws D3DERR_NOTAVAILABLE when the window has no usable context.
    GlDevice(RenderWindow* window, const PresentParameters& parameters);
    ~GlDevice() override;

    void Reset(const PresentParameters& parameters) override;
    int64_t GetAvailableTextureMem(int32_t pool) override;
    DeviceCaps GetDeviceCaps() override;
    void BeginScene() override;
    void EndScene() override;
    void Present() override;
    void Clear(int32_t count, const RECT* rects, int32_t flags, int32_t colour, float z,
               int32_t stencil) override;
    void SetViewport(const Viewport& viewport) override;
    Viewport GetViewport() override { return viewport_; }
    void SetRenderState(int32_t state, int32_t value) override;
    int32_t GetRenderState(int32_t state) override;
    void SetTextureStageState(int32_t stage, int32_t type, int32_t value) override;
    int32_t GetTextureStageState(int32_t stage, int32_t type) override;
    void SetTransform(int32_t state, const Matrix& matrix) override;
    Matrix GetTransform(int32_t state) override;
    void SetLight(int32_t index, const D3DLight& light) override;
    void LightEnable(int32_t index, bool enable) override;
    void SetMaterial(const D3DMaterial& material) override;
    void SetClipPlane(int32_t index, const Plane& plane) override;
    void SetVertexShader(int32_t fvf) override { fvf_ = fvf; }
    int32_t GetVertexShader() override { return fvf_; }
    void DrawPrimitiveUP(int32_t primitiveType, int32_t primitiveCount, const void* data,
                         int32_t stride) override;
    void SetTexture(int32_t stage, const std::shared_ptr<Texture>& texture) override;
    std::shared_ptr<Texture> GetTexture(int32_t stage) override;
    std::shared_ptr<Texture> CreateTexture(int32_t width, int32_t height, int32_t levels,
                                           int32_t usage, int32_t format, int32_t pool) override;
    std::shared_ptr<Surface> CreateDepthStencilSurface(int32_t width, int32_t height,
                                                       int32_t format,
                                                       int32_t multiSample) override;
    std::shared_ptr<SwapChain> CreateAdditionalSwapChain(
        const PresentParameters& parameters) override;
    void SetRenderTarget(const std::shared_ptr<Surface>& target,
                         const std::shared_ptr<Surface>& depth) override;
    std::shared_ptr<Surface> GetRenderTarget() override { return target_; }
    std::shared_ptr<Surface> GetDepthStencilSurface() override { return depth_; }
    std::shared_ptr<Surface> GetBackBuffer(int32_t index) override;
    QImage GetSurfaceImage(const std::shared_ptr<Surface>& surface) override;

private:
    using ClipControlFunction = void (*)(GLenum, GLenum);

    // Takes up the window's context and makes the device's own objects.
    void AttachContext();
    void ReleaseContextObjects();
    // The callers' default states, then all of them sent.
    void SetDefaults();
    void ApplyAll();
    // Makes the context current; false while the device is lost.
    bool EnsureCurrent();
    void BindTarget();
    void ApplyViewport();
    void ApplyRenderState(int32_t state);
    void ApplyCull();
    void ApplyColourMask();
    void LoadModelView();
    void SendLight(int32_t index);
    void SendClipPlane(int32_t index);
    void SendMaterial();
    void ApplyStage0();
    void ApplySampler(GlTexture& texture);
    void SetClipPlanesEnabled(bool enabled);

    RenderWindow* window_;
    std::weak_ptr<int> windowLifetime_;
    int lostHandler_ = 0;
    std::shared_ptr<ContextLife> life_;
    Functions* gl_ = nullptr;
    ClipControlFunction clipControl_ = nullptr;
    bool lost_ = false;
    int foreignUse_ = -1;
    int64_t textureMemory_ = 0;
    int maxLights_ = 8;

    unsigned fbo_ = 0;
    unsigned whiteTexture_ = 0;
    std::shared_ptr<GlTexture> backBufferTexture_;
    std::shared_ptr<GlSurface> backBuffer_;
    std::shared_ptr<GlSurface> target_;
    std::shared_ptr<GlSurface> depth_;
    int32_t targetWidth_ = 1, targetHeight_ = 1;

    std::array<int32_t, kRenderStateSlots> rs_{};
    std::array<std::array<int32_t, kTextureStageStateSlots>, kTextureStages> tss_{};
    Matrix world_, world1_, view_, projection_, texture0_;
    std::map<int32_t, D3DLight> lights_;
    std::map<int32_t, bool> lightOn_;
    D3DMaterial material_;
    std::array<Plane, 6> clipPlanes_{};
    Viewport viewport_;
    int32_t fvf_ = 0;
    std::array<std::shared_ptr<GlTexture>, kTextureStages> textures_;

    // What OpenGL holds at the moment, to spare repeated calls.
    bool stageDirty_ = true;
    bool colourMaterial_ = false;
    bool glLighting_ = false;
    unsigned boundTexture0_ = 0;
};

}  // namespace platform::gl
