#pragma once
// The cue and the ball as triangle strips in a fresh scene, for the drawing
// to turn into meshes. Neither checks its arguments or traps errors: a
// failing scene operation ends the generation and what was built stays.
#include <array>
#include <cstdint>

class clsscene;

// The cue along z, tip at the origin, butt at z = 1.601: nine rings of 16
// vertices (144 in all; the first and last of each ring coincide at the
// texture seam) from the tip to the butt, radii r1 to r5 (metres) where the
// profile needs them, joined by 8 strips of 32 entries of the given
// material. u runs from 2 down to 0 round the cue, v along its length;
// every normal is (0, 0, 0).
void MakeCue(clsscene& scene, const std::array<float, 5>& radii, int16_t MaterialIndex);

// One band of a sphere of radius R about the origin, cut into segments
// meridians and rows parallels (row 0 the bottom pole, row rows the top):
// rows firstRow - 1 to lastRow, as segments strips of the given material,
// each joining two meridians. Texture coordinates project the sphere along z
// onto a disc of diameter 0.96 R / 0.5 in the middle of the texture (u
// mirrored when mirror is set); normals are the positions themselves. The
// last meridian reuses the vertices of meridian 0.
void makeball(clsscene& scene, int16_t segments, int16_t rows, float R, int16_t firstRow,
              int16_t lastRow, int16_t MaterialIndex, bool mirror);
