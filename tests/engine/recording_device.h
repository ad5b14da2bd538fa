#pragma once
// A graphics device without OpenGL that writes down every call it gets, and
// a root object that makes such devices, reports chosen capabilities and
// texture memory, and fails on demand. The log outlives the device, so a
// test reads it after the engine has let the device go.
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

#include "platform/gfx/gfx_device.h"

namespace engine_test {

struct DeviceLog {
    QStringList calls;  // "SetRenderState 137 1", "DrawPrimitiveUP 4 2 24", ...
    std::map<int32_t, D3DLight> lights;
    std::map<int32_t, Matrix> transforms;
    D3DMaterial material;
    // The vertex bytes of each draw, and the material in force at it.
    std::vector<QByteArray> drawn;
    std::vector<D3DMaterial> drawnMaterials;

    int64_t textureMemory = 64LL * 1024 * 1024;
    int failMemoryQueries = 0;  // so many GetAvailableTextureMem calls fail
    bool failReset = false;
    bool failPresent = false;
    bool failDraw = false;
    int32_t systemError = 0;  // errno as a failing call leaves it

    // The calls that start with prefix.
    QStringList Matching(const QString& prefix) const;
    int Count(const QString& prefix) const { return static_cast<int>(Matching(prefix).size()); }
};

class RecordingDevice : public platform::Direct3DDevice {
public:
    explicit RecordingDevice(std::shared_ptr<DeviceLog> log);
    ~RecordingDevice() override;

    void Reset(const PresentParameters& parameters) override;
    int64_t GetAvailableTextureMem(int32_t pool) override;
    DeviceCaps GetDeviceCaps() override { return {}; }
    void BeginScene() override;
    void EndScene() override;
    void Present() override;
    void Clear(int32_t count, const RECT* rects, int32_t flags, int32_t colour, float z,
               int32_t stencil) override;
    void SetViewport(const Viewport& viewport) override;
    Viewport GetViewport() override { return viewport_; }
    void SetRenderState(int32_t state, int32_t value) override;
    int32_t GetRenderState(int32_t state) override { return renderStates_[state]; }
    void SetTextureStageState(int32_t stage, int32_t type, int32_t value) override;
    int32_t GetTextureStageState(int32_t stage, int32_t type) override;
    void SetTransform(int32_t state, const Matrix& matrix) override;
    Matrix GetTransform(int32_t state) override { return log_->transforms[state]; }
    void SetLight(int32_t index, const D3DLight& light) override;
    void LightEnable(int32_t index, bool enable) override;
    void SetMaterial(const D3DMaterial& material) override;
    void SetClipPlane(int32_t index, const Plane& plane) override;
    void SetVertexShader(int32_t fvf) override;
    int32_t GetVertexShader() override { return fvf_; }
    void DrawPrimitiveUP(int32_t primitiveType, int32_t primitiveCount, const void* data,
                         int32_t stride) override;
    void SetTexture(int32_t stage, const std::shared_ptr<platform::Texture>& texture) override;
    std::shared_ptr<platform::Texture> GetTexture(int32_t stage) override { return textures_[stage]; }
    std::shared_ptr<platform::Texture> CreateTexture(int32_t width, int32_t height, int32_t levels,
                                                     int32_t usage, int32_t format,
                                                     int32_t pool) override;
    std::shared_ptr<platform::Surface> CreateDepthStencilSurface(int32_t width, int32_t height,
                                                                 int32_t format,
                                                                 int32_t multiSample) override;
    std::shared_ptr<platform::SwapChain> CreateAdditionalSwapChain(
        const PresentParameters& parameters) override;
    void SetRenderTarget(const std::shared_ptr<platform::Surface>& target,
                         const std::shared_ptr<platform::Surface>& depth) override;
    std::shared_ptr<platform::Surface> GetRenderTarget() override { return target_; }
    std::shared_ptr<platform::Surface> GetDepthStencilSurface() override { return depth_; }
    std::shared_ptr<platform::Surface> GetBackBuffer(int32_t index) override;
    QImage GetSurfaceImage(const std::shared_ptr<platform::Surface>& surface) override;

private:
    void Record(const QString& call) { log_->calls.push_back(call); }

    std::shared_ptr<DeviceLog> log_;
    std::map<int32_t, int32_t> renderStates_;
    std::map<std::pair<int32_t, int32_t>, int32_t> stageStates_;
    Viewport viewport_;
    int32_t fvf_ = 0;
    std::map<int32_t, std::shared_ptr<platform::Texture>> textures_;
    std::shared_ptr<platform::Surface> backBuffer_;
    std::shared_ptr<platform::Surface> target_;
    std::shared_ptr<platform::Surface> depth_;
};

class RecordingDirect3D : public platform::Direct3D {
public:
    RecordingDirect3D();

    DeviceCaps GetDeviceCaps(int32_t adapter, int32_t deviceType) override;
    DisplayMode GetAdapterDisplayMode(int32_t adapter) override;
    // Fails (D3DERR_NOTAVAILABLE, errno set to systemError) while
    // failCreations is above 0, counting it down.
    std::unique_ptr<platform::Direct3DDevice> CreateDevice(int32_t adapter, int32_t deviceType,
                                                           platform::RenderWindow* focusWindow,
                                                           int32_t behaviourFlags,
                                                           const PresentParameters& parameters) override;

    std::shared_ptr<DeviceLog> log = std::make_shared<DeviceLog>();
    DeviceCaps caps;
    DisplayMode mode{1280, 1024, 60, D3DFMT_X8R8G8B8};
    int failCreations = 0;
    int32_t systemError = 0;
    // The behaviour flags of every creation attempt.
    std::vector<int32_t> creationFlags;
    PresentParameters lastParameters;
};

}  // namespace engine_test
