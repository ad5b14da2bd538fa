#pragma once
// While probing the zones, the triangles under the mouse ray are outlined in
// every view: this turns the picked collision triangles into what the
// engine's debug drawing takes.
#include <vector>

#include "engine/collision_debug.h"

struct SimulationState;
struct TableState;

// The picked triangles 1..PickedTriangleCount with their corners looked up in
// the table's collision vertices.
std::vector<DebugTriangle> PickedDebugTriangles(const SimulationState& simulation, const TableState& table);
