#pragma once
// The vertex records drawn from memory, one per vertex format. The device
// reads them with the stride of their format, so each is laid out with no
// gaps. Colours are 32-bit ARGB; pre-transformed records (68, 324) carry
// pixel coordinates of the current render target and rhw 1.
#include <cstdint>

#include "scene/mesh_vertex.h"

constexpr int32_t kLineVertexFvf = 66;     // position, diffuse
constexpr int32_t kTLVertexFvf = 68;       // transformed position, diffuse
constexpr int32_t kTexVertexFvf = 322;     // position, diffuse, one texture coordinate set
constexpr int32_t kTLTexVertexFvf = 324;   // transformed position, diffuse, texture coordinates
constexpr int32_t kMeshVertexFvf = 274;    // position, normal, texture coordinates: the default

struct LineVertex {
    float x = 0, y = 0, z = 0;
    int32_t colour = 0;
};

struct TLVertex {
    float x = 0, y = 0, z = 0, rhw = 0;
    int32_t colour = 0;
};

struct TexVertex {
    float x = 0, y = 0, z = 0;
    int32_t colour = 0;
    float u = 0, v = 0;
};

struct TLTexVertex {
    float x = 0, y = 0, z = 0, rhw = 0;
    int32_t colour = 0;
    float u = 0, v = 0;
};

static_assert(sizeof(LineVertex) == 16, "LineVertex must stay 16 bytes with no gaps");
static_assert(sizeof(TLVertex) == 20, "TLVertex must stay 20 bytes with no gaps");
static_assert(sizeof(TexVertex) == 24, "TexVertex must stay 24 bytes with no gaps");
static_assert(sizeof(TLTexVertex) == 28, "TLTexVertex must stay 28 bytes with no gaps");
