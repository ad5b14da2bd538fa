/*
 * Translates Direct3D device calls into fixed-function OpenGL on a context owned by a render
 * window. Setters store their value first and send it only when EnsureCurrent succeeds. Texture
 * stage 0, lighting and the vertex layout are settled at each draw, because they depend on several
 * states together. AttachContext and ReleaseContextObjects bracket everything that belongs to one
 * context. Reset runs them when the context has changed, then calls SetDefaults to fill the stored
 * states and ApplyAll to send them.
 */
#include "platform/gfx/gl_device.h"

#include <QOpenGLContext>
#include <QOpenGLVersionFunctionsFactory>
#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

#include "platform/gfx/d3dx_math.h"
#include "platform/gfx/gl_adapter.h"
#include "platform/gfx/gl_translate.h"
#include "platform/gfx/render_window.h"
#include "platform/gfx/vertex_formats.h"
#include "platform/system/program_error.h"

namespace platform::gl {

namespace {

constexpr GLenum kUpperLeft = 0x8CA2;  // GL_UPPER_LEFT
constexpr GLenum kZeroToOne = 0x935F;  // GL_ZERO_TO_ONE
constexpr int kClipPlanes = 6;
// Fixed-function OpenGL accepts a shininess of 0 to 128 and answers a larger one with an error, so
// SendMaterial clamps to this.
constexpr float kMaxShininess = 128;
// A sixty-fourth of a pixel: more than the rasterizer's subpixel step,
// too little to move a texture lookup off its texel.
constexpr float kTopLeftBias = 1.0f / 64;

// The render states sent as a whole after a reset.
constexpr int32_t kAppliedStates[] = {
    D3DRS_ZENABLE,        D3DRS_FILLMODE,        D3DRS_SHADEMODE,        D3DRS_ZWRITEENABLE,
    D3DRS_ALPHATESTENABLE, D3DRS_SRCBLEND,       D3DRS_ZFUNC,            D3DRS_ALPHAREF,
    D3DRS_DITHERENABLE,   D3DRS_ALPHABLENDENABLE, D3DRS_EDGEANTIALIAS,   D3DRS_AMBIENT,
    D3DRS_LOCALVIEWER,    D3DRS_NORMALIZENORMALS, D3DRS_CLIPPLANEENABLE, D3DRS_POINTSIZE,
    D3DRS_COLORWRITEENABLE, D3DRS_BLENDOP,
};

void SetEnabled(Functions* gl, GLenum capability, bool on) {
    if (on) {
        gl->glEnable(capability);
    } else {
        gl->glDisable(capability);
    }
}

// A colour value as OpenGL's four floats.
std::array<float, 4> Floats(const ColourValue& c) { return {c.r, c.g, c.b, c.a}; }

// A point or spot light with no range reaches nothing, so it counts as off even when enabled. A
// directional light is not tested, since range has no meaning for it.
bool LightShines(const D3DLight& light) {
    return light.Type == D3DLIGHT_DIRECTIONAL || light.Range > 0;
}

}  // namespace

// AttachContext can throw, so it runs before the handler that captures this object is registered.
// It also makes the back buffer that SetDefaults then takes as the render target. ApplyAll comes
// last because it sends what SetDefaults stored.
GlDevice::GlDevice(RenderWindow* window, const PresentParameters& /*parameters*/)
    : window_(window) {
    if (!window_) Fail(D3DERR_NOTAVAILABLE, "CreateDevice");
    windowLifetime_ = window_->Lifetime();
    AttachContext();
    lostHandler_ = window_->AddContextLostHandler([this] { lost_ = true; });
    textureMemory_ = QueryTextureMemory(life_->context);
    SetDefaults();
    ApplyAll();
}

GlDevice::~GlDevice() {
    // The window may be destroyed before the device. Once its lifetime token has expired, window_
    // must not be followed any more.
    if (!windowLifetime_.expired()) window_->RemoveContextLostHandler(lostHandler_);
    ReleaseContextObjects();
}

// Builds everything tied to one context: the function table, the shared ContextLife, the drawing
// framebuffer, the white texture and the back buffer. The explicit checks all come before the
// first OpenGL object is made, so a refusal there leaves none behind. Old names are overwritten
// without being deleted, so ReleaseContextObjects has to run first when a context was attached
// before.
void GlDevice::AttachContext() {
    if (!window_->MakeCurrent()) Fail(D3DERR_NOTAVAILABLE, "CreateDevice");
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context || context != window_->Context()) Fail(D3DERR_NOTAVAILABLE, "CreateDevice");
    auto* gl = QOpenGLVersionFunctionsFactory::get<Functions>(context);
    if (!gl || !gl->initializeOpenGLFunctions()) Fail(D3DERR_NOTAVAILABLE, "CreateDevice");
    const QSurfaceFormat format = context->format();
    const bool clipControl = format.version() >= qMakePair(4, 5) ||
                             context->hasExtension(QByteArrayLiteral("GL_ARB_clip_control"));
    // glClipControl is core from OpenGL 4.5 and an extension before it. There is no other path
    // without it: ApplyAll uses it to put row 0 at the top and depth in 0..1, and the viewport,
    // clear, pixel matrix and read-back code all count on that.
    clipControl_ = clipControl
                       ? reinterpret_cast<ClipControlFunction>(context->getProcAddress("glClipControl"))
                       : nullptr;
    if (!clipControl_) Fail(D3DERR_NOTAVAILABLE, "CreateDevice");

    life_ = std::make_shared<ContextLife>(window_, context, gl);
    gl_ = gl;
    GLint lights = 8;
    gl_->glGetIntegerv(GL_MAX_LIGHTS, &lights);
    maxLights_ = lights;

    gl_->glGenFramebuffers(1, &fbo_);
    gl_->glGenTextures(1, &whiteTexture_);
    gl_->glActiveTexture(GL_TEXTURE0);
    gl_->glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    const uint32_t white = 0xFFFFFFFFu;
    // The default minifying filter expects a chain of mipmaps. Level 0 as the last level and
    // nearest filtering make this single texel a complete texture; an incomplete one would be left
    // out of texturing.
    gl_->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, &white);
    gl_->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    gl_->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl_->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    boundTexture0_ = whiteTexture_;

    // The device's own back buffer is a 1 x 1 dummy: the views draw into
    // swap chains of their own.
    backBufferTexture_ = std::make_shared<GlTexture>(life_, 1, 1, 1, D3DUSAGE_RENDERTARGET,
                                                     D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT);
    backBuffer_ = std::static_pointer_cast<GlSurface>(backBufferTexture_->GetSurfaceLevel(0));
    // The starting mark for EnsureCurrent, which takes a later change of this count as a sign that
    // other code has used the context.
    foreignUse_ = window_->ForeignUseCount();
}

// The device's references go first, while life_ is still held. The names can be deleted only with
// the context current; when that fails they are just forgotten. Clearing life_ and gl_ at the end
// makes a second call harmless, as happens when Reset switches windows and then finds the device
// lost.
void GlDevice::ReleaseContextObjects() {
    target_.reset();
    depth_.reset();
    for (auto& t : textures_) t.reset();
    backBuffer_.reset();
    backBufferTexture_.reset();
    if (life_ && life_->MakeCurrent()) {
        gl_->glBindFramebuffer(GL_FRAMEBUFFER, 0);
        gl_->glDeleteFramebuffers(1, &fbo_);
        gl_->glDeleteTextures(1, &whiteTexture_);
    }
    fbo_ = whiteTexture_ = 0;
    life_.reset();
    gl_ = nullptr;
}

// There are two ways through. If the context is still the one in use, only the bound textures are
// dropped and the states go back to their defaults. If it was lost or replaced, or the window
// differs, the old objects are released and new ones attached first.
void GlDevice::Reset(const PresentParameters& parameters) {
    if (parameters.hDeviceWindow && parameters.hDeviceWindow != window_) {
        if (!windowLifetime_.expired()) window_->RemoveContextLostHandler(lostHandler_);
        ReleaseContextObjects();
        window_ = parameters.hDeviceWindow;
        windowLifetime_ = window_->Lifetime();
        lostHandler_ = window_->AddContextLostHandler([this] { lost_ = true; });
        lost_ = true;
    }
    if (lost_ || !life_ || !life_->alive || window_->Context() != life_->context) {
        ReleaseContextObjects();
        // Whatever error number AttachContext raises is reported as D3DERR_DEVICELOST, the one a
        // caller meets while it has to keep retrying Reset. lost_ is cleared only once the attach
        // has succeeded.
        try {
            AttachContext();
        } catch (const ProgramError&) {
            Fail(D3DERR_DEVICELOST, "Reset");
        }
        lost_ = false;
        textureMemory_ = QueryTextureMemory(life_->context);
    }
    for (auto& t : textures_) t.reset();
    SetDefaults();
    ApplyAll();
}

// Fills only the stored copies and sends nothing to OpenGL, so ApplyAll must follow. It needs
// backBuffer_ from AttachContext, since that becomes the target, with a viewport of 1 x 1 to
// match.
void GlDevice::SetDefaults() {
    rs_.fill(0);
    rs_[D3DRS_ZENABLE] = D3DZB_FALSE;
    rs_[D3DRS_FILLMODE] = D3DFILL_SOLID;
    rs_[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
    rs_[D3DRS_ZWRITEENABLE] = 1;
    rs_[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    rs_[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    rs_[D3DRS_CULLMODE] = D3DCULL_CCW;
    rs_[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    rs_[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    rs_[D3DRS_TEXTUREFACTOR] = static_cast<int32_t>(0xFFFFFFFFu);
    rs_[D3DRS_CLIPPING] = 1;
    rs_[D3DRS_LIGHTING] = 1;
    rs_[D3DRS_COLORVERTEX] = 1;
    rs_[D3DRS_LOCALVIEWER] = 1;
    rs_[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
    // Float-valued states are kept as the bits of the float in an integer slot: 1.0 is stored as
    // 0x3F800000, and ApplyRenderState turns it back with the reverse cast.
    rs_[D3DRS_POINTSIZE] = std::bit_cast<int32_t>(1.0f);
    rs_[D3DRS_COLORWRITEENABLE] = 0xF;
    rs_[D3DRS_BLENDOP] = D3DBLENDOP_ADD;

    for (int stage = 0; stage < kTextureStages; ++stage) {
        auto& s = tss_[stage];
        s.fill(0);
        s[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        s[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        s[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        s[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        s[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        s[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        s[D3DTSS_TEXCOORDINDEX] = stage;
        s[D3DTSS_ADDRESSU] = s[D3DTSS_ADDRESSV] = s[D3DTSS_ADDRESSW] = D3DTADDRESS_WRAP;
        s[D3DTSS_MAGFILTER] = s[D3DTSS_MINFILTER] = D3DTEXF_POINT;
        s[D3DTSS_MIPFILTER] = D3DTEXF_NONE;
        s[D3DTSS_MAXANISOTROPY] = 1;
    }

    D3DXMatrixIdentity(world_);
    world1_ = view_ = projection_ = texture0_ = world_;
    lights_.clear();
    lightOn_.clear();
    material_ = {};
    clipPlanes_.fill({});
    fvf_ = 0;
    target_ = backBuffer_;
    depth_.reset();
    targetWidth_ = targetHeight_ = 1;
    viewport_ = {0, 0, 1, 1, 0, 1};
}

// Brings the context into line with the stored states and with the cached flags colourMaterial_,
// glLighting_ and stageDirty_. The draw code skips calls on the strength of those flags, so each
// must be set here together with the OpenGL state it mirrors.
void GlDevice::ApplyAll() {
    if (!EnsureCurrent()) return;
    clipControl_(kUpperLeft, kZeroToOne);
    // Flat shading takes its colour from the first vertex of a primitive in Direct3D, while OpenGL
    // uses the last unless told otherwise.
    gl_->glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    // Keeps the specular part out of the texture stage and adds it afterwards, so highlights are
    // not tinted or darkened by the texture.
    gl_->glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    gl_->glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    gl_->glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
    gl_->glDisable(GL_COLOR_MATERIAL);
    colourMaterial_ = false;
    gl_->glDisable(GL_LIGHTING);
    glLighting_ = false;
    for (int i = 0; i < maxLights_; ++i) gl_->glDisable(GL_LIGHT0 + i);
    gl_->glDisable(GL_SCISSOR_TEST);
    gl_->glDisable(GL_FOG);
    gl_->glDisable(GL_STENCIL_TEST);
    gl_->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    gl_->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);

    GLint units = 1;
    gl_->glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    // Counts down so that unit 0 is the active one when the loop ends: with 4 units it visits 3,
    // 2, 1, 0. The environment mode set next then lands on unit 0, the only one that draws.
    for (int unit = units - 1; unit >= 0; --unit) {
        gl_->glActiveTexture(GL_TEXTURE0 + unit);
        gl_->glDisable(GL_TEXTURE_2D);
    }
    gl_->glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    stageDirty_ = true;
    life_->textureBindingsChanged = true;

    // The list leaves out states that travel with another: D3DRS_DESTBLEND goes with
    // D3DRS_SRCBLEND, D3DRS_ALPHAFUNC with D3DRS_ALPHAREF, D3DRS_SPECULARENABLE with SendMaterial
    // and D3DRS_TEXTUREFACTOR with the dirty stage. A new state with an effect in ApplyRenderState
    // has to be in the list or covered like these.
    for (int32_t state : kAppliedStates) ApplyRenderState(state);
    ApplyCull();
    gl_->glMatrixMode(GL_PROJECTION);
    gl_->glLoadMatrixf(&projection_.m11);
    LoadModelView();
    SendMaterial();
    BindTarget();
    ApplyViewport();
}

// Stands in front of the public calls that use OpenGL. It returns false when the context is lost
// or cannot be made current; setters then keep the value only, draws and clears do nothing, and
// calls that must return something new throw D3DERR_DEVICELOST.
bool GlDevice::EnsureCurrent() {
    if (lost_ || !life_ || !life_->alive) return false;
    bool rebind = false;
    if (QOpenGLContext::currentContext() != life_->context) {
        if (!window_->MakeCurrent()) return false;
        rebind = true;
    }
    if (window_->ForeignUseCount() != foreignUse_) {
        foreignUse_ = window_->ForeignUseCount();
        rebind = true;
    }
    // Another user of the context may have changed the framebuffer, the viewport or the texture
    // binding, so those are set again, the texture by the next ApplyStage0. Other state is taken
    // to be as the device left it.
    if (rebind) {
        gl_->glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        ApplyViewport();
        life_->textureBindingsChanged = true;
    }
    return true;
}

void GlDevice::BindTarget() {
    gl_->glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    gl_->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                target_->TextureName(), target_->Level());
    const bool depthStencil = depth_ && depth_->GetDesc().Format == D3DFMT_D24S8;
    const unsigned rb = depth_ ? depth_->Renderbuffer() : 0;
    // Detaching the combined point first clears both depth and stencil. Without it, going from a
    // D3DFMT_D24S8 surface to a D3DFMT_D16 one would leave the old stencil attached beside the new
    // depth buffer. With no depth surface rb is 0, and the second call detaches as well.
    gl_->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    gl_->glFramebufferRenderbuffer(GL_FRAMEBUFFER,
                                   depthStencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                   GL_RENDERBUFFER, rb);
    gl_->glDrawBuffer(GL_COLOR_ATTACHMENT0);
    gl_->glReadBuffer(GL_COLOR_ATTACHMENT0);
    if (gl_->glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Fail(D3DERR_INVALIDCALL, "SetRenderTarget");
    }
}

void GlDevice::ApplyViewport() {
    // Row 0 of the framebuffer is the top of the picture: the rectangle
    // goes in as it is. Nothing is drawn outside it, whatever the
    // primitive (pre-transformed pixels, wide lines and points included):
    // the texels of a render-target texture around a viewport keep what
    // they held.
    gl_->glViewport(viewport_.X, viewport_.Y, viewport_.Width, viewport_.Height);
    gl_->glDepthRange(viewport_.MinZ, viewport_.MaxZ);
    gl_->glScissor(viewport_.X, viewport_.Y, std::max<GLsizei>(viewport_.Width, 0), std::max<GLsizei>(viewport_.Height, 0));
    gl_->glEnable(GL_SCISSOR_TEST);
}

// ------------------------------------------------------------- frame, clear

int64_t GlDevice::GetAvailableTextureMem(int32_t /*pool*/) { return textureMemory_; }

DeviceCaps GlDevice::GetDeviceCaps() {
    if (!EnsureCurrent()) Fail(D3DERR_DEVICELOST, "GetDeviceCaps");
    return QueryCaps(gl_);
}

void GlDevice::BeginScene() {}

void GlDevice::EndScene() {
    if (EnsureCurrent()) gl_->glFlush();
}

void GlDevice::Present() {
    if (lost_ || !life_ || !life_->alive) Fail(D3DERR_DEVICELOST, "Present");
}

void GlDevice::Clear(int32_t count, const RECT* rects, int32_t flags, int32_t colour, float z,
                     int32_t /*stencil*/) {
    if (!EnsureCurrent()) return;
    GLbitfield bits = 0;
    if (flags & D3DCLEAR_TARGET) bits |= GL_COLOR_BUFFER_BIT;
    // A depth clear without a depth surface is dropped rather than refused.
    if ((flags & D3DCLEAR_ZBUFFER) && depth_) bits |= GL_DEPTH_BUFFER_BIT;
    if (bits == 0) return;
    const auto c = ArgbToFloats(colour);
    gl_->glClearColor(c[0], c[1], c[2], c[3]);
    gl_->glClearDepth(z);
    // glClear obeys the colour mask, the depth mask and the scissor. The masks are opened for the
    // clear and the scissor is narrowed to one rectangle at a time; the lines at the end put all
    // three back from the stored states.
    gl_->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl_->glDepthMask(GL_TRUE);
    gl_->glEnable(GL_SCISSOR_TEST);
    const QRect view(viewport_.X, viewport_.Y, viewport_.Width, viewport_.Height);
    auto clearIn = [&](const QRect& r) {
        if (r.isEmpty()) return;
        gl_->glScissor(r.x(), r.y(), r.width(), r.height());
        gl_->glClear(bits);
    };
    if (target_ && (bits & GL_COLOR_BUFFER_BIT)) target_->MarkDrawn();
    if (count == 0 || !rects) {
        clearIn(view);
    } else {
        for (int32_t i = 0; i < count; ++i) {
            const RECT& r = rects[i];
            // With a viewport at 100, 100 of 200 x 200, a rectangle from 50, 50 to 150, 150 is cut
            // to the 50 x 50 pixels at 100, 100. One wholly outside becomes empty and is skipped.
            clearIn(QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top).intersected(view));
        }
    }
    ApplyViewport();
    ApplyColourMask();
    gl_->glDepthMask(rs_[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
}

void GlDevice::SetViewport(const Viewport& viewport) {
    viewport_ = viewport;
    if (EnsureCurrent()) ApplyViewport();
}

// ------------------------------------------------------------- render states

void GlDevice::SetRenderState(int32_t state, int32_t value) {
    if (state < 0 || state >= kRenderStateSlots) Fail(D3DERR_INVALIDCALL, "SetRenderState");
    rs_[state] = value;
    if (EnsureCurrent()) ApplyRenderState(state);
}

int32_t GlDevice::GetRenderState(int32_t state) {
    if (state < 0 || state >= kRenderStateSlots) Fail(D3DERR_INVALIDCALL, "GetRenderState");
    return rs_[state];
}

void GlDevice::ApplyRenderState(int32_t state) {
    const int32_t v = rs_[state];
    switch (state) {
        case D3DRS_ZENABLE: SetEnabled(gl_, GL_DEPTH_TEST, v != D3DZB_FALSE); break;
        case D3DRS_FILLMODE: gl_->glPolygonMode(GL_FRONT_AND_BACK, PolygonMode(v)); break;
        case D3DRS_SHADEMODE: gl_->glShadeModel(v == D3DSHADE_FLAT ? GL_FLAT : GL_SMOOTH); break;
        case D3DRS_ZWRITEENABLE: gl_->glDepthMask(v ? GL_TRUE : GL_FALSE); break;
        case D3DRS_ALPHATESTENABLE: SetEnabled(gl_, GL_ALPHA_TEST, v != 0); break;
        // OpenGL takes both factors in one call, so a change of either state sends the pair.
        case D3DRS_SRCBLEND:
        case D3DRS_DESTBLEND: {
            GLenum src = BlendFactor(rs_[D3DRS_SRCBLEND]);
            GLenum dst = BlendFactor(rs_[D3DRS_DESTBLEND]);
            // The two "both" factors set the destination factor as well.
            if (rs_[D3DRS_SRCBLEND] == D3DBLEND_BOTHSRCALPHA) {
                src = GL_SRC_ALPHA;
                dst = GL_ONE_MINUS_SRC_ALPHA;
            } else if (rs_[D3DRS_SRCBLEND] == D3DBLEND_BOTHINVSRCALPHA) {
                src = GL_ONE_MINUS_SRC_ALPHA;
                dst = GL_SRC_ALPHA;
            }
            gl_->glBlendFunc(src, dst);
            break;
        }
        case D3DRS_CULLMODE: ApplyCull(); break;
        case D3DRS_ZFUNC: gl_->glDepthFunc(CompareFunction(v)); break;
        case D3DRS_ALPHAREF:
        case D3DRS_ALPHAFUNC:
            // Function and reference also go together. Only the low 8 bits of the reference count,
            // scaled to 0..1: 128 becomes about 0.502.
            gl_->glAlphaFunc(CompareFunction(rs_[D3DRS_ALPHAFUNC]),
                             static_cast<float>(rs_[D3DRS_ALPHAREF] & 0xFF) / 255.0f);
            break;
        case D3DRS_DITHERENABLE: SetEnabled(gl_, GL_DITHER, v != 0); break;
        case D3DRS_ALPHABLENDENABLE: SetEnabled(gl_, GL_BLEND, v != 0); break;
        // Fixed-function OpenGL has no switch for specular light alone, so SendMaterial sends a
        // black specular colour while the state is off.
        case D3DRS_SPECULARENABLE: SendMaterial(); break;
        case D3DRS_EDGEANTIALIAS: SetEnabled(gl_, GL_LINE_SMOOTH, v != 0); break;
        case D3DRS_TEXTUREFACTOR: stageDirty_ = true; break;
        case D3DRS_AMBIENT: {
            const auto c = ArgbToFloats(v);
            gl_->glLightModelfv(GL_LIGHT_MODEL_AMBIENT, c.data());
            break;
        }
        case D3DRS_LOCALVIEWER: gl_->glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, v ? 1 : 0); break;
        case D3DRS_NORMALIZENORMALS: SetEnabled(gl_, GL_NORMALIZE, v != 0); break;
        case D3DRS_CLIPPLANEENABLE: SetClipPlanesEnabled(true); break;
        case D3DRS_POINTSIZE: gl_->glPointSize(std::max(1.0f, std::bit_cast<float>(v))); break;
        case D3DRS_COLORWRITEENABLE: ApplyColourMask(); break;
        case D3DRS_BLENDOP: gl_->glBlendEquation(BlendEquation(v)); break;
        default: break;  // read at the next draw, or kept only
    }
}

void GlDevice::ApplyCull() {
    // The winding is that of the finished picture. With row 0 of the
    // framebuffer at the top, a triangle turning clockwise in the picture
    // turns clockwise in OpenGL's window coordinates too.
    gl_->glFrontFace(GL_CW);
    // The Direct3D names say which winding is thrown away. Clockwise is the front here, so
    // D3DCULL_CCW removes back faces and D3DCULL_CW front faces.
    switch (rs_[D3DRS_CULLMODE]) {
        case D3DCULL_CCW:
            gl_->glEnable(GL_CULL_FACE);
            gl_->glCullFace(GL_BACK);
            break;
        case D3DCULL_CW:
            gl_->glEnable(GL_CULL_FACE);
            gl_->glCullFace(GL_FRONT);
            break;
        default: gl_->glDisable(GL_CULL_FACE); break;
    }
}

void GlDevice::ApplyColourMask() {
    const int32_t m = rs_[D3DRS_COLORWRITEENABLE];
    gl_->glColorMask((m & D3DCOLORWRITEENABLE_RED) != 0, (m & D3DCOLORWRITEENABLE_GREEN) != 0,
                     (m & D3DCOLORWRITEENABLE_BLUE) != 0, (m & D3DCOLORWRITEENABLE_ALPHA) != 0);
}

void GlDevice::SetTextureStageState(int32_t stage, int32_t type, int32_t value) {
    if (stage < 0 || stage >= kTextureStages || type < 0 || type >= kTextureStageStateSlots) {
        Fail(D3DERR_INVALIDCALL, "SetTextureStageState");
    }
    tss_[stage][type] = value;
    // Only stage 0 is sent to OpenGL, by ApplyStage0 at the next draw; values for the other stages
    // are just kept for reading back.
    if (stage == 0) stageDirty_ = true;
}

int32_t GlDevice::GetTextureStageState(int32_t stage, int32_t type) {
    if (stage < 0 || stage >= kTextureStages || type < 0 || type >= kTextureStageStateSlots) {
        Fail(D3DERR_INVALIDCALL, "GetTextureStageState");
    }
    return tss_[stage][type];
}

// ------------------------------------------------ transforms, lights, planes

void GlDevice::SetTransform(int32_t state, const Matrix& matrix) {
    switch (state) {
        case D3DTS_WORLD:
            world_ = matrix;
            if (EnsureCurrent()) LoadModelView();
            break;
        case D3DTS_VIEW:
            view_ = matrix;
            // SendLight looks its index up in lightOn_, the very table the loop below walks. The
            // entry exists already, so the table does not grow under the loop.
            if (EnsureCurrent()) {
                LoadModelView();
                // Lights and clip planes live in world space: they follow the camera.
                for (const auto& [index, on] : lightOn_) SendLight(index);
                for (int i = 0; i < kClipPlanes; ++i) SendClipPlane(i);
            }
            break;
        case D3DTS_PROJECTION:
            projection_ = matrix;
            if (EnsureCurrent()) {
                gl_->glMatrixMode(GL_PROJECTION);
                gl_->glLoadMatrixf(&projection_.m11);
                gl_->glMatrixMode(GL_MODELVIEW);
            }
            break;
        case D3DTS_WORLD1: world1_ = matrix; break;
        case D3DTS_TEXTURE0: texture0_ = matrix; break;
        default: Fail(D3DERR_INVALIDCALL, "SetTransform");
    }
}

Matrix GlDevice::GetTransform(int32_t state) {
    switch (state) {
        case D3DTS_WORLD: return world_;
        case D3DTS_VIEW: return view_;
        case D3DTS_PROJECTION: return projection_;
        case D3DTS_WORLD1: return world1_;
        case D3DTS_TEXTURE0: return texture0_;
        default: Fail(D3DERR_INVALIDCALL, "GetTransform");
    }
}

void GlDevice::LoadModelView() {
    // Row-vector matrices read column by column are OpenGL's column-vector
    // matrices: p x World x View loads as it is.
    Matrix worldView;
    D3DXMatrixMultiply(worldView, world_, view_);
    gl_->glMatrixMode(GL_MODELVIEW);
    gl_->glLoadMatrixf(&worldView.m11);
}

void GlDevice::SetLight(int32_t index, const D3DLight& light) {
    if (index < 0) Fail(D3DERR_INVALIDCALL, "SetLight");
    // Setting a light does not switch it on: SendLight consults lightOn_, where a light never
    // enabled counts as off. Indexes from maxLights_ up are stored but not sent.
    lights_[index] = light;
    if (EnsureCurrent()) SendLight(index);
}

void GlDevice::LightEnable(int32_t index, bool enable) {
    if (index < 0) Fail(D3DERR_INVALIDCALL, "LightEnable");
    if (!lights_.contains(index)) {
        // A light switched on before it was set is white, pointing along +z.
        D3DLight light;
        light.Type = D3DLIGHT_DIRECTIONAL;
        light.Diffuse = {1, 1, 1, 0};
        light.Direction = {0, 0, 1};
        lights_[index] = light;
    }
    lightOn_[index] = enable;
    if (EnsureCurrent()) SendLight(index);
}

void GlDevice::SendLight(int32_t index) {
    if (index >= maxLights_) return;
    const GLenum id = GL_LIGHT0 + index;
    const auto found = lights_.find(index);
    const bool on = found != lights_.end() && lightOn_[index] && LightShines(found->second);
    if (!on) {
        gl_->glDisable(id);
        return;
    }
    const D3DLight& light = found->second;
    gl_->glLightfv(id, GL_AMBIENT, Floats(light.Ambient).data());
    gl_->glLightfv(id, GL_DIFFUSE, Floats(light.Diffuse).data());
    gl_->glLightfv(id, GL_SPECULAR, Floats(light.Specular).data());

    // OpenGL multiplies a light's position and spot direction by the model-view matrix in force at
    // the time of the call. Loading the view matrix alone makes world-space values right, whatever
    // world matrix is set, and the push and pop keep the combined matrix for the next draw.
    gl_->glMatrixMode(GL_MODELVIEW);
    gl_->glPushMatrix();
    gl_->glLoadMatrixf(&view_.m11);
    if (light.Type == D3DLIGHT_DIRECTIONAL) {
        // Direct3D gives the direction in which the light travels, OpenGL wants the direction
        // towards it, so the signs turn: 0, 0, 1 becomes 0, 0, -1. The last component 0 marks the
        // light as infinitely far away.
        const float position[4] = {-light.Direction.x, -light.Direction.y, -light.Direction.z, 0};
        gl_->glLightfv(id, GL_POSITION, position);
        // The slot may have held a spot or an attenuated light before, so these are set back: 180
        // means no cone, and 1, 0, 0 no fading with distance.
        gl_->glLightf(id, GL_SPOT_CUTOFF, 180);
        gl_->glLightf(id, GL_CONSTANT_ATTENUATION, 1);
        gl_->glLightf(id, GL_LINEAR_ATTENUATION, 0);
        gl_->glLightf(id, GL_QUADRATIC_ATTENUATION, 0);
    } else {
        const float position[4] = {light.Position.x, light.Position.y, light.Position.z, 1};
        gl_->glLightfv(id, GL_POSITION, position);
        gl_->glLightf(id, GL_CONSTANT_ATTENUATION, light.Attenuation0);
        gl_->glLightf(id, GL_LINEAR_ATTENUATION, light.Attenuation1);
        gl_->glLightf(id, GL_QUADRATIC_ATTENUATION, light.Attenuation2);
        if (light.Type == D3DLIGHT_SPOT) {
            const float direction[3] = {light.Direction.x, light.Direction.y, light.Direction.z};
            gl_->glLightfv(id, GL_SPOT_DIRECTION, direction);
            // Phi is the full cone in radians, OpenGL's cutoff half of it in degrees: a Phi of pi
            // / 2 gives 45. Apart from 180, only 0 to 90 is accepted, hence the clamp.
            const float halfAngle = light.Phi / 2 * 180 / std::numbers::pi_v<float>;
            gl_->glLightf(id, GL_SPOT_CUTOFF, std::clamp(halfAngle, 0.0f, 90.0f));
            gl_->glLightf(id, GL_SPOT_EXPONENT, 0);
        } else {
            gl_->glLightf(id, GL_SPOT_CUTOFF, 180);
        }
    }
    gl_->glPopMatrix();
    gl_->glEnable(id);
}

void GlDevice::SetMaterial(const D3DMaterial& material) {
    material_ = material;
    if (EnsureCurrent()) SendMaterial();
}

void GlDevice::SendMaterial() {
    static const std::array<float, 4> kBlack{0, 0, 0, 0};
    // The arrays made by Floats live until the end of the statement, long enough because OpenGL
    // copies the values during the call.
    gl_->glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, Floats(material_.Ambient).data());
    gl_->glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, Floats(material_.Diffuse).data());
    gl_->glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR,
                      rs_[D3DRS_SPECULARENABLE] ? Floats(material_.Specular).data() : kBlack.data());
    gl_->glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, Floats(material_.Emissive).data());
    gl_->glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(material_.Power, 0.0f, kMaxShininess));
}

void GlDevice::SetClipPlane(int32_t index, const Plane& plane) {
    if (index < 0 || index >= kClipPlanes) Fail(D3DERR_INVALIDCALL, "SetClipPlane");
    clipPlanes_[index] = plane;
    if (EnsureCurrent()) SendClipPlane(index);
}

void GlDevice::SendClipPlane(int32_t index) {
    const Plane& p = clipPlanes_[index];
    const GLdouble equation[4] = {p.a, p.b, p.c, p.d};
    gl_->glMatrixMode(GL_MODELVIEW);
    gl_->glPushMatrix();
    // glClipPlane carries the plane into eye space with the inverse of the current model-view
    // matrix, so the view matrix is loaded alone to have the plane read in world space. That is
    // why SetTransform sends the planes again when the view changes.
    gl_->glLoadMatrixf(&view_.m11);
    gl_->glClipPlane(GL_CLIP_PLANE0 + index, equation);
    gl_->glPopMatrix();
}

// Passing false turns all the planes off whatever the state says, and true goes back to the stored
// mask; a mask of 5 enables planes 0 and 2.
void GlDevice::SetClipPlanesEnabled(bool enabled) {
    for (int i = 0; i < kClipPlanes; ++i) {
        SetEnabled(gl_, GL_CLIP_PLANE0 + i, enabled && (rs_[D3DRS_CLIPPLANEENABLE] & (1 << i)));
    }
}

// ------------------------------------------------------------------ drawing

void GlDevice::SetTexture(int32_t stage, const std::shared_ptr<Texture>& texture) {
    if (stage < 0 || stage >= kTextureStages) Fail(D3DERR_INVALIDCALL, "SetTexture");
    auto gl = std::dynamic_pointer_cast<GlTexture>(texture);
    // A null texture is allowed and unbinds. One of another class fails the cast and one that is
    // no longer alive fails the second test, and both are refused. OpenGL hears of the change only
    // in ApplyStage0 at the next draw.
    if (texture && (!gl || !gl->Alive())) Fail(D3DERR_INVALIDCALL, "SetTexture");
    textures_[stage] = std::move(gl);
}

std::shared_ptr<Texture> GlDevice::GetTexture(int32_t stage) {
    if (stage < 0 || stage >= kTextureStages) Fail(D3DERR_INVALIDCALL, "GetTexture");
    return textures_[stage];
}

// Settles the texture, its sampler and the combiner for a draw. The binding comes first, because
// the sampler calls act on whatever texture is bound. The texture is checked at each draw, while
// the combiner is sent again only after stageDirty_ was set by a stage 0 state, the texture factor
// or ApplyAll.
void GlDevice::ApplyStage0() {
    GlTexture* texture = textures_[0] && textures_[0]->Alive() ? textures_[0].get() : nullptr;
    // No texture samples as opaque white.
    const unsigned name = texture ? texture->Name() : whiteTexture_;
    if (life_->textureBindingsChanged || name != boundTexture0_) {
        gl_->glActiveTexture(GL_TEXTURE0);
        gl_->glBindTexture(GL_TEXTURE_2D, name);
        boundTexture0_ = name;
        life_->textureBindingsChanged = false;
    }
    if (texture) ApplySampler(*texture);
    if (!stageDirty_) return;
    stageDirty_ = false;

    const auto& s = tss_[0];
    gl_->glActiveTexture(GL_TEXTURE0);
    if (s[D3DTSS_COLOROP] == D3DTOP_DISABLE) {
        gl_->glDisable(GL_TEXTURE_2D);
        return;
    }
    gl_->glEnable(GL_TEXTURE_2D);
    const Combiner rgb = CombinerFor(s[D3DTSS_COLOROP], s[D3DTSS_COLORARG1], s[D3DTSS_COLORARG2], false);
    // A disabled alpha operation beside an active colour one has to let the incoming alpha
    // through. The combiner has no such setting, so it is written as a selection of the current
    // value.
    const Combiner alpha =
        s[D3DTSS_ALPHAOP] == D3DTOP_DISABLE
            ? CombinerFor(D3DTOP_SELECTARG1, D3DTA_CURRENT, D3DTA_CURRENT, true)
            : CombinerFor(s[D3DTSS_ALPHAOP], s[D3DTSS_ALPHAARG1], s[D3DTSS_ALPHAARG2], true);
    gl_->glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    gl_->glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, rgb.mode);
    gl_->glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, alpha.mode);
    for (int i = 0; i < 3; ++i) {
        gl_->glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB + i, rgb.source[i]);
        gl_->glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB + i, rgb.operand[i]);
        gl_->glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA + i, alpha.source[i]);
        gl_->glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA + i, alpha.operand[i]);
    }
    gl_->glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, rgb.scale);
    gl_->glTexEnvf(GL_TEXTURE_ENV, GL_ALPHA_SCALE, alpha.scale);
    const auto factor = ArgbToFloats(rs_[D3DRS_TEXTUREFACTOR]);
    gl_->glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, factor.data());
}

void GlDevice::ApplySampler(GlTexture& texture) {
    const auto& s = tss_[0];
    // OpenGL stores filters and addressing in the texture object, Direct3D in the stage. Each
    // texture therefore carries the settings last sent to it, and only differences are sent. Code
    // that changes these parameters elsewhere has to update this record too.
    SamplerSettings& applied = texture.Sampler();
    const GLint mag = MagFilter(s[D3DTSS_MAGFILTER]);
    const GLint min = MinFilter(s[D3DTSS_MINFILTER], s[D3DTSS_MIPFILTER]);
    const GLint wrapS = AddressMode(s[D3DTSS_ADDRESSU]);
    const GLint wrapT = AddressMode(s[D3DTSS_ADDRESSV]);
    const auto border = ArgbToFloats(s[D3DTSS_BORDERCOLOR]);
    if (applied.magFilter != mag) gl_->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    if (applied.minFilter != min) gl_->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    if (applied.wrapS != wrapS) gl_->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapS);
    if (applied.wrapT != wrapT) gl_->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapT);
    if (applied.border != border) gl_->glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border.data());
    applied = {mag, min, wrapS, wrapT, border};
}

void GlDevice::DrawPrimitiveUP(int32_t primitiveType, int32_t primitiveCount, const void* data,
                               int32_t stride) {
    if (!data || primitiveCount < 0 || primitiveType < D3DPT_POINTLIST ||
        primitiveType > D3DPT_TRIANGLEFAN) {
        Fail(D3DERR_INVALIDCALL, "DrawPrimitiveUP");
    }
    const VertexLayout layout = LayoutOf(fvf_);
    // The stride may be larger than the format needs, the extra bytes being skipped, but a smaller
    // one would make records overlap.
    if (layout.positionCount == 0 || stride < layout.stride) Fail(D3DERR_INVALIDCALL, "DrawPrimitiveUP");
    const int64_t count = VertexCountOf(primitiveType, primitiveCount);
    if (count == 0 || !EnsureCurrent()) return;
    const auto* base = static_cast<const char*>(data);

    // Pre-transformed vertices bring their final colours, so lighting is off for them whatever the
    // state says.
    const bool lit = rs_[D3DRS_LIGHTING] != 0 && !layout.pretransformed;
    if (lit != glLighting_) {
        SetEnabled(gl_, GL_LIGHTING, lit);
        glLighting_ = lit;
    }
    // The vertex colour is the diffuse material when the format has one.
    const bool colourMaterial = layout.diffuse >= 0 && rs_[D3DRS_COLORVERTEX] != 0 &&
                                rs_[D3DRS_DIFFUSEMATERIALSOURCE] == D3DMCS_COLOR1;
    if (colourMaterial != colourMaterial_) {
        colourMaterial_ = colourMaterial;
        SetEnabled(gl_, GL_COLOR_MATERIAL, colourMaterial);
        // Tracking the colour overwrote the material's diffuse colour.
        if (!colourMaterial) SendMaterial();
    }

    // With no vertex array object and no buffer bound, the pointers below are read as addresses in
    // the caller's memory. OpenGL has taken the data by the time glDrawArrays returns, so the
    // caller may reuse it at once.
    gl_->glBindVertexArray(0);
    gl_->glBindBuffer(GL_ARRAY_BUFFER, 0);
    gl_->glEnableClientState(GL_VERTEX_ARRAY);
    gl_->glVertexPointer(3, GL_FLOAT, stride, base);
    if (layout.normal >= 0) {
        gl_->glEnableClientState(GL_NORMAL_ARRAY);
        gl_->glNormalPointer(GL_FLOAT, stride, base + layout.normal);
    } else {
        gl_->glDisableClientState(GL_NORMAL_ARRAY);
        gl_->glNormal3f(0, 0, 0);
    }
    if (layout.diffuse >= 0) {
        // ARGB in a little-endian word is the bytes B, G, R, A.
        gl_->glEnableClientState(GL_COLOR_ARRAY);
        gl_->glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, base + layout.diffuse);
    } else {
        gl_->glDisableClientState(GL_COLOR_ARRAY);
        // Set at every such draw, since drawing from a colour array can leave the current colour
        // undefined.
        gl_->glColor4f(1, 1, 1, 1);
    }
    gl_->glClientActiveTexture(GL_TEXTURE0);
    if (layout.texCoord >= 0) {
        gl_->glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        gl_->glTexCoordPointer(2, GL_FLOAT, stride, base + layout.texCoord);
    } else {
        gl_->glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        gl_->glMultiTexCoord2f(GL_TEXTURE0, 0, 0);
    }
    ApplyStage0();

    if (layout.pretransformed) {
        // Pixels of the target, centres on whole numbers, depth as given:
        // x' = 2 (x + c - X) / W - 1, y' = 1 - 2 (y + c - Y) / H,
        // z' = (z - MinZ) / (MaxZ - MinZ), with c half a pixel less a bias
        // that keeps pixel centres off the edges of whole-number rectangles:
        // a pixel on the top or left edge is drawn, one on the bottom or
        // right edge is not, whatever rule the rasterizer follows.
        const float c = 0.5f - kTopLeftBias;
        const float w = static_cast<float>(viewport_.Width);
        const float h = static_cast<float>(viewport_.Height);
        const float depth = viewport_.MaxZ - viewport_.MinZ;
        float pixels[16] = {};
        pixels[0] = 2 / w;
        pixels[5] = -2 / h;
        // Undoes the depth range, so the depth written is the vertex's own z. With MinZ 0.2 and
        // MaxZ 0.7, a z of 0.45 becomes 2 x 0.45 - 0.4 = 0.5, and the viewport maps 0.5 back to
        // 0.45. An empty range gives 0, which lands on MinZ.
        pixels[10] = depth != 0 ? 1 / depth : 0;
        // With c at 0.484375 and X at 0, a rectangle from 0 to 10 covers window positions 0.484375
        // to 10.484375. The centres at 0.5 to 9.5 lie inside and the one at 10.5 outside, so
        // pixels 0 to 9 are drawn.
        pixels[12] = 2 * (c - static_cast<float>(viewport_.X)) / w - 1;
        pixels[13] = 1 - 2 * (c - static_cast<float>(viewport_.Y)) / h;
        pixels[14] = depth != 0 ? -viewport_.MinZ / depth : 0;
        pixels[15] = 1;
        gl_->glMatrixMode(GL_PROJECTION);
        gl_->glPushMatrix();
        gl_->glLoadMatrixf(pixels);
        gl_->glMatrixMode(GL_MODELVIEW);
        gl_->glPushMatrix();
        gl_->glLoadIdentity();
        // The planes would be tested against pixel coordinates here, which have nothing to do with
        // the world space they were given in.
        SetClipPlanesEnabled(false);
    }
    gl_->glDrawArrays(PrimitiveMode(primitiveType), 0, static_cast<GLsizei>(count));
    if (target_) target_->MarkDrawn();
    if (layout.pretransformed) {
        gl_->glMatrixMode(GL_PROJECTION);
        gl_->glPopMatrix();
        gl_->glMatrixMode(GL_MODELVIEW);
        gl_->glPopMatrix();
        SetClipPlanesEnabled(true);
    }
}

// --------------------------------------------------------- surfaces, targets

std::shared_ptr<Texture> GlDevice::CreateTexture(int32_t width, int32_t height, int32_t levels,
                                                 int32_t usage, int32_t format, int32_t pool) {
    if (!EnsureCurrent()) Fail(D3DERR_DEVICELOST, "CreateTexture");
    return std::make_shared<GlTexture>(life_, width, height, levels, usage, format, pool);
}

std::shared_ptr<Surface> GlDevice::CreateDepthStencilSurface(int32_t width, int32_t height,
                                                             int32_t format,
                                                             int32_t /*multiSample*/) {
    if (format != D3DFMT_D16 && format != D3DFMT_D24S8 && format != D3DFMT_D24X8)
        Fail(D3DERR_INVALIDCALL, "CreateDepthStencilSurface");
    if (width <= 0 || height <= 0) Fail(D3DERR_INVALIDCALL, "CreateDepthStencilSurface");
    if (!EnsureCurrent()) Fail(D3DERR_DEVICELOST, "CreateDepthStencilSurface");
    // Clears an error left by earlier calls, so that the check at the end speaks for this
    // allocation. The surface object takes the renderbuffer before that check, so a throw there
    // drops the surface and its storage with it.
    gl_->glGetError();
    unsigned renderbuffer = 0;
    gl_->glGenRenderbuffers(1, &renderbuffer);
    gl_->glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    gl_->glRenderbufferStorage(GL_RENDERBUFFER,
                               format == D3DFMT_D16     ? GL_DEPTH_COMPONENT16
                               : format == D3DFMT_D24X8 ? GL_DEPTH_COMPONENT24
                                                        : GL_DEPTH24_STENCIL8,
                               width, height);
    gl_->glBindRenderbuffer(GL_RENDERBUFFER, 0);
    auto surface = std::make_shared<GlSurface>(
        life_, renderbuffer, SurfaceDesc{format, D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT, width, height});
    if (gl_->glGetError() == GL_OUT_OF_MEMORY) Fail(D3DERR_OUTOFVIDEOMEMORY, "CreateDepthStencilSurface");
    return surface;
}

std::shared_ptr<SwapChain> GlDevice::CreateAdditionalSwapChain(const PresentParameters& parameters) {
    if (!EnsureCurrent()) Fail(D3DERR_DEVICELOST, "CreateAdditionalSwapChain");
    return std::make_shared<GlSwapChain>(life_, parameters);
}

void GlDevice::SetRenderTarget(const std::shared_ptr<Surface>& target,
                               const std::shared_ptr<Surface>& depth) {
    // Everything is checked on local values first, so a refused call leaves the current target,
    // depth surface and viewport as they were. A target of another class fails the cast and is
    // refused.
    auto colour = target ? std::dynamic_pointer_cast<GlSurface>(target) : target_;
    if (!colour || colour->IsDepth() || !colour->Alive() ||
        !(colour->GetDesc().Usage & D3DUSAGE_RENDERTARGET)) {
        Fail(D3DERR_INVALIDCALL, "SetRenderTarget");
    }
    auto depthSurface = std::dynamic_pointer_cast<GlSurface>(depth);
    if (depth && (!depthSurface || !depthSurface->IsDepth() || !depthSurface->Alive())) {
        Fail(D3DERR_INVALIDCALL, "SetRenderTarget");
    }
    const SurfaceDesc c = colour->GetDesc();
    // A depth surface may be larger than the target but not smaller: 1024 x 1024 serves an 800 x
    // 600 target, 640 x 480 does not.
    if (depthSurface && (depthSurface->GetDesc().Width < c.Width || depthSurface->GetDesc().Height < c.Height)) {
        Fail(D3DERR_INVALIDCALL, "SetRenderTarget");
    }
    target_ = std::move(colour);
    depth_ = std::move(depthSurface);
    targetWidth_ = c.Width;
    targetHeight_ = c.Height;
    viewport_ = {0, 0, c.Width, c.Height, 0, 1};
    if (EnsureCurrent()) {
        BindTarget();
        ApplyViewport();
    }
}

std::shared_ptr<Surface> GlDevice::GetBackBuffer(int32_t index) {
    if (index != 0) Fail(D3DERR_INVALIDCALL, "GetBackBuffer");
    return backBuffer_;
}

QImage GlDevice::GetSurfaceImage(const std::shared_ptr<Surface>& surface) {
    auto s = std::dynamic_pointer_cast<GlSurface>(surface);
    if (!s || s->IsDepth() || !s->Alive()) Fail(D3DERR_INVALIDCALL, "GetSurfaceImage");
    if (!EnsureCurrent()) Fail(D3DERR_DEVICELOST, "GetSurfaceImage");
    const SurfaceDesc d = s->GetDesc();
    QImage image(d.Width, d.Height, QImage::Format_ARGB32);
    unsigned readFbo = 0;
    // Reading goes through a framebuffer of its own, so the drawing framebuffer keeps its
    // attachments. Only the read binding moves, and it is put back to fbo_ before the temporary
    // one is deleted.
    gl_->glGenFramebuffers(1, &readFbo);
    gl_->glBindFramebuffer(GL_READ_FRAMEBUFFER, readFbo);
    gl_->glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                s->TextureName(), s->Level());
    gl_->glReadBuffer(GL_COLOR_ATTACHMENT0);
    gl_->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // Row 0 of every framebuffer is the top of the picture, as in QImage.
    gl_->glReadPixels(0, 0, d.Width, d.Height, GL_BGRA, GL_UNSIGNED_BYTE, image.bits());
    gl_->glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    gl_->glDeleteFramebuffers(1, &readFbo);
    return image;
}

}  // namespace platform::gl
