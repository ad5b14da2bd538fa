#pragma once
// The surface that reflections are drawn on: the bottom and four sides of a
// unit cube about the origin, each an 11 x 11 grid, pushed out onto a sphere
// of radius 0.5 and bent halfway towards straight down, textured from five
// tiles of a 3 x 2 atlas (first row: bottom, y = +0.5 side, x = +0.5 side;
// second row: x = -0.5 side, y = -0.5 side; each tile used over 96% of its
// size, centred).
#include "platform/gfx/d3dx_types.h"

class clsscene;

// v turned towards (0, 0, -1) by half the angle between them, keeping its
// length: (1, 0, 0) becomes (0.7071, 0, -0.7071). A v pointing straight down
// comes back unchanged; v must not point straight up.
Vec3 ReflectPoint(const Vec3& v);

// Adds the surface to the scene: 605 vertices, one per grid point (points on
// the edges shared by two faces exist twice until the caller welds them), and
// 50 strips of 22 entries. Runs UpdateSkins at the end.
void MakeReflectionMesh(clsscene& scene);
