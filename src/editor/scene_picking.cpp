/*
 * Finds what the pick ray meets and records it in the scene's highlight. PickUnderMouse runs the
 * searches in a fixed order: a light ends the search, otherwise skin and path compete by squared
 * distance from the eye, and vertices come last. That order matters because PickVertex takes its
 * candidates from the skin and path just stored in the highlight. Each search keeps the best item
 * so far and gives 0 for none, as items are numbered from 1. SnapToVertex uses the vertex search
 * alone, leaving out the highlit vertex.
 */
#include "editor/scene_picking.h"

#include "engine/cls_grid.h"
#include "engine/cls_camera.h"
#include "engine/dx_geometry.h"
#include "foundation/log.h"
#include "scene/cls_scene.h"
#include "scene/scene_arrays.h"

namespace {

// Compared with a squared distance, so a light is picked only where the ray meets its sphere less
// than 100 units from the eye.
constexpr float kNoLight = 10000.0f;
constexpr float kNoSkin = 100000000.0f;
// Compared with a plain distance, unlike the two limits above.
constexpr float kNoVertex = 10000.0f;
// Tolerance of the pointer's path pick, metres from the ray.
constexpr float kPathTolerance = 0.1f;

float SquaredDistance(const Vec3& a, const Vec3& b) { return Vec3LengthSq(Vec3Sub(a, b)); }

// Turns an entry outside 1 to count into 0: entry 5 of 4 items is none.
int16_t Within(int16_t entry, int16_t count) { return entry >= 1 && entry <= count ? entry : int16_t{0}; }

// p (on the segment's line) lies between its ends and on neither of them.
bool StrictlyBetween(const Vec3& p, const Segment& ab) {
    // Both products must be positive. On a segment from x = 0 to 10, x = 3 gives 30 and 70 and
    // passes, x = 12 gives 120 and -20 and fails, and the end x = 0 gives 0 and fails.
    return Vec3Dot(Vec3Sub(p, ab.start), Vec3Sub(ab.end, ab.start)) > 0 &&
           Vec3Dot(Vec3Sub(p, ab.end), Vec3Sub(ab.start, ab.end)) > 0;
}

const Vec3& PositionOf(const SceneRecord& s, int16_t v) { return At(s.Vertices, v).Position; }

}  // namespace

int16_t HighlitLight(const clsscene& scene) { return Within(scene.Data().Highlight.light, scene.Data().LightCount); }
int16_t HighlitVertex(const clsscene& scene) { return Within(scene.Data().Highlight.vertex, scene.Data().VertexCount); }
int16_t HighlitSkin(const clsscene& scene) { return Within(scene.Data().Highlight.skin, scene.Data().SkinCount); }
int16_t HighlitPath(const clsscene& scene) { return Within(scene.Data().Highlight.path, scene.Data().PathCount); }

int16_t PickLight(const clsscene& scene, const Segment& ray, const ClsCamera& camera) {
    const SceneRecord& s = scene.Data();
    const Vec3 eye = camera.GetPosition();
    float best = kNoLight;
    int16_t result = 0;
    for (int16_t i = 1; i <= s.LightCount; ++i) {
        const SceneLight& light = At(s.Lights, i);
        Vec3 hit;
        if (!SphereProbe(light.Position, light.PickRadius, ray, hit)) continue;
        // Measured to the point where the ray meets the sphere, not to the light's centre.
        const float d = SquaredDistance(eye, hit);
        if (d < best) {
            result = i;
            best = d;
        }
    }
    return result;
}

void PickSkin(const clsscene& scene, const Segment& ray, const ClsCamera& camera, int16_t& triangle,
              float& distance, int16_t& skin) {
    const SceneRecord& s = scene.Data();
    const Vec3 eye = camera.GetPosition();
    // Points backwards, from the focus to the eye; the test for points behind the camera below
    // relies on this sign.
    const Vec3 look = Vec3Sub(eye, camera.GetFocus());
    const std::vector<ClsExtents>& boxes = scene.SkinExtents();
    float best = kNoSkin;
    skin = 0;
    for (int16_t si = 1; si <= s.SkinCount; ++si) {
        const Skin& k = At(s.Skins, si);
        if (k.ObjectIndex != 0 && !At(s.Objects, k.ObjectIndex).visible) continue;
        const long planes = UpperBound(k.Planes);
        if (planes < 1) {
            ReportError(QStringLiteral("Skin has no planes"), false);
            continue;
        }
        // A skin made since the boxes were last rebuilt has no box yet.
        if (static_cast<size_t>(si) >= boxes.size() || !boxes[static_cast<size_t>(si)].SegmentTouches(ray, 0))
            continue;
        for (int t = 1; t <= k.VertexCount - 2 && t <= planes; ++t) {
            // Triangles of a fan all start at vertex 1, those of a strip move along: triangle 3 is
            // 1, 4, 5 in a fan and 3, 4, 5 in a strip.
            const int first = k.isfan ? 1 : t;
            const Vec3& a = PositionOf(s, At(k.Indices, first));
            const Vec3& b = PositionOf(s, At(k.Indices, t + 1));
            const Vec3& c = PositionOf(s, At(k.Indices, t + 2));
            const Vec3 q = SegmentPlaneIntersect(ray, At(k.Planes, t));
            const float d = SquaredDistance(eye, q);
            // Only a nearer point goes on to the remaining tests. The negated form also drops a
            // distance that is not a number.
            if (!(d < best)) continue;
            // Keeps points on the focus side of the eye. With the eye at height 10 looking down to
            // 0, a point at 4 gives 6 * 10 and passes, while one at 12 gives -2 * 10 and is
            // dropped.
            if (!(Vec3Dot(Vec3Sub(eye, q), look) > 0)) continue;
            if (!PointInTriangle(a, b, c, q)) continue;
            best = d;
            skin = si;
            triangle = static_cast<int16_t>(t);
        }
    }
    distance = best;
}

void PickPathSegment(const clsscene& scene, const Segment& ray, const ClsCamera& camera, float tolerance,
                     float& distance, int16_t& path) {
    const SceneRecord& s = scene.Data();
    const Vec3 eye = camera.GetPosition();
    float limit = tolerance;
    path = 0;
    for (int16_t p = 1; p <= s.PathCount; ++p) {
        const ScenePath& line = At(s.Paths, p);
        for (int k = 1; k <= line.VertexCount - 1; ++k) {
            const Segment ab{PositionOf(s, At(line.Indices, k)), PositionOf(s, At(line.Indices, k + 1))};
            bool parallel = false;
            const Vec3 c = ClosestPointBetweenLines(ab, ray, parallel);
            if (parallel) continue;
            // The closest point is sought on the segment's whole line, so it can fall beyond the
            // ends, where there is no path to hit.
            if (!StrictlyBetween(c, ab)) continue;
            Vec3 foot;
            const float e = DistToLine(c, ray, foot);
            // The limit shrinks to the best miss so far, and the equality lets a later segment win
            // a tie. The choice goes by nearness to the ray; the distance from the eye is only
            // reported.
            if (e <= limit) {
                limit = e;
                path = p;
                distance = SquaredDistance(eye, c);
            }
        }
    }
}

int16_t PickVertex(const clsscene& scene, const Segment& ray, const ClsCamera& camera, int16_t exclude,
                   float& MarkerRadius) {
    const SceneRecord& s = scene.Data();
    const Vec3 eye = camera.GetPosition();
    // The pick radius follows the grid spacing: a Minor of 0.05 gives 0.005.
    const float r = Grid().Minor / 10;
    MarkerRadius = r;
    float best = kNoVertex;
    int16_t vertex = 0;
    auto consider = [&](int16_t v) {
        Vec3 hit;
        const Vec3& p = PositionOf(s, v);
        if (!SphereProbe(p, r, ray, hit)) return;
        const float d = Vec3Length(Vec3Sub(eye, p));
        // Numbers start at 1, so an exclude of 0 leaves nothing out. A vertex considered twice, as
        // part of both skin and path, changes nothing, since the comparison is strict.
        if (d < best && v != exclude) {
            best = d;
            vertex = v;
        }
    };
    if (const int16_t si = HighlitSkin(scene)) {
        const Skin& k = At(s.Skins, si);
        for (int i = 1; i <= k.VertexCount; ++i) consider(At(k.Indices, i));
    }
    if (const int16_t ip = HighlitPath(scene)) {
        const ScenePath& line = At(s.Paths, ip);
        for (int i = 1; i <= line.VertexCount; ++i) consider(At(line.Indices, i));
    }
    for (int16_t v = 1; v <= s.VertexCount; ++v)
        if ((At(s.Vertices, v).Flags & 1) != 0) consider(v);
    return vertex;
}

void PickUnderMouse(clsscene& scene, const Segment& ray, const ClsCamera& camera, bool showskins,
                    float& MarkerRadius) {
    // A reference into the scene, so each result stored here is seen at once by the later
    // searches.
    HighlightState& h = scene.Data().Highlight;
    h.skin = 0;
    h.light = 0;
    h.path = 0;
    h.light = PickLight(scene, ray, camera);
    // The vertex entry keeps its earlier value here, but SetHighlight asks for the light first and
    // does not reach it.
    if (h.light != 0) return;

    float skinDistance = kNoSkin;
    if (showskins) PickSkin(scene, ray, camera, h.triangle, skinDistance, h.skin);
    float pathDistance = 0;
    PickPathSegment(scene, ray, camera, kPathTolerance, pathDistance, h.path);
    if (h.skin != 0 && h.path != 0) {
        // Both distances are squared and taken from the eye, so they compare directly. The path
        // wins a tie, which keeps a path lying on a skin's surface pickable.
        if (skinDistance >= pathDistance) {
            h.skin = 0;
        } else {
            h.path = 0;
        }
    }
    // Runs before the skin is dropped below, because the highlit skin's vertices are among the
    // candidates.
    h.vertex = PickVertex(scene, ray, camera, 0, MarkerRadius);
    if (h.vertex != 0) h.skin = 0;
}

void SnapToVertex(const clsscene& scene, Vec3& point, const Segment& ray, const ClsCamera& camera,
                  float& MarkerRadius) {
    const int16_t v = PickVertex(scene, ray, camera, HighlitVertex(scene), MarkerRadius);
    if (v != 0) point = scene.GetVertexPosition(v);
}
