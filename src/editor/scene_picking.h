#pragma once
// What lies under the editor's pointer: the light, skin triangle, path
// segment or vertex that the pick ray (from the near to the far point of the
// mouse position) meets, seen from the current view's camera, and the
// highlight that the pointer's movement keeps up to date.
//
// Distances are measured from the camera's eye. Ties go to the lower light,
// skin and triangle number, to the later path segment and to the first
// vertex candidate. A highlight entry past the scene's counts (left by a
// delete until the next pick) counts as none.
#include <cstdint>

#include "foundation/vector_math.h"

class clsscene;
class ClsCamera;

// The light whose pick sphere the ray meets nearest the eye; 0 for none.
int16_t PickLight(const clsscene& scene, const Segment& ray, const ClsCamera& camera);

// The nearest skin triangle in front of the camera, among skins of no object
// or of a visible one. distance gets its squared distance (100000000 when
// nothing was hit); skin and triangle are set on a hit, triangle left as it
// was otherwise. A skin without planes is reported (not shown) and skipped.
void PickSkin(const clsscene& scene, const Segment& ray, const ClsCamera& camera, int16_t& triangle,
              float& distance, int16_t& skin);

// The path segment nearest the ray's line within tolerance; path 0 for
// none, else distance gets the squared distance of its nearest point.
void PickPathSegment(const clsscene& scene, const Segment& ray, const ClsCamera& camera, float tolerance,
                     float& distance, int16_t& path);

// The vertex nearest the eye whose sphere of radius Minor / 10 (also stored
// in MarkerRadius, the vertex markers' radius) the ray meets: the highlit
// skin's, then the highlit path's, then the free vertices; never the vertex
// numbered exclude. 0 for none.
int16_t PickVertex(const clsscene& scene, const Segment& ray, const ClsCamera& camera, int16_t exclude,
                   float& MarkerRadius);

// Fills the scene's highlight from the ray: a light stops the search; else
// the nearer of skin (only while showskins) and path, then a vertex, which
// replaces the skin.
void PickUnderMouse(clsscene& scene, const Segment& ray, const ClsCamera& camera, bool showskins,
                    float& MarkerRadius);

// point := the vertex under the ray other than the highlit one, when there is
// one; point stays otherwise.
void SnapToVertex(const clsscene& scene, Vec3& point, const Segment& ray, const ClsCamera& camera,
                  float& MarkerRadius);

// The highlit entries, each 0 when it names no item of the scene.
int16_t HighlitLight(const clsscene& scene);
int16_t HighlitVertex(const clsscene& scene);
int16_t HighlitSkin(const clsscene& scene);
int16_t HighlitPath(const clsscene& scene);
