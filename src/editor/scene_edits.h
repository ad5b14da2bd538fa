#pragma once
// The table editor's selection: the highlit item joining or leaving it,
// bulk selections and the selection against the editor grid. Selection flags are set (-1) or clear (0); a
// highlight entry naming no item of the scene counts as none.
#include <cstdint>

#include "foundation/vector_math.h"

class clsscene;

// The selected flag of every vertex, skin, path and light := v.
void SelectAll(clsscene& scene, bool v);
// The selected flag of every vertex of skin si (path ip) := v.
void SelectSkinVerts(clsscene& scene, int16_t si, bool v);
void SelectPathVerts(clsscene& scene, int16_t ip, bool v);
// Every skin of material mi that belongs to no object or to a visible one
// becomes selected; other skins and every vertex keep their flags.
void SelectSkinsByMaterial(clsscene& scene, int16_t mi);
// No vertex is selected (skins, paths and lights are not asked).
bool NothingSelected(const clsscene& scene);
// 1 selects, 2 deselects, 3 toggles the highlit item (other codes change
// nothing): the light, else the vertex, else the path with its vertices
// (reported, shown, when a skin is highlit too), else the highlit skin and
// every skin of its object, each by its own flag and with its vertices, and
// then the highlit triangle's flag. A click on one skin of an object thus
// selects the whole object.
void SetHighlight(clsscene& scene, int32_t code);
// The vertices within 1 mm of the editor grid's plane become selected; the
// help line says how many, and how many of them lie off the plane.
void SelectVertsOnGrid(clsscene& scene);
// The selected vertices moved along the grid normal onto its plane; the help
// line says how many, and how many moved more than 0.5 mm.
void ProjectSelectedOntoGrid(clsscene& scene);
