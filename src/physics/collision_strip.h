#pragma once
// One collidable skin as the zone builder takes it from the scene: the
// skin's vertex indices in strip or fan order, the plane of each triangle,
// its material and whether it is a fan.
#include <cstdint>
#include <vector>

#include "platform/gfx/d3dx_types.h"

struct CollisionStrip {
    // Elements 1..VertexCount (element 0 unused).
    std::vector<int16_t> Indices;
    // Elements 1..VertexCount - 2 (element 0 unused).
    std::vector<Plane> Planes;
    int32_t MaterialIndex = 0;
    bool isfan = false;
};
