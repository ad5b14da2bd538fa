#pragma once
// The table generator: one quarter of a pocket table built from the
// measurements of the "table from parameters" dialog, and the pocket recess
// that the generator and the editor's pocket tool both make.
//
// Frame: x along the table's length, y across it, z up; the bed is the plane
// z = 0 and the table's centre the origin. The quarter lies at x <= 0, y <= 0:
// the corner pocket, the end rail and cushion from the centre line to it, the
// side rail and cushion on to the middle pocket, the middle pocket and the
// rail behind it. It has two marked pockets and no paths, no bed, no head or
// foot point and no guide lines.
#include <cstdint>

#include "foundation/vector_math.h"

class clsscene;

// Builds the quarter table into the scene. All measurements in metres except
// p and q, the numbers of steps of the side and end cushion lines; k to o are
// accepted and not used. Nothing is checked (the dialog keeps the values in
// range); a missing material is reported and material 0 used.
void MakeTable(clsscene& scene, float wx, float hy, float a, float b, float c, float d, float e,
               float f, float g, float h, float i, float j, float k, float l, float m, float n,
               float o, float p, float q);

// One pocket recess about rim.start, rim.end being the pocket's aim point on
// its rim: a pocket vertex 0.2 below the centre (its aim vertex is the first
// rim vertex), a fan down to it, a lip strip 0.005 deep and an outer lip strip
// up to bed height. Adds 37 vertices (pocket, 12 rim, 12 lip and, last, the
// top ring of 12 at z = 0 that the sweeps run along, the first at rim.end, the
// others turning counter-clockwise seen from above) and skins of 14, 26 and 26
// entries. The lip heights are absolute: the bed must be at z = 0.
void MakeRecess(clsscene& scene, const Segment& rim);

// The path of the end cushion: from the centre line (x, 0) towards the corner
// pocket along x = -xh - t in [q - 1] + 1 even steps, then three 0.02 m steps
// into pocketEnd, the end line's meeting point with the corner pocket.
// [v] rounds to the nearest whole number, halves to the even one. Returns the
// new path's index; every point is a new vertex.
int16_t MakeEndLine(clsscene& scene, float xh, float yh, float t, float q, const Vec3& pocketEnd);

// The path of the side cushion: three 0.02 m steps from pocketSide (the side
// line's meeting point with the corner pocket), [p] steps of a p-th of the way
// towards (-r - 0.06, -yh - t), then three 0.02 m steps on to the middle
// pocket. Returns the new path's index; every point is a new vertex.
int16_t MakeSideLine(clsscene& scene, float yh, float t, float r, float p, const Vec3& pocketSide);
