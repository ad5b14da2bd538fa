/*
 * Copies the corners, hot edges, centroid and normal of each picked collision triangle into a
 * record for the debug drawing, in the order picked.
 */
#include "render/collision_probe.h"

#include "physics/collision/cls_collision_triangle.h"
#include "physics/simulation_state.h"
#include "physics/table_state.h"

std::vector<DebugTriangle> PickedDebugTriangles(const SimulationState& simulation, const TableState& table) {
    std::vector<DebugTriangle> out;
    for (int j = 1; j <= simulation.PickedTriangleCount; ++j) {
        const ClsCollisionTriangle& t = *simulation.PickedTriangles.at(static_cast<size_t>(j));
        DebugTriangle d;
        for (int i = 1; i <= 3; ++i) {
            // Corners and hot edges count from 1 in the triangle, from 0 in the record.
            d.corner[i - 1] = t.CornerPosition(table, i);
            d.hot[i - 1] = t.HotEdge(i);
        }
        d.centroid = t.GetCentroid();
        d.normal = t.GetNormal();
        out.push_back(d);
    }
    return out;
}
