#pragma once
// Selecting a run of skins and wrapping a texture round the selected ones.
// The table editor uses them on its scene; the table generator uses them to
// texture the skins that one sweep made.
#include <cstdint>

#include "platform/gfx/d3dx_types.h"

class clsscene;

// Sets the selected flag of skins s to e (inclusive) to Value; s > e does
// nothing. Nothing else changes.
void SelectSkins(clsscene& scene, int16_t s, int16_t e, bool Value);

// Cylindrical texture coordinates for every entry of every selected skin:
// u is the angle between the entry's horizontal direction from centre and the
// fixed direction (0.78, 1, 0), as a fraction of a full turn, times wraps;
// v is the entry's depth below centre divided by h. Normals and vertices are
// unchanged. No entry may lie straight above or below centre (it has no
// horizontal direction).
void ProjectCyl(clsscene& scene, const Vec3& centre, float h, float wraps);
