#pragma once
// Flexible vertex formats: a format code is a set of flag bits naming the
// fields of a vertex record, which always come in one order (position,
// normal, diffuse colour, specular colour, texture coordinates) with no gaps.
#include <cstdint>

constexpr int32_t D3DFVF_XYZ = 0x002;     // x, y, z
constexpr int32_t D3DFVF_XYZRHW = 0x004;  // x, y, z, rhw: already in pixels of the target
constexpr int32_t D3DFVF_NORMAL = 0x010;  // nx, ny, nz
constexpr int32_t D3DFVF_DIFFUSE = 0x040;   // 32-bit ARGB colour
constexpr int32_t D3DFVF_SPECULAR = 0x080;  // 32-bit ARGB colour
constexpr int32_t D3DFVF_TEX1 = 0x100;      // u, v
constexpr int32_t D3DFVF_POSITION_MASK = 0x00E;
constexpr int32_t D3DFVF_TEXCOUNT_MASK = 0xF00;

// Where each field of a format's record lies; -1 for a field it lacks.
struct VertexLayout {
    int stride = 0;
    int positionCount = 0;  // 3, or 4 for pre-transformed records
    int normal = -1;
    int diffuse = -1;
    int specular = -1;
    int texCoord = -1;
    bool pretransformed = false;
};

constexpr VertexLayout LayoutOf(int32_t fvf) {
    VertexLayout l;
    int offset = 0;
    if ((fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW) {
        l.positionCount = 4;
        l.pretransformed = true;
        offset = 16;
    } else if ((fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZ) {
        l.positionCount = 3;
        offset = 12;
    }
    if (fvf & D3DFVF_NORMAL) {
        l.normal = offset;
        offset += 12;
    }
    if (fvf & D3DFVF_DIFFUSE) {
        l.diffuse = offset;
        offset += 4;
    }
    if (fvf & D3DFVF_SPECULAR) {
        l.specular = offset;
        offset += 4;
    }
    const int sets = (fvf & D3DFVF_TEXCOUNT_MASK) >> 8;
    if (sets > 0) l.texCoord = offset;
    offset += sets * 8;
    l.stride = offset;
    return l;
}

// The number of vertices that primitiveCount primitives of a type use
// (D3DPrimitiveType numbering); 0 for an unknown type.
constexpr int64_t VertexCountOf(int32_t primitiveType, int64_t primitiveCount) {
    switch (primitiveType) {
        case 1: return primitiveCount;                               // point list
        case 2: return primitiveCount * 2;                           // line list
        case 3: return primitiveCount > 0 ? primitiveCount + 1 : 0;  // line strip
        case 4: return primitiveCount * 3;                           // triangle list
        case 5:                                                      // triangle strip
        case 6: return primitiveCount > 0 ? primitiveCount + 2 : 0;  // triangle fan
        default: return 0;
    }
}
