#pragma once
// Transforms of a scene's selection: a matrix applied to the selected
// vertices, skins and lights in place, or as a copy welded to what is there
// already (a mirror copy with its skins rewound), and turning one skin's
// facing round.
#include <cstdint>

#include "platform/gfx/d3dx_types.h"

class clsscene;

// Reverses the facing of skin si. A fan keeps its first vertex and reverses
// the others; a strip swaps the vertices of each pair (1, 2), (3, 4), ...,
// an odd last one staying. Texture coordinates move with their vertices,
// normals keep their places. The caller rebuilds the skins.
void RewindSkin(clsscene& scene, int16_t si);

// Applies tm (row vectors, p x tm) to the selected vertices and the vertices
// of selected skins. In place: those vertices and the selected lights move.
// As a copy: every such vertex gets an image, welded to an existing vertex
// within 1 mm; pockets aim at the images of their aim points; selected skins,
// paths and lights are copied unselected, the skins' objects copied once as
// "Copy <rep> of <name>", the skin copies rewound when rewind is set. Ends by
// rebuilding the skins.
void TransformSelected(clsscene& scene, const Matrix& tm, bool Copy, bool rewind, int16_t rep);
