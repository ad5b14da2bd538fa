#pragma once
// The graphics device as the engine calls it: the root object that reads the
// adapter and makes devices, the device with its states, transforms, lights,
// materials and drawing from memory, and the surfaces, textures and swap
// chains it makes. Every operation keeps the name, arguments and numbers of
// the device interface the program was written against (render state
// numbers, vertex format codes, ARGB colours, row-vector left-handed
// matrices with depth 0..1, pixel rectangles with row 0 at the top).
//
// Failures are thrown as ProgramError whose number is the device's error
// number (D3DERR_...). Surfaces, textures and swap chains are shared: they
// live while anyone holds them; dropping the last holder releases them.
#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <memory>

#include "platform/gfx/d3dx_types.h"
#include "platform/gfx/device_records.h"

namespace platform {

class RenderWindow;

// A picture in device memory: a texture level, a swap chain's back buffer or
// a depth surface.
class Surface {
public:
    virtual ~Surface() = default;
    virtual SurfaceDesc GetDesc() const = 0;
};

class Texture {
public:
    virtual ~Texture() = default;
    virtual int32_t GetLevelCount() const = 0;
    virtual SurfaceDesc GetLevelDesc(int32_t level) const = 0;
    // The level as a surface (a render target when the texture was made with
    // D3DUSAGE_RENDERTARGET).
    virtual std::shared_ptr<Surface> GetSurfaceLevel(int32_t level) = 0;
    // Replaces the pixels of a level of an uncompressed texture: the image
    // (scaled to the level's size when it differs) goes in top row first,
    // so texture coordinate v = 0 is the image's top.
    virtual void UpdateLevel(int32_t level, const QImage& image) = 0;
    // Replaces a level of a compressed texture with its blocks as stored.
    virtual void UpdateCompressedLevel(int32_t level, const QByteArray& blocks) = 0;
};

// An extra set of buffers presenting into a window of its own.
class SwapChain {
public:
    virtual ~SwapChain() = default;
    virtual std::shared_ptr<Surface> GetBackBuffer(int32_t index) = 0;
    // Shows the back buffer in the swap chain's window, at destination (window
    // pixels) or, without one, stretched over the whole window. The picture
    // is opaque on screen whatever alpha it holds. Throws D3DERR_DEVICELOST
    // when the device has lost its context.
    virtual void Present(const RECT* destination = nullptr) = 0;
};

class Direct3DDevice {
public:
    virtual ~Direct3DDevice() = default;

    // Puts the device back to its first state with new parameters: every
    // render, stage and transform state returns to its default, lights and
    // clip planes are switched off, the back buffer becomes the render
    // target with no depth surface. After a lost context this takes up the
    // window's new one; throws D3DERR_DEVICELOST while the window has none.
    virtual void Reset(const PresentParameters& parameters) = 0;
    // Bytes of texture memory left in a pool (D3DPool).
    virtual int64_t GetAvailableTextureMem(int32_t pool) = 0;
    virtual DeviceCaps GetDeviceCaps() = 0;

    virtual void BeginScene() = 0;
    virtual void EndScene() = 0;
    // Presents the device's own (1 x 1) swap chain: nothing to show, but a
    // lost device is reported here (D3DERR_DEVICELOST).
    virtual void Present() = 0;

    // Fills the given rectangles (all of it when count is 0), each cut to the
    // viewport, with colour (ARGB) and/or depth z, as flags (D3DCLEAR_...)
    // say; the colour and depth write masks do not apply.
    virtual void Clear(int32_t count, const RECT* rects, int32_t flags, int32_t colour, float z,
                       int32_t stencil) = 0;
    // Nothing is drawn outside the viewport, pre-transformed vertices
    // included.
    virtual void SetViewport(const Viewport& viewport) = 0;
    virtual Viewport GetViewport() = 0;

    virtual void SetRenderState(int32_t state, int32_t value) = 0;
    virtual int32_t GetRenderState(int32_t state) = 0;
    virtual void SetTextureStageState(int32_t stage, int32_t type, int32_t value) = 0;
    virtual int32_t GetTextureStageState(int32_t stage, int32_t type) = 0;

    // D3DTS_WORLD, D3DTS_WORLD1, D3DTS_VIEW, D3DTS_PROJECTION.
    virtual void SetTransform(int32_t state, const Matrix& matrix) = 0;
    virtual Matrix GetTransform(int32_t state) = 0;

    // Lights and clip planes are given in world space.
    virtual void SetLight(int32_t index, const D3DLight& light) = 0;
    virtual void LightEnable(int32_t index, bool enable) = 0;
    virtual void SetMaterial(const D3DMaterial& material) = 0;
    virtual void SetClipPlane(int32_t index, const Plane& plane) = 0;

    // The vertex format (D3DFVF_ bits) of the following draws.
    virtual void SetVertexShader(int32_t fvf) = 0;
    virtual int32_t GetVertexShader() = 0;
    // Draws primitiveCount primitives (D3DPrimitiveType) from the caller's
    // memory, records stride bytes apart in the current vertex format.
    virtual void DrawPrimitiveUP(int32_t primitiveType, int32_t primitiveCount, const void* data,
                                 int32_t stride) = 0;
    // nullptr unbinds.
    virtual void SetTexture(int32_t stage, const std::shared_ptr<Texture>& texture) = 0;
    virtual std::shared_ptr<Texture> GetTexture(int32_t stage) = 0;

    virtual std::shared_ptr<Texture> CreateTexture(int32_t width, int32_t height, int32_t levels,
                                                   int32_t usage, int32_t format,
                                                   int32_t pool) = 0;
    virtual std::shared_ptr<Surface> CreateDepthStencilSurface(int32_t width, int32_t height,
                                                               int32_t format,
                                                               int32_t multiSample) = 0;
    virtual std::shared_ptr<SwapChain> CreateAdditionalSwapChain(
        const PresentParameters& parameters) = 0;

    // A null target keeps the current one; a null depth surface draws
    // without depth. The viewport becomes the whole new target.
    virtual void SetRenderTarget(const std::shared_ptr<Surface>& target,
                                 const std::shared_ptr<Surface>& depth) = 0;
    virtual std::shared_ptr<Surface> GetRenderTarget() = 0;
    virtual std::shared_ptr<Surface> GetDepthStencilSurface() = 0;
    // The device's own back buffer.
    virtual std::shared_ptr<Surface> GetBackBuffer(int32_t index) = 0;

    // The pixels of a colour surface, top row first, as ARGB32.
    virtual QImage GetSurfaceImage(const std::shared_ptr<Surface>& surface) = 0;
};

// The root object: the adapter's modes and capabilities, and device creation.
class Direct3D {
public:
    virtual ~Direct3D() = default;
    virtual DeviceCaps GetDeviceCaps(int32_t adapter, int32_t deviceType) = 0;
    virtual DisplayMode GetAdapterDisplayMode(int32_t adapter) = 0;
    // A device drawing for focusWindow (or parameters.hDeviceWindow when set).
    virtual std::unique_ptr<Direct3DDevice> CreateDevice(int32_t adapter, int32_t deviceType,
                                                         RenderWindow* focusWindow,
                                                         int32_t behaviourFlags,
                                                         const PresentParameters& parameters) = 0;
};

// The root object backed by OpenGL.
std::shared_ptr<Direct3D> MakeGlDirect3D();

}  // namespace platform
