#pragma once
// The scene's operations that feed the physics: the collision vertices and
// strips with their box, the pockets and the guide lines. Each returns a new
// array whose element 0 is unused.
#include <vector>

#include "foundation/cls_extents.h"
#include "physics/collision_strip.h"
#include "physics/table_frame.h"
#include "physics/table_state.h"

class clsscene;

// Elements 1..VertexCount: each scene vertex's position, in order.
std::vector<Vec3> GetVertexPositions(const clsscene& scene);
// One strip per skin (in skin order) whose object collides: its indices,
// its triangles' planes, its material and whether it is a fan.
std::vector<CollisionStrip> GetCollisionStrips(const clsscene& scene);
// The box of every vertex of every skin whose object collides; empty when
// there is none.
ClsExtents SceneExtents(const clsscene& scene);
// One pocket per vertex with an aim vertex, in vertex order.
std::vector<PocketRecord> PocketRecords(const clsscene& scene);
// One segment per pair of consecutive vertices of every path of kind 0.
std::vector<GuideSegment> PathSegments(const clsscene& scene);
