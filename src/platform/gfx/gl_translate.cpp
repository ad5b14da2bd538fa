/*
 * Maps the device's numbers for blending, comparing, primitives, filters, addressing and texture
 * stages to OpenGL's by plain switches that keep no state and make no OpenGL calls. Unknown
 * numbers never fail: each switch has a default that stands for a usable value. The texture-stage
 * part splits an argument into a source and an operand, and CombinerFor puts two such pairs
 * together with a mode and a scale.
 */
#include "platform/gfx/gl_translate.h"

#include "platform/gfx/render_states.h"

namespace platform::gl {

GLenum BlendFactor(int32_t blend) {
    switch (blend) {
        case D3DBLEND_ZERO: return GL_ZERO;
        case D3DBLEND_ONE: return GL_ONE;
        case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
        case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
        case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
        case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
        case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
        case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
        case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
        case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
        case D3DBLEND_SRCALPHASAT: return GL_SRC_ALPHA_SATURATE;
        default: return GL_ONE;
    }
}

GLenum BlendEquation(int32_t blendOp) {
    switch (blendOp) {
        case D3DBLENDOP_SUBTRACT: return GL_FUNC_SUBTRACT;
        case D3DBLENDOP_REVSUBTRACT: return GL_FUNC_REVERSE_SUBTRACT;
        case D3DBLENDOP_MIN: return GL_MIN;
        case D3DBLENDOP_MAX: return GL_MAX;
        default: return GL_FUNC_ADD;
    }
}

GLenum CompareFunction(int32_t cmp) {
    switch (cmp) {
        case D3DCMP_NEVER: return GL_NEVER;
        case D3DCMP_LESS: return GL_LESS;
        case D3DCMP_EQUAL: return GL_EQUAL;
        case D3DCMP_LESSEQUAL: return GL_LEQUAL;
        case D3DCMP_GREATER: return GL_GREATER;
        case D3DCMP_NOTEQUAL: return GL_NOTEQUAL;
        case D3DCMP_GREATEREQUAL: return GL_GEQUAL;
        // D3DCMP_ALWAYS has no case of its own and ends here with the unknown numbers.
        default: return GL_ALWAYS;
    }
}

GLenum PrimitiveMode(int32_t primitiveType) {
    switch (primitiveType) {
        case D3DPT_POINTLIST: return GL_POINTS;
        case D3DPT_LINELIST: return GL_LINES;
        case D3DPT_LINESTRIP: return GL_LINE_STRIP;
        case D3DPT_TRIANGLELIST: return GL_TRIANGLES;
        case D3DPT_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
        // D3DPT_TRIANGLEFAN comes through here.
        default: return GL_TRIANGLE_FAN;
    }
}

GLenum PolygonMode(int32_t fillMode) {
    switch (fillMode) {
        case D3DFILL_POINT: return GL_POINT;
        case D3DFILL_WIREFRAME: return GL_LINE;
        default: return GL_FILL;
    }
}

GLint MagFilter(int32_t filter) {
    return filter == D3DTEXF_LINEAR || filter == D3DTEXF_ANISOTROPIC ? GL_LINEAR : GL_NEAREST;
}

// OpenGL has one value for what the device sets as two: the first half of the name is the filter
// within a level, the second the choice between levels. Linear with a point mip filter gives
// GL_LINEAR_MIPMAP_NEAREST; with no mip filter the result samples the base level alone.
GLint MinFilter(int32_t minFilter, int32_t mipFilter) {
    const bool linear = minFilter == D3DTEXF_LINEAR || minFilter == D3DTEXF_ANISOTROPIC;
    switch (mipFilter) {
        case D3DTEXF_POINT: return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
        case D3DTEXF_LINEAR:
        case D3DTEXF_ANISOTROPIC: return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
        default: return linear ? GL_LINEAR : GL_NEAREST;
    }
}

GLint AddressMode(int32_t address) {
    switch (address) {
        case D3DTADDRESS_MIRROR:
        case D3DTADDRESS_MIRRORONCE: return GL_MIRRORED_REPEAT;
        case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
        case D3DTADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
        default: return GL_REPEAT;
    }
}

std::array<float, 4> ArgbToFloats(int32_t argb) {
    // Unsigned, so that shifting the alpha down does not drag the sign along: 0x80FF0000 gives red
    // 1, green and blue 0 and alpha 128 / 255, about 0.5, where a signed shift would make the
    // alpha negative.
    const auto c = static_cast<uint32_t>(argb);
    return {static_cast<float>((c >> 16) & 0xFF) / 255.0f, static_cast<float>((c >> 8) & 0xFF) / 255.0f,
            static_cast<float>(c & 0xFF) / 255.0f, static_cast<float>(c >> 24) / 255.0f};
}

namespace {

GLint SourceOf(int32_t arg) {
    // The mask takes off the modifier bits, which OperandOf reads: D3DTA_TEXTURE with
    // D3DTA_COMPLEMENT is 0x12, which gives GL_TEXTURE here and GL_ONE_MINUS_SRC_COLOR there.
    switch (arg & D3DTA_SELECTMASK) {
        case D3DTA_TEXTURE: return GL_TEXTURE;
        case D3DTA_TFACTOR: return GL_CONSTANT;
        case D3DTA_CURRENT:
        case D3DTA_TEMP: return GL_PREVIOUS;
        default: return GL_PRIMARY_COLOR;  // diffuse; specular is added after the stages
    }
}

GLint OperandOf(int32_t arg, bool alpha) {
    const bool complement = (arg & D3DTA_COMPLEMENT) != 0;
    // An alpha combiner accepts alpha operands only, so there the colour operands must not be
    // returned, whatever the argument's bits say.
    if (alpha || (arg & D3DTA_ALPHAREPLICATE)) return complement ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
    return complement ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR;
}

}  // namespace

Combiner CombinerFor(int32_t op, int32_t arg1, int32_t arg2, bool alpha) {
    Combiner c;
    c.source = {SourceOf(arg1), SourceOf(arg2), GL_PRIMARY_COLOR};
    // The third operand is the alpha in every case; only the GL_INTERPOLATE modes read it, so they
    // need to change nothing but source[2].
    c.operand = {OperandOf(arg1, alpha), OperandOf(arg2, alpha), GL_SRC_ALPHA};
    switch (op) {
        case D3DTOP_SELECTARG1: c.mode = GL_REPLACE; break;
        case D3DTOP_SELECTARG2:
            c.mode = GL_REPLACE;
            // GL_REPLACE reads slot 0 alone, so the second argument moves there together with its
            // operand.
            c.source[0] = c.source[1];
            c.operand[0] = c.operand[1];
            break;
        // The scale is applied to the result before it is clamped to 0..1: 0.5 x 0.5 with scale 2
        // gives 0.5.
        case D3DTOP_MODULATE2X: c.mode = GL_MODULATE; c.scale = 2; break;
        case D3DTOP_MODULATE4X: c.mode = GL_MODULATE; c.scale = 4; break;
        case D3DTOP_ADD:
        case D3DTOP_ADDSMOOTH: c.mode = GL_ADD; break;
        case D3DTOP_ADDSIGNED: c.mode = GL_ADD_SIGNED; break;
        case D3DTOP_ADDSIGNED2X: c.mode = GL_ADD_SIGNED; c.scale = 2; break;
        // The order counts: this is arg1 minus arg2.
        case D3DTOP_SUBTRACT: c.mode = GL_SUBTRACT; break;
        // arg1 x alpha + arg2 x (1 - alpha), the alpha taken from:
        case D3DTOP_BLENDDIFFUSEALPHA: c.mode = GL_INTERPOLATE; c.source[2] = GL_PRIMARY_COLOR; break;
        case D3DTOP_BLENDTEXTUREALPHA:
        case D3DTOP_BLENDTEXTUREALPHAPM: c.mode = GL_INTERPOLATE; c.source[2] = GL_TEXTURE; break;
        case D3DTOP_BLENDFACTORALPHA: c.mode = GL_INTERPOLATE; c.source[2] = GL_CONSTANT; break;
        case D3DTOP_BLENDCURRENTALPHA: c.mode = GL_INTERPOLATE; c.source[2] = GL_PREVIOUS; break;
        // D3DTOP_MODULATE arrives here, as does any operation without a case.
        default: c.mode = GL_MODULATE; break;
    }
    return c;
}

}  // namespace platform::gl
