#include "scene/sweeps.h"

#include <cmath>
#include <vector>

#include "foundation/line_geometry.h"
#include "foundation/turns.h"
#include "foundation/vector_math.h"
#include "scene/cls_scene.h"
#include "scene/scene_arrays.h"

namespace {

const Vec3 kZUp = {0, 0, 1};
const Vec2 kNoTexture = {0, 0};
const Vec3 kSweepNormal = {0, 0.1f, 1};
// The ring table of a sweep: one entry per profile vertex, 1..50.
constexpr long kMostProfileVertices = 50;

// The look-at frame of an eye, a target and an up direction: third axis
// Z = unit(target - eye), first X = unit(up x Z), second Y = Z x X. The frame
// takes a world point to ((p - eye).X, (p - eye).Y, (p - eye).Z).
Matrix LookAt(const Vec3& eye, const Vec3& target, const Vec3& up) {
    Matrix m;
    D3DXMatrixLookAtLH(m, eye, target, up);
    return m;
}

// The way back out of a look-at frame: (a, b, c) -> eye + a X + b Y + c Z.
// Built from the frame's axes rather than by a general inversion, so that a
// frame whose up lies along its view direction still gives a point.
Matrix FrameInverse(const Matrix& frame, const Vec3& eye) {
    Matrix m;
    m.m11 = frame.m11, m.m12 = frame.m21, m.m13 = frame.m31;
    m.m21 = frame.m12, m.m22 = frame.m22, m.m23 = frame.m32;
    m.m31 = frame.m13, m.m32 = frame.m23, m.m33 = frame.m33;
    m.m41 = eye.x, m.m42 = eye.y, m.m43 = eye.z, m.m44 = 1;
    return m;
}

Vec3 PathPosition(const clsscene& scene, const ScenePath& path, long i) {
    return scene.GetVertexPosition(At(path.Indices, i));
}

// Where the line through p along direction meets the cut plane; p itself when
// the line runs parallel to the plane (a path that doubles back on itself).
Vec3 OntoCut(const Vec3& p, const Vec3& direction, const Plane& cut) {
    Vec3 hit;
    if (!D3DXPlaneIntersectLine(hit, cut, p, Vec3Add(p, direction))) return p;
    return hit;
}

Plane PlaneThrough(const Vec3& point, const Vec3& normal) {
    Plane plane;
    D3DXPlaneFromPointNormal(plane, point, normal);
    return plane;
}

int16_t NewObject(clsscene& scene, const QString& name) {
    const int16_t o = scene.AddObject(name, 0, 0, 0, 0);
    scene.SetObjectInfo(o, name, false, true, false);
    return o;
}

}  // namespace

void Extrusion(clsscene& scene, const ExtrusionSpec& params) {
    const ScenePath profile = At(scene.Data().Paths, params.ProfilePath);
    const ScenePath sweep = At(scene.Data().Paths, params.SweepPath);
    const long m = profile.VertexCount;
    const long n = sweep.VertexCount;

    const int16_t object = NewObject(scene, QStringLiteral("Extrustion"));
    const bool closed = At(sweep.Indices, 1) == At(sweep.Indices, n);

    // The profile's own frame looks along its plane's normal.
    Vec3 profileNormal = kZUp;
    if (m >= 3) {
        const Vec3 v1 = PathPosition(scene, profile, 1);
        const Vec3 v2 = PathPosition(scene, profile, 2);
        const Vec3 v3 = PathPosition(scene, profile, 3);
        profileNormal = Vec3Normalize(Vec3Cross(Vec3Sub(v2, v1), Vec3Sub(v3, v1)));
    }
    const Matrix profileFrame = LookAt(params.origin, Vec3Add(params.origin, profileNormal), params.up);

    // Both directions point back along the path: incoming from the vertex to
    // the one before it, outgoing from the next vertex to this one.
    Vec3 incoming = {0, 0, 0};
    Vec3 outgoing = {0, 0, 0};
    std::vector<int16_t> ring(kMostProfileVertices + 1, 0);
    std::vector<int16_t> previousRing(kMostProfileVertices + 1, 0);

    for (long i = 1; i <= n; ++i) {
        const Vec3 p = PathPosition(scene, sweep, i);
        Plane cut;
        Matrix frame;
        Vec3 eye;
        if (i == n && !closed) {
            // An open end is cut square to its segment.
            const Vec3 q = PathPosition(scene, sweep, n - 1);
            eye = p;
            frame = LookAt(p, q, kZUp);
            cut = PlaneThrough(p, Vec3Normalize(Vec3Sub(p, q)));
        } else {
            const Vec3 next = PathPosition(scene, sweep, i < n ? i + 1 : 2);
            outgoing = Vec3Normalize(Vec3Sub(p, next));
            if (closed && i == 1) incoming = Vec3Normalize(Vec3Sub(PathPosition(scene, sweep, n - 1), p));
            // The mitre: square to the mean of the two segments.
            cut = PlaneThrough(p, Vec3Scale(Vec3Add(outgoing, incoming), 0.5f));
            eye = next;
            frame = LookAt(next, p, kZUp);
            incoming = outgoing;
        }
        const Matrix outward = FrameInverse(frame, eye);

        if (i > 1) scene.Addskin(params.MaterialIndex, false, object);
        for (long k = 1; k <= m; ++k) {
            const Vec3 local = Vec3Transform(PathPosition(scene, profile, k), profileFrame);
            const Vec3 placed = OntoCut(Vec3Transform(local, outward), outgoing, cut);
            const int16_t vi = static_cast<int16_t>(scene.addvert(placed));
            if (i > 1) {
                scene.Continueskin(At(previousRing, k), kNoTexture, kSweepNormal);
                scene.Continueskin(vi, kNoTexture, kSweepNormal);
            }
            At(ring, k) = vi;
        }
        std::swap(ring, previousRing);
    }
}

void Revolution(clsscene& scene, const RevolutionSpec& params) {
    const ScenePath profile = At(scene.Data().Paths, params.ProfilePath);
    const ScenePath axisPath = At(scene.Data().Paths, params.AxisPath);
    const long m = profile.VertexCount;

    const Vec3 a1 = PathPosition(scene, axisPath, 1);
    const Vec3 a2 = PathPosition(scene, axisPath, 2);
    const Vec3 axis = Vec3Normalize(Vec3Sub(a2, a1));
    const Segment axisLine = MakeSegment(a1, a2);

    // The reference point fixes where the turn starts: the profile's second
    // vertex, or its first when the second lies on the axis.
    Vec3 reference = PathPosition(scene, profile, 2);
    if (DistFromLine(reference, a1, a2) < 0.001f) reference = PathPosition(scene, profile, 1);
    const Matrix outward = FrameInverse(LookAt(a1, a2, Vec3Sub(reference, a1)), a1);

    const int16_t object =
        NewObject(scene, QStringLiteral("Revolution (") + QString::number(params.sides) + QStringLiteral(")"));

    auto select = [&scene](int16_t vi) { At(scene.Data().Vertices, vi).Selected = true; };
    auto axial = [&](const Vec3& p) { return Vec3Dot(Vec3Sub(p, a1), axis); };

    std::vector<int16_t> ring(static_cast<size_t>(m) + 1, 0);
    std::vector<int16_t> previousRing(static_cast<size_t>(m) + 1, 0);
    for (long step = params.FirstStep; step <= params.sides; ++step) {
        const float angle = static_cast<float>(step * kFullTurn) / params.sides;
        const double s = std::sin(static_cast<double>(angle));
        const double c = std::cos(static_cast<double>(angle));
        if (step > 0) {
            const int16_t si = scene.Addskin(params.MaterialIndex, false, object);
            At(scene.Data().Skins, si).Selected = true;
        }
        for (long k = 1; k <= m; ++k) {
            const Vec3 p = PathPosition(scene, profile, k);
            Vec3 foot;
            const float d = DistToLine(p, axisLine, foot);
            const float z = axial(p);
            const float across = static_cast<float>(s * d);
            const float up = static_cast<float>(c * d);
            const Vec3 world = Vec3Transform(MakeVec3(across, up, z), outward);
            int16_t vi = scene.vertIndex(world, 0.001f);
            if (vi == 0) vi = static_cast<int16_t>(scene.addvert(world));
            select(vi);
            if (step > 0) {
                // The normal stays in the revolution's own frame.
                const Vec3 normal = Vec3Normalize(MakeVec3(across, up, 0));
                scene.Continueskin(vi, Vec2{static_cast<float>(step) / params.sides, z}, normal);
                scene.Continueskin(At(previousRing, k), Vec2{static_cast<float>(step - 1) / params.sides, z},
                                   normal);
            }
            At(ring, k) = vi;
        }
        std::swap(ring, previousRing);
    }

    // The two ends of the axis, level with the profile's first and last vertices.
    for (long k : {1L, m}) {
        const Vec3 end = Vec3Add(a1, Vec3Scale(axis, axial(PathPosition(scene, profile, k))));
        select(static_cast<int16_t>(scene.addvert(end)));
    }
    scene.UpdateSkins(false);
}

void MakeRect(clsscene& scene, float x, float y, float w, float h, int32_t MaterialIndex) {
    SceneRecord& r = scene.Data();
    const int16_t material = ToInteger(MaterialIndex);
    r.VertexCount = 0;
    RedimFresh(r.Vertices, 4);
    r.SkinCount = 0;
    RedimFresh(r.Skins, 0);

    const Vec3 corners[4] = {{x, y, 0}, {x + w, y, 0}, {x, y + h, 0}, {x + w, y + h, 0}};
    const Vec2 texture[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (const Vec3& corner : corners) scene.addvert(corner);
    scene.Addskin(material, false, 0);
    for (int16_t i = 1; i <= 4; ++i) scene.Continueskin(i, texture[i - 1], kZUp);
}
