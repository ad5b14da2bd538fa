/*
 * Turns the scene's vertices, skins and paths into the arrays the physics works on. The functions
 * only read the scene and do not call each other, but their results share its 1-based vertex
 * numbers: a strip's indices are subscripts into the array of vertex positions. Strips and extents
 * apply the same collision filter, so the box covers the vertices the strips use.
 */
#include "physics/scene_for_play.h"

#include <cmath>

#include "foundation/vector_math.h"
#include "physics/physics_params.h"
#include "scene/cls_scene.h"
#include "scene/scene_arrays.h"

namespace {

bool Collides(const SceneRecord& s, const Skin& skin) {
    return At(s.Objects, skin.ObjectIndex).Collide;
}

// A pocket in the middle of a side cushion lies within this of the long axis.
constexpr float kMiddlePocketX = 0.1f;

}  // namespace

std::vector<Vec3> GetVertexPositions(const clsscene& scene) {
    const SceneRecord& s = scene.Data();
    // Vertices that no colliding skin uses are kept too, since dropping one would shift the
    // numbers the strips hold.
    std::vector<Vec3> positions(static_cast<size_t>(s.VertexCount) + 1);
    for (long i = 1; i <= s.VertexCount; ++i)
        positions[static_cast<size_t>(i)] = At(s.Vertices, i).Position;
    return positions;
}

std::vector<CollisionStrip> GetCollisionStrips(const clsscene& scene) {
    const SceneRecord& s = scene.Data();
    std::vector<CollisionStrip> strips(1);
    for (long si = 1; si <= s.SkinCount; ++si) {
        const Skin& skin = At(s.Skins, si);
        if (!Collides(s, skin)) continue;
        CollisionStrip strip;
        strip.Indices.assign(1, 0);
        for (long j = 1; j <= skin.VertexCount; ++j) strip.Indices.push_back(At(skin.Indices, j));
        strip.Planes.assign(1, Plane{});
        // Each vertex after the second closes one triangle: 5 vertices give 3 planes, fewer than 3
        // give none.
        for (long j = 1; j <= skin.VertexCount - 2; ++j) strip.Planes.push_back(At(skin.Planes, j));
        strip.MaterialIndex = skin.MaterialIndex;
        strip.isfan = skin.isfan;
        strips.push_back(std::move(strip));
    }
    return strips;
}

ClsExtents SceneExtents(const clsscene& scene) {
    const SceneRecord& s = scene.Data();
    ClsExtents box;
    for (long si = 1; si <= s.SkinCount; ++si) {
        const Skin& skin = At(s.Skins, si);
        if (!Collides(s, skin)) continue;
        for (long j = 1; j <= skin.VertexCount; ++j)
            box.Update(scene.GetVertexPosition(At(skin.Indices, j)));
    }
    return box;
}

std::vector<PocketRecord> PocketRecords(const clsscene& scene) {
    const SceneRecord& s = scene.Data();
    std::vector<PocketRecord> pockets(1);
    for (long v = 1; v <= s.VertexCount; ++v) {
        const SceneVertex& vertex = At(s.Vertices, v);
        if (vertex.AimVertex == 0) continue;
        PocketRecord pocket;
        pocket.Centre = vertex.Position;
        const Vec3 aimVertex = scene.GetVertexPosition(vertex.AimVertex);
        // A middle pocket aims a little short of its aim vertex, a corner
        // pocket a little beyond it.
        const float reach = std::fabs(pocket.Centre.x) < kMiddlePocketX ? 0.98f : 1.1f;
        // With the aim vertex 0.10 from the centre, a middle pocket aims 0.098 out and a corner
        // pocket 0.11.
        pocket.AimPoint =
            Vec3Add(pocket.Centre, Vec3Scale(Vec3Sub(aimVertex, pocket.Centre), reach));
        // Comes after the scaling, which moves z as well, so the aim point ends at ball-centre
        // height above z = 0.
        pocket.AimPoint.z = Physics().BallRadius;
        const Vec3 foot = MakeVec3(pocket.Centre.x, pocket.Centre.y, 0);
        // Measured from the centre dropped to z = 0, while the aim vertex keeps its own height; a
        // distance of 0.06 gives a radius of 0.057.
        const double radius = 0.95 * static_cast<double>(Vec3Dist(aimVertex, foot));
        pocket.CaptureRadius = static_cast<float>(radius);
        pocket.CaptureRadiusSq = static_cast<float>(static_cast<double>(pocket.CaptureRadius) *
                                                    static_cast<double>(pocket.CaptureRadius));
        pockets.push_back(pocket);
    }
    return pockets;
}

std::vector<GuideSegment> PathSegments(const clsscene& scene) {
    const SceneRecord& s = scene.Data();
    std::vector<GuideSegment> segments(1);
    for (long p = 1; p <= s.PathCount; ++p) {
        const ScenePath& path = At(s.Paths, p);
        if (path.Kind != 0) continue;
        // Paths are not closed: 4 vertices give 3 segments, and 0 or 1 give none.
        for (long j = 1; j <= path.VertexCount - 1; ++j) {
            segments.push_back({scene.GetVertexPosition(At(path.Indices, j)),
                                scene.GetVertexPosition(At(path.Indices, j + 1))});
        }
    }
    return segments;
}
