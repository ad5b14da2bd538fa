/*
 * Packs positions, colours and texture coordinates into vertex records through brace lists, so
 * each list must follow its record's field order.
 */
#pragma once
// Builders of the vertex records.
#include <cstdint>

#include "engine/vertex_records.h"
#include "platform/gfx/d3dx_types.h"

inline LineVertex MakeColouredVertex(const Vec3& pos, int32_t colour) {
    return {pos.x, pos.y, pos.z, colour};
}

// rhw 1.
inline TLVertex MakeTLVertex(const Vec2& xy, float z, int32_t colour) {
    return {xy.x, xy.y, z, 1, colour};
}

// colour is the last argument but sits before u and v in the record.
inline TexVertex MakeTexVertex(float x, float y, float z, float u, float v, int32_t colour) {
    return {x, y, z, colour, u, v};
}

// Whole pixels; z 0, rhw 1.
inline TLTexVertex MakeTLTexVertex(int32_t x, int32_t y, float u, float v, int32_t colour) {
    // The casts are needed because a brace list rejects narrowing from int to float.
    return {static_cast<float>(x), static_cast<float>(y), 0, 1, colour, u, v};
}

inline MeshVertex MakeMeshVertex(const Vec3& pos, float u, float v, const Vec3& normal) {
    return {pos.x, pos.y, pos.z, normal.x, normal.y, normal.z, u, v};
}
