#pragma once
// The table editor's keyboard operations on the scene under edit, in their
// least form: selecting, the highlit skin's texture, deleting skins and the
// selection against the editor grid.
#include <cstdint>

#include "foundation/vector_math.h"

class clsscene;

// The selected flag of every vertex, skin and path := v.
void SelectAll(clsscene& scene, bool v);
// Shift (Slide) or scale (Scale, about the origin of texture space) the
// texture coordinates of the highlit skin; nothing without one.
void SlideTexture(clsscene& scene, const Vec2& delta);
void ScaleTexture(clsscene& scene, const Vec2& factors);
// 1 selects, 2 deselects, 3 toggles the highlit item: the light, else the
// vertex, else the path with its vertices, else the skin.
void SetHighlight(clsscene& scene, int32_t code);
// An undo snapshot, then every selected skin deleted, then the objects
// left without skins.
void DeleteSelectedSkins(clsscene& scene);
// The vertices lying on the editor grid's plane become selected.
void SelectVertsOnGrid(clsscene& scene);
// The selected vertices moved along the grid normal onto its plane.
void ProjectSelectedOntoGrid(clsscene& scene);
