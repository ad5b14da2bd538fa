/*
 * Creates and owns the OpenGL textures, renderbuffers and back buffers that the device's callers
 * hold as textures, surfaces and swap chains. The objects share one ContextLife: the window's
 * context-lost handler clears its alive flag, after which uploads and Present fail with
 * D3DERR_DEVICELOST and destructors leave OpenGL alone. A surface made from a texture level keeps
 * that texture alive, while the texture refers back to it only weakly. Loading a level or marking
 * a surface as drawn gives the texture a fresh drawing number, and a swap chain passes that number
 * to the window so that an unchanged picture is not shown twice.
 */
#include "platform/gfx/gl_resources.h"

#include <QOpenGLContext>
#include <algorithm>

#include "platform/gfx/device_errors.h"
#include "platform/gfx/render_window.h"
#include "platform/system/program_error.h"

namespace platform::gl {

namespace {

constexpr GLenum kCompressedDxt3 = 0x83F2;  // GL_COMPRESSED_RGBA_S3TC_DXT3_EXT

// A compressed format is kept decoded: the software renderer decodes DXT
// blocks again for every texel it samples, several times slower than
// sampling plain texels. The blocks are decoded once, by the driver's own
// decoder, so the texels (and every picture drawn with them) are those the
// compressed texture would give.
struct GlFormat {
    GLenum internal = 0;
    bool compressed = false;
};

// A format without a case, such as a depth format, gives internal 0, which the GlTexture
// constructor refuses as an invalid call.
GlFormat FormatOf(int32_t format) {
    switch (format) {
        case D3DFMT_A8R8G8B8: return {GL_RGBA8};
        case D3DFMT_X8R8G8B8:
        case D3DFMT_R8G8B8: return {GL_RGB8};
        case D3DFMT_R5G6B5:
        case D3DFMT_X1R5G5B5: return {GL_RGB5};
        case D3DFMT_A1R5G5B5: return {GL_RGB5_A1};
        case D3DFMT_A4R4G4B4: return {GL_RGBA4};
        case D3DFMT_DXT3: return {kCompressedDxt3, true};
        default: return {};
    }
}

// Bytes of a DXT3 level: 16 per block of 4 x 4 texels.
int CompressedBytes(int width, int height) { return ((width + 3) / 4) * ((height + 3) / 4) * 16; }

// True when OpenGL ran out of memory since the last look.
bool OutOfMemory(Functions* gl) {
    GLenum e;
    bool outOfMemory = false;
    // One call to glGetError hands back a single recorded error and clears it, so the loop runs
    // until none is left, even after an out-of-memory error was found.
    while ((e = gl->glGetError()) != GL_NO_ERROR) {
        if (e == GL_OUT_OF_MEMORY) outOfMemory = true;
    }
    return outOfMemory;
}

}  // namespace

ContextLife::ContextLife(RenderWindow* w, QOpenGLContext* c, Functions* f)
    : window(w), context(c), gl(f), windowLifetime_(w->Lifetime()) {
    // The handler captures this object by address, so it must be taken off the window before the
    // object goes; the destructor does that.
    handler_ = w->AddContextLostHandler([this] { alive = false; });
}

ContextLife::~ContextLife() {
    // When the window went first its pointer is stale, and the expired token is the only sign of
    // it.
    if (!windowLifetime_.expired()) window->RemoveContextLostHandler(handler_);
}

// The second comparison matters when the window answers with a context made after a loss: the
// names held here belong to the old one and would hit unrelated objects in the new one.
bool ContextLife::MakeCurrent() {
    if (!alive) return false;
    if (QOpenGLContext::currentContext() == context) return true;
    return window->MakeCurrent() && QOpenGLContext::currentContext() == context;
}

// Never returns, so callers use it as a guard and carry on below it with checked values.
void Fail(int32_t number, const char* what) {
    throw ProgramError(DeviceErrorName(number) + QStringLiteral(" in ") + QString::fromLatin1(what),
                       number);
}

// ------------------------------------------------------------------ surfaces

GlSurface::GlSurface(std::shared_ptr<GlTexture> texture, int32_t level, SurfaceDesc desc)
    : texture_(std::move(texture)), life_(texture_->Life()), level_(level), desc_(desc) {}

// Takes over the renderbuffer, which the destructor deletes. A nonzero name is also what makes
// IsDepth true, and texture_ stays empty.
GlSurface::GlSurface(std::shared_ptr<ContextLife> life, unsigned renderbuffer, SurfaceDesc desc)
    : life_(std::move(life)), renderbuffer_(renderbuffer), desc_(desc) {}

GlSurface::~GlSurface() {
    // For a texture level the name is 0 and there is nothing to delete here; letting go of
    // texture_ is enough.
    if (renderbuffer_ != 0 && life_->MakeCurrent()) life_->gl->glDeleteRenderbuffers(1, &renderbuffer_);
}

bool GlSurface::Alive() const { return life_->alive; }

unsigned GlSurface::TextureName() const { return texture_ ? texture_->Name() : 0; }

void GlSurface::MarkDrawn() {
    if (texture_) texture_->MarkDrawn();
}

// ------------------------------------------------------------------ textures

GlTexture::GlTexture(std::shared_ptr<ContextLife> life, int32_t width, int32_t height,
                     int32_t levels, int32_t usage, int32_t format, int32_t pool)
    : life_(std::move(life)) {
    const GlFormat f = FormatOf(format);
    // These checks come before any OpenGL object exists, so throwing here leaves nothing to free.
    if (f.internal == 0 || width <= 0 || height <= 0 || levels < 0) {
        Fail(D3DERR_INVALIDCALL, "CreateTexture");
    }
    if (f.compressed && (usage & D3DUSAGE_RENDERTARGET)) Fail(D3DERR_INVALIDCALL, "CreateTexture");
    if (!life_->MakeCurrent()) Fail(D3DERR_DEVICELOST, "CreateTexture");
    compressed_ = f.compressed;

    // Levels 0 asks for the whole chain down to 1 x 1.
    int count = levels;
    if (count == 0) {
        count = 1;
        // Each side halves, rounding down, and stops at 1. For 8 x 2 the levels are 8 x 2, 4 x 1,
        // 2 x 1 and 1 x 1, so count ends at 4.
        for (int w = width, h = height; w > 1 || h > 1; w = std::max(1, w / 2), h = std::max(1, h / 2)) {
            ++count;
        }
    }
    Functions* gl = life_->gl;
    // Takes away an error left by earlier calls, which the out-of-memory check below would
    // otherwise blame on this texture.
    gl->glGetError();
    gl->glGenTextures(1, &name_);
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindTexture(GL_TEXTURE_2D, name_);
    life_->textureBindingsChanged = true;
    int w = width, h = height;
    for (int level = 0; level < count; ++level) {
        // The description keeps the format the caller asked for, even where the texels are stored
        // decoded; UpdateCompressedLevel works out the block bytes from its width and height.
        levels_.push_back({format, usage, pool, w, h});
        if (compressed_) {
            // Zero blocks decode to transparent black.
            const QByteArray zero(w * h * 4, '\0');
            // The storage is plain RGBA8 instead of f.internal, so that UpdateCompressedLevel can
            // put decoded texels into it.
            gl->glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                             zero.constData());
        } else {
            gl->glTexImage2D(GL_TEXTURE_2D, level, f.internal, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                             nullptr);
        }
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // OpenGL's default maximum level is far higher; without this a chain that stops before 1 x 1
    // would be incomplete and could not be sampled with a mipmap filter.
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, count - 1);
    surfaces_.resize(count);
    if (OutOfMemory(gl)) {
        // A constructor that throws gets no destructor call, so the name has to be freed here.
        gl->glDeleteTextures(1, &name_);
        Fail(D3DERR_OUTOFVIDEOMEMORY, "CreateTexture");
    }
}

GlTexture::~GlTexture() {
    if (life_->MakeCurrent()) {
        life_->gl->glDeleteTextures(1, &name_);
        // Deleting a bound texture sets its binding back to 0, so the device has to bind again.
        life_->textureBindingsChanged = true;
    }
}

void GlTexture::MarkDrawn() {
    // One count for every texture, so that two textures never share a number.
    static uint64_t drawings = 0;
    // Counting up first makes 1 the first number given out; 0 stays the mark of a texture never
    // loaded or drawn into.
    drawing_ = ++drawings;
}

// Must agree with FormatOf: the formats listed here are those stored there as GL_RGB8 or GL_RGB5.
bool GlTexture::HasAlpha() const {
    switch (levels_.front().Format) {
        case D3DFMT_X8R8G8B8:
        case D3DFMT_R8G8B8:
        case D3DFMT_R5G6B5:
        case D3DFMT_X1R5G5B5: return false;
        default: return true;
    }
}

void GlTexture::CheckLevel(int32_t level) const {
    if (level < 0 || level >= GetLevelCount()) Fail(D3DERR_INVALIDCALL, "texture level");
}

SurfaceDesc GlTexture::GetLevelDesc(int32_t level) const {
    CheckLevel(level);
    return levels_[level];
}

// Hands out the same surface for as long as somebody holds it. The cache is weak because the
// surface owns the texture, and a strong pointer back would keep both alive for ever.
// shared_from_this needs the texture to be owned by a shared_ptr already.
std::shared_ptr<Surface> GlTexture::GetSurfaceLevel(int32_t level) {
    CheckLevel(level);
    if (auto surface = surfaces_[level].lock()) return surface;
    auto surface = std::make_shared<GlSurface>(shared_from_this(), level, levels_[level]);
    surfaces_[level] = surface;
    return surface;
}

void GlTexture::UpdateLevel(int32_t level, const QImage& image) {
    CheckLevel(level);
    if (compressed_ || image.isNull()) Fail(D3DERR_INVALIDCALL, "UpdateLevel");
    if (!life_->MakeCurrent()) Fail(D3DERR_DEVICELOST, "UpdateLevel");
    const SurfaceDesc& d = levels_[level];
    // ARGB32 lies in memory as B, G, R, A on a little-endian machine, which is what GL_BGRA with
    // unsigned bytes reads.
    QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    if (pixels.width() != d.Width || pixels.height() != d.Height) {
        pixels = pixels.scaled(d.Width, d.Height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    Functions* gl = life_->gl;
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindTexture(GL_TEXTURE_2D, name_);
    life_->textureBindingsChanged = true;
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The row length counts texels, not bytes, hence the division by the 4 bytes of a texel.
    gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(pixels.bytesPerLine() / 4));
    // The image's top row goes in first: v = 0 is the top of the picture.
    gl->glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, d.Width, d.Height, GL_BGRA, GL_UNSIGNED_BYTE,
                        pixels.constBits());
    // The row length is context state; left set, it would skew later uploads whose rows are
    // tightly packed, such as the constructor's zero fill.
    gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    MarkDrawn();
}

void GlTexture::UpdateCompressedLevel(int32_t level, const QByteArray& blocks) {
    CheckLevel(level);
    const SurfaceDesc& d = levels_[level];
    // Partly filled blocks count whole: 10 x 6 texels take 3 x 2 blocks, so 96 bytes are expected,
    // and a 1 x 1 level still takes 16.
    if (!compressed_ || blocks.size() != CompressedBytes(d.Width, d.Height)) {
        Fail(D3DERR_INVALIDCALL, "UpdateCompressedLevel");
    }
    if (!life_->MakeCurrent()) Fail(D3DERR_DEVICELOST, "UpdateCompressedLevel");
    Functions* gl = life_->gl;
    gl->glActiveTexture(GL_TEXTURE0);
    life_->textureBindingsChanged = true;
    // The blocks go through a compressed texture of the level's size and
    // come back as texels.
    GLuint scratch = 0;
    gl->glGenTextures(1, &scratch);
    gl->glBindTexture(GL_TEXTURE_2D, scratch);
    gl->glCompressedTexImage2D(GL_TEXTURE_2D, 0, kCompressedDxt3, d.Width, d.Height, 0, blocks.size(),
                               blocks.constData());
    QByteArray texels(d.Width * d.Height * 4, '\0');
    // With these two settings glGetTexImage writes exactly width x height x 4 bytes; a row length
    // left over from elsewhere could make it write past the end of texels.
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    gl->glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    gl->glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
    gl->glDeleteTextures(1, &scratch);
    // Deleting the scratch texture left nothing bound, so the destination must be bound before the
    // upload.
    gl->glBindTexture(GL_TEXTURE_2D, name_);
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    gl->glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, d.Width, d.Height, GL_BGRA, GL_UNSIGNED_BYTE,
                        texels.constData());
    MarkDrawn();
}

// --------------------------------------------------------------- swap chains

GlSwapChain::GlSwapChain(std::shared_ptr<ContextLife> life, const PresentParameters& parameters)
    : life_(std::move(life)),
      window_(parameters.hDeviceWindow ? parameters.hDeviceWindow : life_->window),
      windowLifetime_(window_->Lifetime()) {
    const int32_t format =
        parameters.BackBufferFormat == 0 ? D3DFMT_X8R8G8B8 : parameters.BackBufferFormat;
    // The texture constructor refuses sizes of 0 or less, so a back buffer given without a size
    // becomes 1 texel wide or high.
    buffer_ = std::make_shared<GlTexture>(life_, std::max(1, parameters.BackBufferWidth),
                                          std::max(1, parameters.BackBufferHeight), 1,
                                          D3DUSAGE_RENDERTARGET, format, D3DPOOL_DEFAULT);
    // Held strongly, so GetBackBuffer returns the same surface for the life of the chain.
    surface_ = buffer_->GetSurfaceLevel(0);
}

GlSwapChain::~GlSwapChain() {
    // The window knows this chain's picture by the chain's address, which must not outlive the
    // chain.
    if (!windowLifetime_.expired()) window_->ForgetImage(this);
}

std::shared_ptr<Surface> GlSwapChain::GetBackBuffer(int32_t index) {
    if (index != 0) Fail(D3DERR_INVALIDCALL, "GetBackBuffer");
    return surface_;
}

// Hands over the texture's name, size, place and drawing number, not its pixels. Right and Bottom
// lie just outside the rectangle while QRect's corner lies inside, hence the minus 1: 0, 0, 640,
// 480 ends at 639, 479 and is 640 x 480.
void GlSwapChain::Present(const RECT* destination) {
    if (!life_->alive || windowLifetime_.expired()) Fail(D3DERR_DEVICELOST, "Present");
    const SurfaceDesc d = surface_->GetDesc();
    // Without a destination the picture fills the window, stretched to the
    // size the window has whenever it is composed.
    const QRect at = destination ? QRect(QPoint(destination->Left, destination->Top),
                                         QPoint(destination->Right - 1, destination->Bottom - 1))
                                 : QRect();
    // A picture already on screen, not drawn into since, is not shown again.
    if (window_->ShowImage(this, {buffer_->Name(), QSize(d.Width, d.Height), at, buffer_->Drawing(),
                                  !buffer_->HasAlpha()})) {
        window_->Update();
    }
}

}  // namespace platform::gl
