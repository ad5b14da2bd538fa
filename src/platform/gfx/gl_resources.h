#pragma once
// The OpenGL objects behind the device's textures, surfaces and swap chains.
// Used only inside the OpenGL device.
#include <QOpenGLFunctions_3_2_Compatibility>
#include <array>
#include <memory>
#include <vector>

#include "platform/gfx/gfx_device.h"

class QOpenGLContext;

namespace platform::gl {

using Functions = QOpenGLFunctions_3_2_Compatibility;

// What every object of one device's context shares: the window, the
// context and whether it still lives. Objects made for a context that has
// gone are dead: using them is an invalid call, dropping them frees nothing.
struct ContextLife {
    // Registers with the window to hear of the context's loss.
    ContextLife(RenderWindow* window, QOpenGLContext* context, Functions* gl);
    ~ContextLife();
    ContextLife(const ContextLife&) = delete;
    ContextLife& operator=(const ContextLife&) = delete;

    RenderWindow* window;
    QOpenGLContext* context;
    Functions* gl;
    bool alive = true;
    // Set when a texture was bound behind the device's back: the device binds
    // its stage-0 texture again before the next draw.
    bool textureBindingsChanged = false;

    // Makes the context current when it lives; false otherwise.
    bool MakeCurrent();

private:
    std::weak_ptr<int> windowLifetime_;
    int handler_ = 0;
};

// Thrown as the device's error number.
[[noreturn]] void Fail(int32_t number, const char* what);

// The sampler settings last given to a texture object.
struct SamplerSettings {
    int magFilter = -1, minFilter = -1, wrapS = -1, wrapT = -1;
    std::array<float, 4> border{-1, -1, -1, -1};
};

class GlTexture;

// A colour surface (a texture level) or a depth surface (a renderbuffer).
class GlSurface : public Surface {
public:
    // A level of a texture.
    GlSurface(std::shared_ptr<GlTexture> texture, int32_t level, SurfaceDesc desc);
    // A depth surface of its own.
    GlSurface(std::shared_ptr<ContextLife> life, unsigned renderbuffer, SurfaceDesc desc);
    ~GlSurface() override;

    SurfaceDesc GetDesc() const override { return desc_; }
    bool IsDepth() const { return renderbuffer_ != 0; }
    bool Alive() const;
    unsigned TextureName() const;
    // Tells the texture its contents changed (nothing for a depth surface).
    void MarkDrawn();
    int32_t Level() const { return level_; }
    unsigned Renderbuffer() const { return renderbuffer_; }

private:
    std::shared_ptr<GlTexture> texture_;
    std::shared_ptr<ContextLife> life_;
    unsigned renderbuffer_ = 0;
    int32_t level_ = 0;
    SurfaceDesc desc_;
};

class GlTexture : public Texture, public std::enable_shared_from_this<GlTexture> {
public:
    // Makes the texture object with every level allocated. Throws
    // D3DERR_INVALIDCALL for a format it cannot hold.
    GlTexture(std::shared_ptr<ContextLife> life, int32_t width, int32_t height, int32_t levels,
              int32_t usage, int32_t format, int32_t pool);
    ~GlTexture() override;

    int32_t GetLevelCount() const override { return static_cast<int32_t>(levels_.size()); }
    SurfaceDesc GetLevelDesc(int32_t level) const override;
    std::shared_ptr<Surface> GetSurfaceLevel(int32_t level) override;
    void UpdateLevel(int32_t level, const QImage& image) override;
    void UpdateCompressedLevel(int32_t level, const QByteArray& blocks) override;

    unsigned Name() const { return name_; }
    bool Alive() const { return life_->alive; }
    // The texture's contents changed (drawn into or loaded): Drawing() then
    // gives a number no texture of the process had before.
    void MarkDrawn();
    uint64_t Drawing() const { return drawing_; }
    // Whether the format keeps an alpha of its own (without one, alpha reads as 1).
    bool HasAlpha() const;
    const std::shared_ptr<ContextLife>& Life() const { return life_; }
    SamplerSettings& Sampler() { return sampler_; }

private:
    void CheckLevel(int32_t level) const;

    std::shared_ptr<ContextLife> life_;
    unsigned name_ = 0;
    std::vector<SurfaceDesc> levels_;
    std::vector<std::weak_ptr<GlSurface>> surfaces_;
    bool compressed_ = false;
    uint64_t drawing_ = 0;
    SamplerSettings sampler_;
};

class GlSwapChain : public SwapChain {
public:
    GlSwapChain(std::shared_ptr<ContextLife> life, const PresentParameters& parameters);
    ~GlSwapChain() override;

    std::shared_ptr<Surface> GetBackBuffer(int32_t index) override;
    void Present(const RECT* destination) override;

private:
    std::shared_ptr<ContextLife> life_;
    RenderWindow* window_;
    std::weak_ptr<int> windowLifetime_;
    std::shared_ptr<GlTexture> buffer_;
    std::shared_ptr<Surface> surface_;
};

}  // namespace platform::gl
