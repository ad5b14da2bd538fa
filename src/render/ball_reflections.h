#pragma once
// The balls' reflections: for each ball that holds a reflection slot, what
// is seen from its centre rendered into the slot's 256 x 256 picture (five
// cells: towards the viewer, up, left, right and down, each a whole view
// pass of flip with that ball left out), then a translucent shell over the
// ball textured with the picture and turned to the camera.
//
// The picture's layout (t = 85, h = 128; the cells reaching the right or
// bottom edge are one pixel smaller):
//   cell 1 (0, 0)    85 x 128  towards the viewer  up (0, 0, 1)
//   cell 2 (85, 0)   85 x 128  centre + U          up D
//   cell 3 (171, 0)  84 x 128  centre - S          up U
//   cell 4 (0, 128)  85 x 127  centre + S          up U
//   cell 5 (85, 128) 85 x 127  centre - U          up D  (near 0.5 R, far 0.8 m)
// with D the unit line of sight from the viewer through the ball, S =
// unit(D x z) its right and U = unit(S x D) its up; the other cells see from
// 0.8 R to 77 m. Columns 170 and 255 of the top row, row 255 and the bottom
// row from column 170 on belong to no cell and stay transparent black, so a
// shell shows nothing where it reaches them.
//
// Neither procedure traps a failure: it reaches the view drawing's caller.
#include <cstdint>

#include "platform/gfx/d3dx_types.h"

class ClsCamera;
class ClsView;
class TableRenderer;
struct FrameParts;
struct TableTargets;

// The picture of slot rb (0 to 15; outside: "Subscript out of range") for
// ball ballindex at ballPosition seen from CameraPosition; the passes draw
// with view viewindex's atlases. Called inside the frame's scene; the
// device's render target, depth surface and viewport are put back, also
// when a pass fails. Always 0.
int16_t MakeReflectionTexture(TableRenderer& renderer, TableTargets& targets, int16_t rb,
                              const Vec3& ballPosition, const Vec3& CameraPosition, ClsView& view,
                              int16_t viewindex, int16_t ballindex);

// The shells of balls 1 to NumBalls that hold a slot, ExcludeBall left out,
// for a view drawn with cam. A shell's opacity is its picture's alpha times
// the material's 0.2 under the modulating alpha operation the guide drawing
// leaves; afterwards stage 0's alpha is the texture's alone. Lighting,
// specular highlights and blending stay on.
void MirrorBalls(FrameParts& parts, const TableTargets& targets, ClsCamera& cam, int16_t ExcludeBall = 0);

// A shadow pass that draws nothing (the balls' shadows are their own pass):
// 0.
int16_t MakeShadows(bool remake);
