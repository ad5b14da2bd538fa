#pragma once
// The device's state values turned into OpenGL's. Used only inside the
// OpenGL device.
#include <QOpenGLFunctions_3_2_Compatibility>
#include <array>
#include <cstdint>

namespace platform::gl {

GLenum BlendFactor(int32_t blend);      // D3DBlend
GLenum BlendEquation(int32_t blendOp);  // D3DBlendOp
GLenum CompareFunction(int32_t cmp);    // D3DCmpFunc
GLenum PrimitiveMode(int32_t primitiveType);
GLenum PolygonMode(int32_t fillMode);
GLint MagFilter(int32_t filter);
GLint MinFilter(int32_t minFilter, int32_t mipFilter);
GLint AddressMode(int32_t address);
// An ARGB colour as r, g, b, a in 0..1.
std::array<float, 4> ArgbToFloats(int32_t argb);

// One texture-stage operation as a texture-environment combiner: the
// result is mode applied to source[0..2] (each with its operand), times scale.
struct Combiner {
    GLint mode = GL_MODULATE;
    std::array<GLint, 3> source{GL_TEXTURE, GL_PREVIOUS, GL_PRIMARY_COLOR};
    std::array<GLint, 3> operand{GL_SRC_COLOR, GL_SRC_COLOR, GL_SRC_ALPHA};
    float scale = 1;
};
// op is a D3DTextureOp other than D3DTOP_DISABLE, arg1 and arg2 D3DTA_
// values; alpha picks the alpha operands.
Combiner CombinerFor(int32_t op, int32_t arg1, int32_t arg2, bool alpha);

}  // namespace platform::gl
