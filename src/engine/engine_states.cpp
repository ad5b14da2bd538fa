// The cached state setters and the transforms. Each setter has its own rule
// for when it reaches the device; see the header.
#include "engine/cls_camera.h"
#include "engine/cls_d3d_engine.h"
#include "platform/gfx/render_states.h"

namespace {

int32_t Flag(bool v) { return v ? 1 : 0; }

}  // namespace

// An unknown cache field equals neither true nor false, so the first call after Forget is sent
// even without force. The cache is written after the device call, so it records only a value that
// was handed over.
void ClsD3dEngine::Lighting(bool v, bool force) {
    if (!force && cache_.Lighting == v) return;
    Device().SetRenderState(D3DRS_LIGHTING, Flag(v));
    cache_.Lighting = v;
}

void ClsD3dEngine::SpecularEnable(bool Value, bool force) {
    if (!force && cache_.Specular == Value) return;
    Device().SetRenderState(D3DRS_SPECULARENABLE, Flag(Value));
    cache_.Specular = Value;
}

// The engine starts with 0 in the cache, which is no Direct3D cull mode (those are 1 to 3), so the
// first real mode differs from it and is sent.
void ClsD3dEngine::CullMode(int32_t value, bool force) {
    if (!force && cache_.CullMode == value) return;
    Device().SetRenderState(D3DRS_CULLMODE, value);
    cache_.CullMode = value;
}

// In Direct3D 8 a vertex format code goes to SetVertexShader in place of a shader handle, which
// selects fixed-function vertex processing.
void ClsD3dEngine::SetFVF(int32_t value, bool force) {
    if (!force && cache_.FVF == value) return;
    Device().SetVertexShader(value);
    cache_.FVF = value;
}

void ClsD3dEngine::SetAlphaArg(int32_t value, bool force) {
    // Compared before the cache is overwritten; afterwards the two would match and only force
    // would send.
    const bool send = force || cache_.AlphaArg != value;
    cache_.AlphaArg = value;
    if (send) Device().SetTextureStageState(0, D3DTSS_ALPHAARG1, value);
}

void ClsD3dEngine::SetBlending(int32_t Value) {
    if (cache_.Blending == Value) return;
    Device().SetRenderState(D3DRS_VERTEXBLEND, Value);
    cache_.Blending = Value;
}

void ClsD3dEngine::zbuffer(bool v) {
    if (cache_.ZBuffer == v) return;
    Device().SetRenderState(D3DRS_ZENABLE, v ? D3DZB_TRUE : D3DZB_FALSE);
    cache_.ZBuffer = v;
}

// Sent on each call: the cache field is recorded here but not compared.
void ClsD3dEngine::AlphaBlend(bool v) {
    Device().SetRenderState(D3DRS_ALPHABLENDENABLE, Flag(v));
    cache_.AlphaBlend = v;
}

void ClsD3dEngine::NormaliseNormals(bool Value) {
    Device().SetRenderState(D3DRS_NORMALIZENORMALS, Flag(Value));
    cache_.NormaliseNormals = Value;
}

void ClsD3dEngine::zwrite(bool v) { Device().SetRenderState(D3DRS_ZWRITEENABLE, Flag(v)); }

void ClsD3dEngine::SetFilter(int32_t Value, bool /*force*/) {
    Device().SetTextureStageState(0, D3DTSS_MAGFILTER, Value);
    Device().SetTextureStageState(0, D3DTSS_MINFILTER, Value);
    Device().SetTextureStageState(0, D3DTSS_MIPFILTER, Value);
}

// Goes past the cache, so alpha argument 1 belongs in SetAlphaArg, which records it for its own
// comparison.
void ClsD3dEngine::SetStageState(int32_t type, int32_t value) {
    Device().SetTextureStageState(0, type, value);
}

void ClsD3dEngine::EdgeAntialias(bool v) { Device().SetRenderState(D3DRS_EDGEANTIALIAS, Flag(v)); }

void ClsD3dEngine::Wireframe(bool v) {
    Device().SetRenderState(D3DRS_FILLMODE, v ? D3DFILL_WIREFRAME : D3DFILL_SOLID);
}

// Bit i of mask switches on clip plane i: 5 (binary 101) enables planes 0 and 2.
void ClsD3dEngine::ClipPlaneEnable(int32_t mask) { Device().SetRenderState(D3DRS_CLIPPLANEENABLE, mask); }

void ClsD3dEngine::SetClipPlane(int32_t index, const Plane& plane) { Device().SetClipPlane(index, plane); }

void ClsD3dEngine::SetWorld(int16_t n, const Matrix& matrix) {
    // Without a device the matrix is dropped quietly.
    if (!d3ddevice) return;
    d3ddevice->SetTransform(D3DTS_WORLD + n, matrix);
}

void ClsD3dEngine::ApplyCamera(ClsCamera& camera, bool mirrored) {
    Device().SetTransform(D3DTS_VIEW, camera.ViewMatrix(mirrored));
    Device().SetTransform(D3DTS_PROJECTION, camera.ProjectionMatrix(mirrored));
}
