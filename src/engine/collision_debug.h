#pragma once
// Making the invisible visible: the collision triangles under the mouse ray
// while probing the zones, and the editor cursor's lines. Both draw straight
// from the line queue's storage, used as scratch: the queue's own count is
// left alone.
#include <cstdint>
#include <vector>

#include "platform/gfx/d3dx_types.h"

class ClsD3dEngine;

// One picked collision triangle as the probe draws it.
struct DebugTriangle {
    Vec3 corner[3];
    bool hot[3] = {false, false, false};  // edge i runs from corner i to the next
    Vec3 centroid;
    Vec3 normal;
};

constexpr int32_t kHotEdgeColour = static_cast<int32_t>(0xFFFF0000);
constexpr int32_t kColdEdgeColour = static_cast<int32_t>(0xFF8080FF);
constexpr int32_t kNormalColour = static_cast<int32_t>(0xFFFF00FF);
// At most this many triangles are drawn at once (8 scratch vertices each).
constexpr int kMostDebugTriangles = 2500;

// Writes one edge into scratch entries counter and counter + 1, red when hot,
// light blue when not, and moves counter on by 2.
void QueDebugLine(int16_t& counter, const Vec3& p1, const Vec3& p2, bool hot);

// Draws each triangle's three edges and its normal from the centroid as a
// line list, lighting and depth test off meanwhile; leaves format 274 set.
void DrawCollisionTriangles(ClsD3dEngine& engine, const std::vector<DebugTriangle>& triangles);

// One line from p1 to p2 with a colour at each end; the depth test is left as it is.
void DrawEditCursorLine(ClsD3dEngine& engine, const Vec3& p1, const Vec3& p2, int32_t colour1,
                        int32_t colour2);
