#pragma once
// The state the simulation keeps between its searches and its ticks: the
// fractions of the current tick and sub-step, the shot's cue flags that the
// tick and the contact reaction share, and the triangles picked under the
// mouse. The game context owns one and installs it; code reaches it through
// Simulation(). Tests install their own.
#include <cstdint>
#include <memory>
#include <vector>

#include "physics/collision/cls_collision_triangle.h"
#include "physics/collision/zone_shortlist.h"

struct SimulationState {
    // The part of the current tick not yet simulated: 1 at its start, 0 when
    // it is complete. A tick cut short by a pause keeps the rest for the next
    // cycle.
    float RemainingFraction = 0;
    // The earliest event of the current sub-step, as a fraction of the part
    // of the tick the sub-step covers; 1 at the start of each sub-step and
    // only lowered by the searches.
    float EarliestFraction = 0;
    // The cue has delivered its stroke or miscued: it is no longer searched.
    bool CueHasStruck = false;

    // Cushion touches in this shot by the struck ball and by the first ball
    // it hit; cleared before each shot, read by the referee and the
    // computer's trial shots.
    int16_t CueCushionCount = 0;
    int16_t ObjectCushionCount = 0;

    // The triangles under the mouse ray, entries 1..PickedTriangleCount
    // (element 0 unused); room grows by 10.
    std::vector<std::shared_ptr<ClsCollisionTriangle>> PickedTriangles;
    int16_t PickedTriangleCount = 0;

    // For each ball, the parts of the table's zone tree near its path: its
    // next sweeps through the table test only these.
    ZoneShortlists Shortlists;
};

// The live world's simulation state (physics/physics_world.h).
SimulationState& Simulation();
