#pragma once
// Geometry builders of a scene: a profile swept along a path, a profile
// turned about an axis, and a lone textured rectangle. The sweeps add
// vertices, skins and one object and leave the paths they were given as they
// were. None of them checks its input; an arithmetic or index fault ends the
// operation where it happens and what was made so far stays in the scene.
#include <cstdint>

#include "platform/gfx/d3dx_types.h"

class clsscene;

// A sweep request: which path is the profile (at most 50 vertices), which the
// path it runs along, the material of its strips, and the profile's up
// direction and origin.
struct ExtrusionSpec {
    int16_t ProfilePath = 0;
    int16_t SweepPath = 0;
    int16_t MaterialIndex = 0;
    Vec3 up;
    Vec3 origin;
};

// A revolution request: the profile path, the path whose first two vertices
// are the axis, the number of steps in a full turn, the step to start from and
// the material of its strips.
struct RevolutionSpec {
    int16_t ProfilePath = 0;
    int16_t AxisPath = 0;
    int16_t sides = 0;
    int16_t FirstStep = 0;
    int16_t MaterialIndex = 0;
};

// Sweeps the profile along the path into a new object "Extrustion": one ring
// of profile vertices per path vertex, each in the mitre plane halfway between
// the neighbouring segments (square to the segment at an open end), and one
// strip between each pair of rings. A path whose first and last entries are
// the same vertex is closed. Seen from above, a profile point (u, w, 0) drawn
// with origin (0, 0, 0) and up (0, 1, 0) ends w above the path and u across
// it: to the right of the direction of travel when the profile turns
// counter-clockwise, to the left when it turns clockwise.
void Extrusion(clsscene& scene, const ExtrusionSpec& params);

// Turns the profile about the axis in sides steps into a new object
// "Revolution (<sides>)"; points that land within 0.001 of an existing vertex
// share it, so the last ring of a full turn reuses the first. Every vertex it
// uses and every strip it makes is selected. Runs UpdateSkins at the end.
void Revolution(clsscene& scene, const RevolutionSpec& params);

// Replaces the scene's vertices and skins with one strip over the rectangle
// (x, y) .. (x + w, y + h) in the plane z = 0, textured (0, 0) .. (1, 1), normal
// (0, 0, 1). Skin upkeep is not run.
void MakeRect(clsscene& scene, float x, float y, float w, float h, int32_t MaterialIndex);
