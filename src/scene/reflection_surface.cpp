#include "scene/reflection_surface.h"

#include <cmath>
#include <vector>

#include "foundation/vector_math.h"
#include "scene/cls_scene.h"

namespace {

const Vec3 kDown = {0, 0, -1};

// How much of each atlas tile a face uses.
constexpr float kTileUse = 0.96f;

// The grid's coordinates: from -0.5 in steps of 0.1, added up in single
// precision, while they stay within 0.5. That gives 11 values, the sixth
// a little off 0 and the last a little below 0.5.
std::vector<float> GridValues() {
    std::vector<float> values;
    for (float v = -0.5f; v <= 0.5f; v += 0.1f) values.push_back(v);
    return values;
}

// One face of the cube: its grid point for the outer value s and the inner
// value t, and the texture coordinates of its entries.
struct Face {
    Vec3 (*point)(float s, float t);
    float (*u)(float s);          // of the new vertex
    float (*previousU)(float s);  // given to the previous column's vertex
    float vOffset;                // the atlas row
    bool previousFirst;           // entry order in the strip
};

float FirstRowU(float s) { return (1 - (kTileUse * s + 0.5f)) / 3; }
float SecondRowU(float s) { return (kTileUse * s + 0.5f) / 3; }

const Face kFaces[] = {
    // Bottom.
    {[](float s, float t) { return Vec3{s, t, -0.5f}; }, FirstRowU,
     [](float s) { return FirstRowU(s) + 0.1f / 3; }, 0, false},
    // Side y = +0.5.
    {[](float s, float t) { return Vec3{s, 0.5f, t}; }, [](float s) { return FirstRowU(s) + 1.0f / 3; },
     [](float s) { return FirstRowU(s) + 1.0f / 3 + 0.1f / 3; }, 0, false},
    // Side x = +0.5.
    {[](float s, float t) { return Vec3{0.5f, t, s}; }, [](float s) { return FirstRowU(s) + 2.0f / 3; },
     [](float s) { return FirstRowU(s) + 2.0f / 3 + 0.1f / 3; }, 0, false},
    // Side x = -0.5.
    {[](float s, float t) { return Vec3{-0.5f, t, s}; }, SecondRowU,
     [](float s) { return (kTileUse * s + 0.4f) / 3; }, 0.5f, true},
    // Side y = -0.5.
    {[](float s, float t) { return Vec3{s, -0.5f, t}; }, [](float s) { return SecondRowU(s) + 1.0f / 3; },
     [](float s) { return (kTileUse * s + 0.4f) / 3 + 1.0f / 3; }, 0.5f, true},
};

}  // namespace

Vec3 ReflectPoint(const Vec3& v) {
    const Vec3 n = Vec3Normalize(v);
    const float c = Vec3Dot(n, kDown);
    if (c == 1) return v;
    // Turning about down x n carries down towards n; the opposite sense
    // carries v towards down.
    const float half = static_cast<float>(std::acos(static_cast<double>(c)) / 2);
    Matrix turn;
    D3DXMatrixRotationAxis(turn, Vec3Cross(kDown, n), -half);
    return Vec3Transform(v, turn);
}

void MakeReflectionMesh(clsscene& scene) {
    const std::vector<float> values = GridValues();
    const long perColumn = static_cast<long>(values.size());
    const Vec3 origin = {0, 0, 0};
    for (const Face& face : kFaces) {
        for (size_t column = 0; column < values.size(); ++column) {
            const float s = values[column];
            const bool first = column == 0;
            if (!first) scene.Addskin(1, false, 0);
            for (const float t : values) {
                Vec3 onSphere = origin;
                SphereProbe(origin, 0.5f, MakeSegment(face.point(s, t), origin), onSphere);
                const Vec3 position = ReflectPoint(onSphere);
                const int16_t made = static_cast<int16_t>(scene.addvert(position));
                if (first) continue;
                const int16_t previous = static_cast<int16_t>(made - perColumn);
                const float v = (1 - (kTileUse * t + 0.5f)) / 2 + face.vOffset;
                const Vec2 madeTexture = {face.u(s), v};
                const Vec2 previousTexture = {face.previousU(s), v};
                const Vec3 normal = Vec3Normalize(position);
                if (face.previousFirst) {
                    scene.Continueskin(previous, previousTexture, normal);
                    scene.Continueskin(made, madeTexture, normal);
                } else {
                    scene.Continueskin(made, madeTexture, normal);
                    scene.Continueskin(previous, previousTexture, normal);
                }
            }
        }
    }
    scene.UpdateSkins(false);
}
