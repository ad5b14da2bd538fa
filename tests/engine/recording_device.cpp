/*
 * Stands in for a graphics device without rendering anything: calls that draw, create or change
 * state become lines of text in a shared DeviceLog, and most setters also keep their value so that
 * the matching getter can answer. The root object hands its one log to each device it makes, so
 * the log gathers the calls of successive devices and outlives them. Failures are switched on
 * through the log or the root and come out as ProgramError with errno already set. A device call
 * is recorded before it fails, so a test also sees the attempt. Textures and surfaces carry a
 * description but no pixels.
 */
#include "engine/recording_device.h"

#include <cerrno>

#include "platform/gfx/vertex_formats.h"
#include "platform/system/program_error.h"

namespace engine_test {

namespace {

// Numbers are written signed, so a colour with its top bit set appears negative in the log:
// 0xFFFFFFFF is recorded as "-1".
QString N(int64_t v) { return QString::number(v); }

class RecordingSurface : public platform::Surface {
public:
    explicit RecordingSurface(SurfaceDesc desc) : desc_(desc) {}
    SurfaceDesc GetDesc() const override { return desc_; }

private:
    SurfaceDesc desc_;
};

// Has one level whatever number was asked for. Each level index leads to the same surface object,
// so code that compares surfaces by pointer gets a stable answer.
class RecordingTexture : public platform::Texture {
public:
    RecordingTexture(int32_t w, int32_t h, int32_t usage, int32_t format)
        : surface_(std::make_shared<RecordingSurface>(SurfaceDesc{format, usage, 0, w, h})) {}
    int32_t GetLevelCount() const override { return 1; }
    SurfaceDesc GetLevelDesc(int32_t) const override { return surface_->GetDesc(); }
    std::shared_ptr<platform::Surface> GetSurfaceLevel(int32_t) override { return surface_; }
    // Uploads are dropped and leave no line in the log.
    void UpdateLevel(int32_t, const QImage&) override {}
    void UpdateCompressedLevel(int32_t, const QByteArray&) override {}

private:
    std::shared_ptr<platform::Surface> surface_;
};

// Presenting through a swap chain is not recorded; only the device's own Present leaves a line.
class RecordingSwapChain : public platform::SwapChain {
public:
    RecordingSwapChain(int32_t w, int32_t h)
        : surface_(std::make_shared<RecordingSurface>(
              SurfaceDesc{D3DFMT_X8R8G8B8, D3DUSAGE_RENDERTARGET, 0, w, h})) {}
    std::shared_ptr<platform::Surface> GetBackBuffer(int32_t) override { return surface_; }
    void Present(const RECT*) override {}

private:
    std::shared_ptr<platform::Surface> surface_;
};

// errno is assigned even when systemError is 0, so a handler that reads it does not pick up a
// leftover from an earlier call.
[[noreturn]] void Fail(int32_t number, int32_t systemError = 0) {
    errno = systemError;
    throw ProgramError(QStringLiteral("recorded device failure"), number);
}

}  // namespace

// Keeps the order of the calls. The prefix is plain text: "SetTexture" also finds
// "SetTextureStageState ...", while "SetTexture 0" leaves those out.
QStringList DeviceLog::Matching(const QString& prefix) const {
    QStringList found;
    for (const QString& c : calls) {
        if (c.startsWith(prefix)) found.push_back(c);
    }
    return found;
}

// backBuffer_ is declared before target_, so it exists when target_ copies it. It stays 1 by 1
// whatever presentation parameters the device was made with.
RecordingDevice::RecordingDevice(std::shared_ptr<DeviceLog> log)
    : log_(std::move(log)),
      backBuffer_(std::make_shared<RecordingSurface>(
          SurfaceDesc{D3DFMT_X8R8G8B8, D3DUSAGE_RENDERTARGET, 0, 1, 1})),
      target_(backBuffer_) {}

// Leaves a last line in the log, which lives on through the other holders of the shared pointer.
RecordingDevice::~RecordingDevice() { Record(QStringLiteral("Released")); }

void RecordingDevice::Reset(const PresentParameters&) {
    Record(QStringLiteral("Reset"));
    if (log_->failReset) Fail(D3DERR_DEVICELOST, log_->systemError);
}

int64_t RecordingDevice::GetAvailableTextureMem(int32_t pool) {
    Record(QStringLiteral("GetAvailableTextureMem ") + N(pool));
    if (log_->failMemoryQueries > 0) {
        // Counts down, so a value of 2 makes two queries fail and the third answer. The failReset,
        // failPresent and failDraw flags instead hold until the test clears them.
        --log_->failMemoryQueries;
        Fail(D3DERR_INVALIDCALL, log_->systemError);
    }
    return log_->textureMemory;
}

void RecordingDevice::BeginScene() { Record(QStringLiteral("BeginScene")); }
void RecordingDevice::EndScene() { Record(QStringLiteral("EndScene")); }

void RecordingDevice::Present() {
    Record(QStringLiteral("Present"));
    if (log_->failPresent) Fail(D3DERR_DEVICELOST);
}

// Rectangles, depth and stencil are left out of the recorded text.
void RecordingDevice::Clear(int32_t count, const RECT*, int32_t flags, int32_t colour, float, int32_t) {
    Record(QStringLiteral("Clear ") + N(count) + QStringLiteral(" ") + N(flags) + QStringLiteral(" ") +
           N(colour));
}

void RecordingDevice::SetViewport(const Viewport& viewport) {
    viewport_ = viewport;
    Record(QStringLiteral("SetViewport %1 %2 %3 %4").arg(viewport.X).arg(viewport.Y).arg(viewport.Width).arg(viewport.Height));
}

void RecordingDevice::SetRenderState(int32_t state, int32_t value) {
    renderStates_[state] = value;
    Record(QStringLiteral("SetRenderState ") + N(state) + QStringLiteral(" ") + N(value));
}

void RecordingDevice::SetTextureStageState(int32_t stage, int32_t type, int32_t value) {
    stageStates_[{stage, type}] = value;
    Record(QStringLiteral("SetTextureStageState ") + N(stage) + QStringLiteral(" ") + N(type) +
           QStringLiteral(" ") + N(value));
}

int32_t RecordingDevice::GetTextureStageState(int32_t stage, int32_t type) {
    // A stage state that was never set reads as 0, and the lookup adds that entry to the map.
    return stageStates_[{stage, type}];
}

void RecordingDevice::SetTransform(int32_t state, const Matrix& matrix) {
    // Kept in the log rather than the device, so the last matrix for each state can still be read
    // after the device is gone.
    log_->transforms[state] = matrix;
    Record(QStringLiteral("SetTransform ") + N(state));
}

void RecordingDevice::SetLight(int32_t index, const D3DLight& light) {
    log_->lights[index] = light;
    Record(QStringLiteral("SetLight ") + N(index));
}

void RecordingDevice::LightEnable(int32_t index, bool enable) {
    Record(QStringLiteral("LightEnable ") + N(index) + QStringLiteral(" ") + N(enable ? 1 : 0));
}

void RecordingDevice::SetMaterial(const D3DMaterial& material) {
    log_->material = material;
    Record(QStringLiteral("SetMaterial"));
}

void RecordingDevice::SetClipPlane(int32_t index, const Plane&) {
    Record(QStringLiteral("SetClipPlane ") + N(index));
}

void RecordingDevice::SetVertexShader(int32_t fvf) {
    fvf_ = fvf;
    Record(QStringLiteral("SetVertexShader ") + N(fvf));
}

void RecordingDevice::DrawPrimitiveUP(int32_t primitiveType, int32_t primitiveCount, const void* data,
                                      int32_t stride) {
    Record(QStringLiteral("DrawPrimitiveUP ") + N(primitiveType) + QStringLiteral(" ") +
           N(primitiveCount) + QStringLiteral(" ") + N(stride));
    // A draw that fails is listed in calls but adds nothing to drawn or drawnMaterials, so those
    // two keep matching indexes.
    if (log_->failDraw) Fail(D3DERR_INVALIDCALL);
    // Two triangles of type 4 with a stride of 24 are 6 vertices, so 144 bytes are copied. The
    // copy matters because callers reuse their vertex arrays for later draws.
    const int64_t bytes = VertexCountOf(primitiveType, primitiveCount) * stride;
    log_->drawn.push_back(QByteArray(static_cast<const char*>(data), static_cast<qsizetype>(bytes)));
    log_->drawnMaterials.push_back(log_->material);
}

void RecordingDevice::SetTexture(int32_t stage, const std::shared_ptr<platform::Texture>& texture) {
    textures_[stage] = texture;
    Record(QStringLiteral("SetTexture ") + N(stage) + (texture ? QStringLiteral(" set") : QStringLiteral(" none")));
}

std::shared_ptr<platform::Texture> RecordingDevice::CreateTexture(int32_t width, int32_t height, int32_t,
                                                                  int32_t usage, int32_t format, int32_t) {
    Record(QStringLiteral("CreateTexture ") + N(width) + QStringLiteral(" ") + N(height));
    return std::make_shared<RecordingTexture>(width, height, usage, format);
}

std::shared_ptr<platform::Surface> RecordingDevice::CreateDepthStencilSurface(int32_t width, int32_t height,
                                                                              int32_t format, int32_t) {
    Record(QStringLiteral("CreateDepthStencilSurface ") + N(width) + QStringLiteral(" ") + N(height) +
           QStringLiteral(" ") + N(format));
    return std::make_shared<RecordingSurface>(
        SurfaceDesc{format, D3DUSAGE_DEPTHSTENCIL, 0, width, height});
}

std::shared_ptr<platform::SwapChain> RecordingDevice::CreateAdditionalSwapChain(
    const PresentParameters& parameters) {
    Record(QStringLiteral("CreateAdditionalSwapChain"));
    return std::make_shared<RecordingSwapChain>(parameters.BackBufferWidth, parameters.BackBufferHeight);
}

void RecordingDevice::SetRenderTarget(const std::shared_ptr<platform::Surface>& target,
                                      const std::shared_ptr<platform::Surface>& depth) {
    // A null target leaves the current one in place, whereas a null depth removes the depth
    // surface. The recorded word describes the argument, so "none" means the target was kept.
    if (target) target_ = target;
    depth_ = depth;
    Record(QStringLiteral("SetRenderTarget ") + (target == backBuffer_ ? QStringLiteral("backbuffer")
                                                 : target ? QStringLiteral("surface")
                                                          : QStringLiteral("none")) +
           (depth ? QStringLiteral(" depth") : QStringLiteral(" nodepth")));
}

// Returns the same object for each index, which is what lets SetRenderTarget recognise the back
// buffer by pointer.
std::shared_ptr<platform::Surface> RecordingDevice::GetBackBuffer(int32_t) { return backBuffer_; }

QImage RecordingDevice::GetSurfaceImage(const std::shared_ptr<platform::Surface>&) { return {}; }

// ------------------------------------------------------------------ the root

RecordingDirect3D::RecordingDirect3D() {
    // These are starting values in a public field; a test may change them before the engine asks
    // for them.
    caps.MaxVertexBlendMatrices = 4;
    caps.MaxSimultaneousTextures = 8;
    caps.MaxTextureWidth = caps.MaxTextureHeight = 4096;
    caps.RasterCaps = 0x1000 | 0x1;
    caps.VertexProcessingCaps = 0x3B;
    caps.MaxActiveLights = 8;
}

DeviceCaps RecordingDirect3D::GetDeviceCaps(int32_t, int32_t) { return caps; }

DisplayMode RecordingDirect3D::GetAdapterDisplayMode(int32_t) { return mode; }

std::unique_ptr<platform::Direct3DDevice> RecordingDirect3D::CreateDevice(
    int32_t, int32_t, platform::RenderWindow*, int32_t behaviourFlags, const PresentParameters& parameters) {
    // Noted before the failure check, so failed attempts count too: with failCreations at 2, the
    // third try succeeds and creationFlags holds three entries.
    creationFlags.push_back(behaviourFlags);
    lastParameters = parameters;
    if (failCreations > 0) {
        --failCreations;
        Fail(D3DERR_NOTAVAILABLE, systemError);
    }
    return std::make_unique<RecordingDevice>(log);
}

}  // namespace engine_test
