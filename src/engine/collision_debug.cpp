/*
 * Draws debugging and editing lines by filling the shared LineVerts array from index 0 and sending
 * it to the device at once. Each draw overwrites what the previous one left there, so nothing may
 * rely on the contents between calls.
 */
#include "engine/collision_debug.h"

#include <algorithm>

#include "engine/cls_d3d_engine.h"
#include "engine/vertex_arrays.h"
#include "engine/vertex_records.h"
#include "foundation/vector_math.h"
#include "platform/gfx/render_states.h"
#include "platform/system/program_error.h"

namespace {

void PutLineVertex(int index, const Vec3& p, int32_t colour) {
    if (index < 0 || index >= static_cast<int>(LineVerts.size()))
        RaiseError(QStringLiteral("Subscript out of range"), 9);
    LineVertex& v = LineVerts[static_cast<size_t>(index)];
    v.x = p.x;
    v.y = p.y;
    v.z = p.z;
    v.colour = colour;
}

// Two vertices make one line, so 8 vertices are drawn as 4 lines. The mesh vertex format is set
// again afterwards, even when nothing was drawn, for the mesh drawing that follows.
void DrawScratchLines(ClsD3dEngine& engine, int16_t vertices) {
    engine.SetFVF(kLineVertexFvf);
    if (vertices > 0)
        engine.Device().DrawPrimitiveUP(D3DPT_LINELIST, vertices / 2, LineVerts.data(),
                                        static_cast<int32_t>(sizeof(LineVertex)));
    engine.SetFVF(kMeshVertexFvf);
}

}  // namespace

// The counter advances only after both ends are stored, so an index error leaves it unchanged.
void QueDebugLine(int16_t& counter, const Vec3& p1, const Vec3& p2, bool hot) {
    const int32_t colour = hot ? kHotEdgeColour : kColdEdgeColour;
    PutLineVertex(counter, p1, colour);
    PutLineVertex(counter + 1, p2, colour);
    counter = static_cast<int16_t>(counter + 2);
}

void DrawCollisionTriangles(ClsD3dEngine& engine, const std::vector<DebugTriangle>& triangles) {
    int16_t counter = 0;
    // Each triangle takes 8 vertices, three edges and a normal, so the cap bounds the use of the
    // array.
    const size_t shown = std::min(triangles.size(), static_cast<size_t>(kMostDebugTriangles));
    for (size_t j = 0; j < shown; ++j) {
        const DebugTriangle& t = triangles[j];
        QueDebugLine(counter, t.corner[0], t.corner[1], t.hot[0]);
        QueDebugLine(counter, t.corner[1], t.corner[2], t.hot[1]);
        QueDebugLine(counter, t.corner[2], t.corner[0], t.hot[2]);
        PutLineVertex(counter, t.centroid, kNormalColour);
        PutLineVertex(counter + 1, Vec3Add(t.centroid, t.normal), kNormalColour);
        counter = static_cast<int16_t>(counter + 2);
    }
    engine.Lighting(false);
    // Without depth testing the lines show through geometry in front of them.
    engine.zbuffer(false);
    DrawScratchLines(engine, counter);
    engine.Lighting(true);
    engine.zbuffer(true);
}

void DrawEditCursorLine(ClsD3dEngine& engine, const Vec3& p1, const Vec3& p2, int32_t colour1,
                        int32_t colour2) {
    // Depth testing is left as the caller set it.
    PutLineVertex(0, p1, colour1);
    PutLineVertex(1, p2, colour2);
    engine.Lighting(false);
    DrawScratchLines(engine, 2);
    engine.Lighting(true);
}
