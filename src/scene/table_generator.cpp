#include "scene/table_generator.h"

#include <cmath>
#include <initializer_list>
#include <vector>

#include "foundation/turns.h"
#include "scene/cls_scene.h"
#include "scene/material_library.h"
#include "scene/scene_arrays.h"
#include "scene/skin_selection.h"
#include "scene/sweeps.h"

namespace {

// [v]: the nearest whole number, a half going to the even neighbour.
long NearestWhole(float v) { return ToInteger(static_cast<long>(std::nearbyint(static_cast<double>(v)))); }

// The point r from centre in the given direction, found as the place where a
// ray from centre + direction back to centre enters the sphere of radius r.
Vec3 ProbeFrom(const Vec3& centre, float r, const Vec3& direction) {
    Vec3 hit = centre;
    SphereProbe(centre, r, MakeSegment(Vec3Add(centre, direction), centre), hit);
    return hit;
}

int16_t NewVertex(clsscene& scene, const Vec3& p) { return static_cast<int16_t>(scene.addvert(p)); }

// A new path over existing vertices.
int16_t PathOver(clsscene& scene, std::initializer_list<int16_t> vertices) {
    const int16_t path = scene.AddPath();
    for (int16_t vi : vertices) scene.extendpath(vi);
    return path;
}

// A new path over new vertices at the given points.
int16_t PathThrough(clsscene& scene, const std::vector<Vec3>& points) {
    const int16_t path = scene.AddPath();
    for (const Vec3& p : points) scene.extendpath(NewVertex(scene, p));
    return path;
}

// A profile: points (u, w) across the rail and above the bed, drawn in the
// plane z = 0.
int16_t Profile(clsscene& scene, std::initializer_list<Vec2> points) {
    std::vector<Vec3> drawn;
    for (const Vec2& uw : points) drawn.push_back(MakeVec3(uw.x, uw.y, 0));
    return PathThrough(scene, drawn);
}

// Every profile of the table is drawn with its origin at (0, 0, 0) and up
// along +y; each sweep becomes one object.
void Sweep(clsscene& scene, int16_t profile, int16_t line, int16_t material) {
    ExtrusionSpec params;
    params.ProfilePath = profile;
    params.SweepPath = line;
    params.MaterialIndex = material;
    params.up = MakeVec3(0, 1, 0);
    params.origin = MakeVec3(0, 0, 0);
    Extrusion(scene, params);
}

// A sweep round a pocket, its skins wrapped in a cylindrical texture about the
// pocket's centre.
void PocketSweep(clsscene& scene, int16_t profile, int16_t line, int16_t material, const Vec3& centre) {
    const int16_t first = ToInteger(scene.skins() + 1L);
    Sweep(scene, profile, line, material);
    const int16_t last = scene.skins();
    SelectSkins(scene, first, last, true);
    ProjectCyl(scene, centre, 0.1f, 4);
    SelectSkins(scene, first, last, false);
}

}  // namespace

void MakeRecess(clsscene& scene, const Segment& rim) {
    const Vec3 centre = rim.start;
    const Vec3 d0 = Vec3Sub(rim.end, rim.start);
    const float radius = Vec3Length(d0);
    constexpr int kSides = 12;

    // The fan down to the pocket vertex, which aims at the first rim vertex.
    const int16_t pocket = NewVertex(scene, Vec3Add(centre, MakeVec3(0, 0, -0.2f)));
    scene.Addskin(3, true, 0);
    scene.Continueskin(pocket, Vec2{0.5f, 0.5f}, MakeVec3(0, 0, -1));
    scene.SetPocketAimPoint(pocket, ToInteger(scene.verts() + 1L));

    Vec3 rimAt[kSides];
    Vec2 fanTexture[kSides];
    Vec3 normal[kSides];
    int16_t rimVertex[kSides];
    for (int k = 0; k < kSides; ++k) {
        Matrix turn;
        D3DXMatrixRotationZ(turn, static_cast<float>(k * kFullTurn / kSides));
        const Vec3 d = Vec3Transform(d0, turn);
        rimAt[k] = Vec3Add(centre, d);
        rimVertex[k] = NewVertex(scene, rimAt[k]);
        fanTexture[k] = Vec2{0.5f + 0.4f * d.x / radius, 0.5f + 0.4f * d.y / radius};
        normal[k] = Vec3Normalize(Vec3Sub(rimAt[k], centre));
        scene.Continueskin(rimVertex[k], fanTexture[k], normal[k]);
    }
    scene.Continueskin(rimVertex[0], fanTexture[0], normal[0]);

    // The lip: the rim down to 0.005 below the bed, closed by repeating its
    // first two entries.
    scene.Addskin(3, false, 0);
    int16_t lipVertex[kSides];
    auto lipTexture = [&](int k) { return Vec2{fanTexture[k].x - 0.1f, fanTexture[k].y - 0.1f}; };
    for (int k = 0; k < kSides; ++k) {
        lipVertex[k] = NewVertex(scene, MakeVec3(rimAt[k].x, rimAt[k].y, -0.005f));
        scene.Continueskin(rimVertex[k], fanTexture[k], normal[k]);
        scene.Continueskin(lipVertex[k], lipTexture(k), normal[k]);
    }
    scene.Continueskin(rimVertex[0], fanTexture[0], normal[0]);
    scene.Continueskin(lipVertex[0], lipTexture(0), normal[0]);

    // The outer lip: from the lip up to the top ring at bed height.
    scene.Addskin(1, false, 0);
    int16_t firstLip = 0;
    int16_t firstTop = 0;
    for (int k = 0; k < kSides; ++k) {
        const int16_t top = NewVertex(scene, MakeVec3(rimAt[k].x, rimAt[k].y, 0));
        const int16_t lip = scene.vertIndex(MakeVec3(rimAt[k].x, rimAt[k].y, -0.005f), 0.001f);
        const float u = static_cast<float>(k) / kSides;
        scene.Continueskin(lip, Vec2{u, 0}, normal[k]);
        scene.Continueskin(top, Vec2{u, 1}, normal[k]);
        if (k == 0) firstLip = lip, firstTop = top;
    }
    scene.Continueskin(firstLip, Vec2{0, 0}, normal[0]);
    scene.Continueskin(firstTop, Vec2{0, 1}, normal[0]);
}

int16_t MakeEndLine(clsscene& scene, float xh, float yh, float t, float q, const Vec3& pocketEnd) {
    const float x = -xh - t;
    std::vector<Vec3> points;
    const long steps = NearestWhole(q - 1);
    for (long n = 0; n <= steps; ++n) points.push_back(MakeVec3(x, (-yh + 0.06f) * n / q, 0));
    // Short segments next to the pocket.
    points.push_back(MakeVec3(x, -yh + 0.06f, 0));
    points.push_back(MakeVec3(x, -yh + 0.04f, 0));
    points.push_back(MakeVec3(x, -yh + 0.02f, 0));
    points.push_back(pocketEnd);
    return PathThrough(scene, points);
}

int16_t MakeSideLine(clsscene& scene, float yh, float t, float r, float p, const Vec3& pocketSide) {
    std::vector<Vec3> points;
    // Short segments next to the corner pocket ...
    points.push_back(pocketSide);
    points.push_back(Vec3Add(pocketSide, MakeVec3(0.02f, 0, 0)));
    points.push_back(Vec3Add(pocketSide, MakeVec3(0.04f, 0, 0)));
    const Vec3 s1 = Vec3Add(pocketSide, MakeVec3(0.06f, 0, 0));
    points.push_back(s1);
    // ... p-ths of the way along the rail (the count is [p]) ...
    const Vec3 s2 = MakeVec3(-r - 0.06f, -yh - t, 0);
    const Vec3 span = Vec3Sub(s2, s1);
    const long steps = NearestWhole(p);
    for (long n = 1; n <= steps; ++n) points.push_back(Vec3Add(s1, Vec3Scale(span, n / p)));
    // ... and next to the middle pocket.
    points.push_back(Vec3Add(s2, MakeVec3(0.02f, 0, 0)));
    points.push_back(Vec3Add(s2, MakeVec3(0.04f, 0, 0)));
    points.push_back(Vec3Add(s2, MakeVec3(0.06f, 0, 0)));
    return PathThrough(scene, points);
}

void MakeTable(clsscene& scene, float wx, float hy, float a, float b, float c, float d, float e,
               float f, float g, float h, float i, float j, float /*k*/, float /*l*/, float /*m*/,
               float /*n*/, float /*o*/, float p, float q) {
    const float xh = wx / 2;
    const float yh = hy / 2;
    const float r = j / 2;
    const float t = static_cast<float>(j / std::sqrt(2.0));

    const int16_t mahogany = FindMaterial(QStringLiteral("mahogany"));
    const int16_t leather = FindMaterial(QStringLiteral("leather"));
    const int16_t cushion = FindMaterial(QStringLiteral("Cushion"));

    // The corner pocket aims at the bed's corner.
    const Vec3 corner = MakeVec3(-xh, -yh, 0);
    const Vec3 cornerCentre = ProbeFrom(corner, r, MakeVec3(-1, -1, 0));
    MakeRecess(scene, MakeSegment(cornerCentre, corner));
    const int16_t cornerRing = ToInteger(scene.verts() - 12L);  // top-ring vertex k is cornerRing + k

    // Its leather, round the back of the pocket from 165 to 285 degrees.
    const int16_t cornerArc = PathOver(scene, {ToInteger(cornerRing + 5L), ToInteger(cornerRing + 6L),
                                               ToInteger(cornerRing + 7L), ToInteger(cornerRing + 8L),
                                               ToInteger(cornerRing + 9L)});
    const float leatherTop = e / 1.175f;
    const int16_t leatherProfile =
        Profile(scene, {Vec2{a - (leatherTop + d), h + g - c - b}, Vec2{-(leatherTop + d), h + g - c},
                        Vec2{-leatherTop, h + g}, Vec2{0, h + g}, Vec2{0, 0}});
    PocketSweep(scene, leatherProfile, cornerArc, leather, cornerCentre);

    // The end rail and cushion.
    const Vec3 pocketEnd = ProbeFrom(cornerCentre, r, MakeVec3(-1, 1, 0));
    const int16_t rail = Profile(scene, {Vec2{a - (e + d), h + g - (c + b)}, Vec2{-(e + d), h + g - c},
                                         Vec2{-e, h + g}, Vec2{0, h + g}});
    const int16_t endLine = MakeEndLine(scene, xh, yh, t, q, pocketEnd);
    Sweep(scene, rail, endLine, mahogany);
    const int16_t cushionProfile = Profile(scene, {Vec2{0, h + g}, Vec2{f, h + g}, Vec2{f, h}, Vec2{f - i, 0}});
    Sweep(scene, cushionProfile, endLine, cushion);

    // The side rail and cushion.
    const Vec3 pocketSide = ProbeFrom(cornerCentre, r, MakeVec3(1, -1, 0));
    const int16_t sideLine = MakeSideLine(scene, yh, t, r, p, pocketSide);
    Sweep(scene, rail, sideLine, mahogany);
    Sweep(scene, cushionProfile, sideLine, cushion);

    // The middle pocket aims straight across the table.
    const Vec3 middleCentre = MakeVec3(0, -yh - t, 0);
    MakeRecess(scene, MakeSegment(middleCentre, Vec3Add(middleCentre, MakeVec3(0, r, 0))));
    const int16_t middleRing = ToInteger(scene.verts() - 12L);
    const Vec3 middleNear = ProbeFrom(middleCentre, r, MakeVec3(-1, 0, 0));

    // Its wall, from 180 to 270 degrees.
    const int16_t middleArc = PathOver(scene, {ToInteger(middleRing + 4L), ToInteger(middleRing + 5L),
                                               ToInteger(middleRing + 6L), ToInteger(middleRing + 7L)});
    const int16_t wall = Profile(scene, {Vec2{0, h + g}, Vec2{0, 0}});
    PocketSweep(scene, wall, middleArc, leather, middleCentre);

    // The rail's top and chamfer carried on behind the middle pocket.
    const int16_t tailLine = scene.AddPath();
    scene.extendpath(scene.vertIndex(middleNear, 0.001f));
    for (long k = 5; k <= 7; ++k) {
        const float x = scene.GetVertexPosition(ToInteger(middleRing + k)).x;
        scene.extendpath(NewVertex(scene, MakeVec3(x, -yh - t, 0)));
    }
    const std::vector<int16_t> railVertices = At(scene.Data().Paths, rail).Indices;
    const int16_t tailProfile = PathOver(scene, {At(railVertices, 1), At(railVertices, 2), At(railVertices, 3)});
    Sweep(scene, tailProfile, tailLine, leather);

    scene.UpdateSkins(true);
    while (scene.Data().PathCount > 0) scene.deletePath(scene.Data().PathCount);
    scene.optimize(0.001f, false);
}
