#pragma once
// The editor's changes to the structure of the scene rather than its
// geometry: deleting the selection, grouping selected skins into objects and
// releasing them, materials, cutting skins, clearing pockets, welding, and
// growing plants from buds. Every operation that changes object membership
// ends by removing the objects no skin uses (ObjectSweep).
#include <QString>
#include <cstdint>

#include "foundation/vector_math.h"

class clsscene;
class ClsCamera;

// Removes every object that no skin uses; the rest are numbered without gaps.
void ObjectSweep(clsscene& scene);

// An undo snapshot; the selected skins, then the selected paths, then the
// selected vertices nothing uses any longer, then the selected lights (the
// lights sent to the device again), each from the highest number down; the
// skins rebuilt and the objects swept.
void DeleteSelectedSkins(clsscene& scene);

// A new object (name, reference vertices p1..p3) takes every selected skin.
void GroupIntoObject(clsscene& scene, const QString& name, int16_t p1, int16_t p2, int16_t p3);
// Every selected skin leaves its object.
void Explode(clsscene& scene);
// Every selected skin takes material mi.
void SetSelectedStripsMaterial(clsscene& scene, int16_t mi);
// Every pocket aim point cleared; an OK box says how many.
void ClearPockets(clsscene& scene);
// Welds every pair of vertices closer than Tolerance to their midpoint, the
// later one kept; the abandoned ones stay, selected.
void oldOptimize(clsscene& scene, float Tolerance);

// Cuts the skin under the ray after the triangle under it: a fan's triangles
// after it go to a new fan that starts with the fan's first vertex; a strip's
// go to a new strip. Nothing under the ray, or a strip's last triangle: a
// beep (through the window) and no cut.
void CutAtTriangle(clsscene& scene, const Segment& ray, const ClsCamera& camera);

// Grows a plant part at every bud not grown yet, day by day for daysold days:
// a stalk, or a leaf from day 6 by chance and on day 8, read from the program
// folder's tables\stalk.scn and tables\leaf.scn, shrinking with the day and
// turned at random (the program's generator). An undo snapshot first.
void growbuds(clsscene& scene, int16_t daysold);
