/*
 * Holds plain constants and no code. The enums are unscoped with int32_t beneath, so their names
 * turn into the int32_t parameters of the device and of the translation to OpenGL without a cast.
 * Values reach that translation as bare numbers, and a switch there picks the OpenGL counterpart;
 * changing a number here changes what callers who pass plain integers get.
 */
#pragma once
// The numbers the drawing code passes to the graphics device: render states,
// texture-stage states and their values, transform slots, primitive types,
// light types, clear flags, formats, pools and the device's error numbers.
// They keep the values of the device interface the program was written
// against, so the callers' numbers pass through unchanged.
#include <cstdint>

// ------------------------------------------------------------ render states

enum D3DRenderStateType : int32_t {
    // The gaps in the numbering belong to the interface, so states must not be renumbered to close
    // them.
    D3DRS_ZENABLE = 7,
    D3DRS_FILLMODE = 8,
    D3DRS_SHADEMODE = 9,
    D3DRS_ZWRITEENABLE = 14,
    D3DRS_ALPHATESTENABLE = 15,
    D3DRS_SRCBLEND = 19,
    D3DRS_DESTBLEND = 20,
    D3DRS_CULLMODE = 22,
    D3DRS_ZFUNC = 23,
    D3DRS_ALPHAREF = 24,
    D3DRS_ALPHAFUNC = 25,
    D3DRS_DITHERENABLE = 26,
    D3DRS_ALPHABLENDENABLE = 27,
    D3DRS_FOGENABLE = 28,
    D3DRS_SPECULARENABLE = 29,
    D3DRS_EDGEANTIALIAS = 40,
    // The constant colour that a stage argument of D3DTA_TFACTOR refers to; SourceOf reads that
    // argument as GL_CONSTANT.
    D3DRS_TEXTUREFACTOR = 60,
    D3DRS_CLIPPING = 136,
    D3DRS_LIGHTING = 137,
    D3DRS_AMBIENT = 139,
    D3DRS_COLORVERTEX = 141,
    D3DRS_LOCALVIEWER = 142,
    D3DRS_NORMALIZENORMALS = 143,
    D3DRS_DIFFUSEMATERIALSOURCE = 145,
    D3DRS_VERTEXBLEND = 151,
    D3DRS_CLIPPLANEENABLE = 152,
    D3DRS_POINTSIZE = 154,
    D3DRS_COLORWRITEENABLE = 168,
    D3DRS_BLENDOP = 171,
};
// The highest state above is 171, so an array of this size can be indexed by the state number
// itself.
constexpr int kRenderStateSlots = 256;  // render state numbers are below this

// Values of the render states.
enum D3DZBufferType : int32_t { D3DZB_FALSE = 0, D3DZB_TRUE = 1, D3DZB_USEW = 2 };
enum D3DFillMode : int32_t { D3DFILL_POINT = 1, D3DFILL_WIREFRAME = 2, D3DFILL_SOLID = 3 };
enum D3DShadeMode : int32_t { D3DSHADE_FLAT = 1, D3DSHADE_GOURAUD = 2, D3DSHADE_PHONG = 3 };
// Which winding is culled, as it appears in the finished picture.
enum D3DCull : int32_t { D3DCULL_NONE = 1, D3DCULL_CW = 2, D3DCULL_CCW = 3 };
// No factor is numbered 0; BlendFactor turns 0, like other numbers it has no case for, into
// GL_ONE.
enum D3DBlend : int32_t {
    D3DBLEND_ZERO = 1,
    D3DBLEND_ONE = 2,
    D3DBLEND_SRCCOLOR = 3,
    D3DBLEND_INVSRCCOLOR = 4,
    D3DBLEND_SRCALPHA = 5,
    D3DBLEND_INVSRCALPHA = 6,
    D3DBLEND_DESTALPHA = 7,
    D3DBLEND_INVDESTALPHA = 8,
    D3DBLEND_DESTCOLOR = 9,
    D3DBLEND_INVDESTCOLOR = 10,
    D3DBLEND_SRCALPHASAT = 11,
    D3DBLEND_BOTHSRCALPHA = 12,
    D3DBLEND_BOTHINVSRCALPHA = 13,
};
enum D3DBlendOp : int32_t {
    D3DBLENDOP_ADD = 1,
    D3DBLENDOP_SUBTRACT = 2,
    D3DBLENDOP_REVSUBTRACT = 3,
    D3DBLENDOP_MIN = 4,
    D3DBLENDOP_MAX = 5,
};
// Less 1, each value is a set of bits: 1 passes less, 2 equal, 4 greater. D3DCMP_LESSEQUAL is 4,
// and 4 - 1 = 3 = 1 + 2; D3DCMP_ALWAYS gives 7, all three.
enum D3DCmpFunc : int32_t {
    D3DCMP_NEVER = 1,
    D3DCMP_LESS = 2,
    D3DCMP_EQUAL = 3,
    D3DCMP_LESSEQUAL = 4,
    D3DCMP_GREATER = 5,
    D3DCMP_NOTEQUAL = 6,
    D3DCMP_GREATEREQUAL = 7,
    D3DCMP_ALWAYS = 8,
};
// Bits of D3DRS_COLORWRITEENABLE.
constexpr int32_t D3DCOLORWRITEENABLE_RED = 1;
constexpr int32_t D3DCOLORWRITEENABLE_GREEN = 2;
constexpr int32_t D3DCOLORWRITEENABLE_BLUE = 4;
// The bits add up: 7 writes the colour and leaves the alpha as it was, 15 writes all four
// channels.
constexpr int32_t D3DCOLORWRITEENABLE_ALPHA = 8;
// Where lit vertices take their diffuse colour from.
enum D3DMaterialColorSource : int32_t { D3DMCS_MATERIAL = 0, D3DMCS_COLOR1 = 1, D3DMCS_COLOR2 = 2 };

// ----------------------------------------------------- texture-stage states

enum D3DTextureStageStateType : int32_t {
    D3DTSS_COLOROP = 1,
    D3DTSS_COLORARG1 = 2,
    D3DTSS_COLORARG2 = 3,
    D3DTSS_ALPHAOP = 4,
    D3DTSS_ALPHAARG1 = 5,
    D3DTSS_ALPHAARG2 = 6,
    D3DTSS_TEXCOORDINDEX = 11,
    D3DTSS_ADDRESSU = 13,
    D3DTSS_ADDRESSV = 14,
    D3DTSS_BORDERCOLOR = 15,
    D3DTSS_MAGFILTER = 16,
    // Minification and mip filter are two states here but a single value in OpenGL, so MinFilter
    // has to be given both, even when just one of them changed.
    D3DTSS_MINFILTER = 17,
    D3DTSS_MIPFILTER = 18,
    D3DTSS_MIPMAPLODBIAS = 19,
    D3DTSS_MAXMIPLEVEL = 20,
    D3DTSS_MAXANISOTROPY = 21,
    D3DTSS_TEXTURETRANSFORMFLAGS = 24,
    D3DTSS_ADDRESSW = 25,
    // The third argument, for operations with three inputs; CombinerFor takes only the first and
    // second.
    D3DTSS_COLORARG0 = 26,
    D3DTSS_ALPHAARG0 = 27,
    D3DTSS_RESULTARG = 28,
};
// The highest state above is 28, so 32 slots for each stage leave room for direct indexing.
constexpr int kTextureStageStateSlots = 32;  // stage state numbers are below this
constexpr int kTextureStages = 8;

enum D3DTextureOp : int32_t {
    // Has no combiner: CombinerFor would let it fall to the default GL_MODULATE, so a disabled
    // stage must be dealt with before that call.
    D3DTOP_DISABLE = 1,
    D3DTOP_SELECTARG1 = 2,
    D3DTOP_SELECTARG2 = 3,
    D3DTOP_MODULATE = 4,
    D3DTOP_MODULATE2X = 5,
    D3DTOP_MODULATE4X = 6,
    D3DTOP_ADD = 7,
    D3DTOP_ADDSIGNED = 8,
    D3DTOP_ADDSIGNED2X = 9,
    D3DTOP_SUBTRACT = 10,
    D3DTOP_ADDSMOOTH = 11,
    D3DTOP_BLENDDIFFUSEALPHA = 12,
    D3DTOP_BLENDTEXTUREALPHA = 13,
    D3DTOP_BLENDFACTORALPHA = 14,
    D3DTOP_BLENDTEXTUREALPHAPM = 15,
    D3DTOP_BLENDCURRENTALPHA = 16,
};
// Texture arguments and their modifier bits.
constexpr int32_t D3DTA_SELECTMASK = 0x0F;
// Together with D3DTA_SPECULAR this has no case in SourceOf, whose default reads the primary
// colour.
constexpr int32_t D3DTA_DIFFUSE = 0;
constexpr int32_t D3DTA_CURRENT = 1;
constexpr int32_t D3DTA_TEXTURE = 2;
constexpr int32_t D3DTA_TFACTOR = 3;
constexpr int32_t D3DTA_SPECULAR = 4;
constexpr int32_t D3DTA_TEMP = 5;
// The two modifiers lie above the select mask and can be combined: 0x32 is the texture with both,
// as 0x32 & 0x0F is 2, and OperandOf turns it into one minus the texture's alpha.
constexpr int32_t D3DTA_COMPLEMENT = 0x10;
constexpr int32_t D3DTA_ALPHAREPLICATE = 0x20;

enum D3DTextureFilterType : int32_t {
    // As a mip filter this keeps sampling to the base level; as a minifying or magnifying filter
    // it comes out as nearest.
    D3DTEXF_NONE = 0,
    D3DTEXF_POINT = 1,
    D3DTEXF_LINEAR = 2,
    D3DTEXF_ANISOTROPIC = 3,
};
enum D3DTextureAddress : int32_t {
    D3DTADDRESS_WRAP = 1,
    D3DTADDRESS_MIRROR = 2,
    D3DTADDRESS_CLAMP = 3,
    D3DTADDRESS_BORDER = 4,
    D3DTADDRESS_MIRRORONCE = 5,
};

// ------------------------------------------------------- transforms, drawing

enum D3DTransformStateType : int32_t {
    D3DTS_VIEW = 2,
    D3DTS_PROJECTION = 3,
    // The slot of stage n is 16 + n, so eight stages take 16 to 23, well clear of the world
    // matrices.
    D3DTS_TEXTURE0 = 16,
    D3DTS_WORLD = 256,
    // World matrix n is 256 + n; the further ones serve vertex blending.
    D3DTS_WORLD1 = 257,
};

enum D3DPrimitiveType : int32_t {
    D3DPT_POINTLIST = 1,
    D3DPT_LINELIST = 2,
    D3DPT_LINESTRIP = 3,
    D3DPT_TRIANGLELIST = 4,
    D3DPT_TRIANGLESTRIP = 5,
    D3DPT_TRIANGLEFAN = 6,
};

enum D3DLightType : int32_t {
    D3DLIGHT_POINT = 1,
    D3DLIGHT_SPOT = 2,
    D3DLIGHT_DIRECTIONAL = 3,
};

// Flags of Clear.
constexpr int32_t D3DCLEAR_TARGET = 1;
// The flags combine: 1 + 2 = 3 clears colour and depth in one call.
constexpr int32_t D3DCLEAR_ZBUFFER = 2;
constexpr int32_t D3DCLEAR_STENCIL = 4;

// --------------------------------------------------- formats, pools, devices

enum D3DFormat : int32_t {
    // GlSwapChain reads 0 as a request for D3DFMT_X8R8G8B8; for a texture it is refused.
    D3DFMT_UNKNOWN = 0,
    D3DFMT_R8G8B8 = 20,
    D3DFMT_A8R8G8B8 = 21,
    D3DFMT_X8R8G8B8 = 22,
    D3DFMT_R5G6B5 = 23,
    D3DFMT_X1R5G5B5 = 24,
    D3DFMT_A1R5G5B5 = 25,
    D3DFMT_A4R4G4B4 = 26,
    // The depth formats have no entry in FormatOf, so a GlTexture cannot be made with them; depth
    // surfaces are renderbuffers.
    D3DFMT_D24S8 = 75,
    D3DFMT_D24X8 = 77,
    D3DFMT_D16 = 80,
    // The first character is the lowest byte: 0x44 is D, 0x58 X, 0x54 T and 0x33 the digit 3.
    D3DFMT_DXT3 = 0x33545844,  // the four characters "DXT3"
};
enum D3DPool : int32_t { D3DPOOL_DEFAULT = 0, D3DPOOL_MANAGED = 1, D3DPOOL_SYSTEMMEM = 2 };
constexpr int32_t D3DUSAGE_RENDERTARGET = 1;
constexpr int32_t D3DUSAGE_DEPTHSTENCIL = 2;
enum D3DMultisampleType : int32_t { D3DMULTISAMPLE_NONE = 0 };
enum D3DDevType : int32_t { D3DDEVTYPE_HAL = 1, D3DDEVTYPE_REF = 2 };
enum D3DSwapEffect : int32_t { D3DSWAPEFFECT_DISCARD = 1, D3DSWAPEFFECT_FLIP = 2, D3DSWAPEFFECT_COPY = 3,
                               D3DSWAPEFFECT_COPY_VSYNC = 4 };
// The literal does not fit a signed 32-bit number, so it is written unsigned and cast; the result
// is negative.
constexpr int32_t D3DPRESENT_INTERVAL_IMMEDIATE = static_cast<int32_t>(0x80000000u);

// Behaviour flags of CreateDevice.
constexpr int32_t D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x20;
constexpr int32_t D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x40;

// Bits of the capability words.
constexpr int32_t D3DPRASTERCAPS_ANTIALIASEDGES = 0x1000;
constexpr int32_t D3DVTXPCAPS_TEXGEN = 0x01;
constexpr int32_t D3DVTXPCAPS_MATERIALSOURCE7 = 0x02;
constexpr int32_t D3DVTXPCAPS_DIRECTIONALLIGHTS = 0x08;
constexpr int32_t D3DVTXPCAPS_POSITIONALLIGHTS = 0x10;
constexpr int32_t D3DVTXPCAPS_LOCALVIEWER = 0x20;

// The device's error numbers (the failing call's result code).
constexpr int32_t D3DERR_OUTOFVIDEOMEMORY = static_cast<int32_t>(0x8876017Cu);
// Thrown when the context or its window has gone, as opposed to D3DERR_INVALIDCALL for arguments
// that cannot work. With the top bit set, the error numbers are negative as int32_t, so they must
// be compared with these constants and not with unsigned literals.
constexpr int32_t D3DERR_DEVICELOST = static_cast<int32_t>(0x88760868u);
constexpr int32_t D3DERR_NOTAVAILABLE = static_cast<int32_t>(0x8876086Au);
constexpr int32_t D3DERR_INVALIDCALL = static_cast<int32_t>(0x8876086Cu);
