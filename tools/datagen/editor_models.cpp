// Writes the scenes the table editor opens as parts:
//   lights/PointLight.scn, SpotLight.scn, DirectionalLight.scn  the markers
//     drawn at the scene's lights, a fifth of their size, their +z axis along
//     the light's direction: a bulb, a cone opening along +z, an arrow along +z
//   tables/stalk.scn, tables/leaf.scn  the parts the plant grower puts at each
//     bud, their +z axis along the bud's direction and +y towards its up
//     vertex; a stalk ends in two buds, so the plant branches as it grows.
// Usage: datagen_editor_models <data folder>
#include <QCoreApplication>
#include <QDir>
#include <cmath>
#include <cstdio>
#include <exception>
#include <vector>

#include "foundation/foundation_state.h"
#include "scene/cls_scene.h"
#include "scene/scene_arrays.h"
#include "scene/sweeps.h"
#include "shipped_materials.h"

namespace {

using namespace datagen;

constexpr double kPi = 3.14159265358979323846;

struct Point2 {
    float radius;
    float z;
};

// Turns the profile (radius, z) about the z axis in sides steps.
void Turn(clsscene& scene, const std::vector<Point2>& profile, int16_t sides, int16_t material) {
    const int16_t axis = scene.AddPath();
    scene.extendpath(static_cast<int16_t>(scene.addvert({0, 0, 0})));
    scene.extendpath(static_cast<int16_t>(scene.addvert({0, 0, 1})));
    const int16_t outline = scene.AddPath();
    for (const Point2& p : profile)
        scene.extendpath(static_cast<int16_t>(scene.addvert({p.radius, 0, p.z})));
    RevolutionSpec shape;
    shape.ProfilePath = outline;
    shape.AxisPath = axis;
    shape.sides = sides;
    shape.FirstStep = 0;
    shape.MaterialIndex = material;
    Revolution(scene, shape);
}

// The parts keep no construction paths.
void Finish(clsscene& scene) {
    while (scene.Data().PathCount > 0) scene.deletePath(scene.Data().PathCount);
    SceneRecord& s = scene.Data();
    for (int16_t v = 1; v <= s.VertexCount; ++v) At(s.Vertices, v).Selected = false;
    for (int16_t si = 1; si <= s.SkinCount; ++si) At(s.Skins, si).Selected = false;
    scene.UpdateSkins(true);
}

clsscene PointLightModel() {
    clsscene scene;
    std::vector<Point2> bulb;
    for (int k = 0; k <= 8; ++k) {
        const double a = -kPi / 2 + kPi * k / 8;
        bulb.push_back({static_cast<float>(0.5 * std::cos(a)), static_cast<float>(0.5 * std::sin(a))});
    }
    bulb.front().radius = 0;
    bulb.back().radius = 0;
    Turn(scene, bulb, 12, kLamp);
    Finish(scene);
    return scene;
}

clsscene SpotLightModel() {
    clsscene scene;
    // A closed cone: apex at the light, opening along +z, and its rim.
    Turn(scene, {{0, 0}, {0.18f, 0.15f}, {0.4f, 0.9f}, {0, 0.9f}}, 12, kLamp);
    Finish(scene);
    return scene;
}

clsscene DirectionalLightModel() {
    clsscene scene;
    Turn(scene, {{0, -0.6f}, {0.08f, -0.6f}, {0.08f, 0.3f}, {0.25f, 0.3f}, {0, 0.8f}}, 10, kLamp);
    Finish(scene);
    return scene;
}

// A bud at (x, y, z) pointing along d, its up vertex above it along +y.
void AddBudAt(clsscene& scene, const Vec3& at, const Vec3& d) {
    scene.AddBud(static_cast<int16_t>(scene.addvert(at)));
    scene.BudAt(static_cast<int16_t>(scene.addvert({at.x + d.x, at.y + d.y, at.z + d.z})));
    scene.BudUp(static_cast<int16_t>(scene.addvert({at.x, at.y + 0.05f, at.z})));
}

clsscene StalkModel() {
    clsscene scene;
    const float length = 0.2f;
    Turn(scene, {{0.012f, 0}, {0.009f, length * 0.5f}, {0.006f, length}}, 6, kStalk);
    AddBudAt(scene, {0, 0, length}, {0.05f, 0, 0.1f});
    AddBudAt(scene, {0, 0, length}, {-0.05f, 0.02f, 0.1f});
    Finish(scene);
    return scene;
}

clsscene LeafModel() {
    clsscene scene;
    const int16_t leaf = scene.AddObject(QStringLiteral("Leaf"), 0, 0, 0, 0);
    scene.SetObjectInfo(leaf, QStringLiteral("Leaf"), false, true, false);
    // One strip from the stem along +z, widest a third of the way, bending
    // down a little at the tip; both faces, so it shows from either side.
    const float length = 0.12f;
    const float widths[] = {0.004f, 0.03f, 0.035f, 0.028f, 0.015f, 0.002f};
    const int rows = 6;
    for (int face = 0; face < 2; ++face) {
        scene.Addskin(kLeaf, false, leaf);
        for (int k = 0; k < rows; ++k) {
            const float z = length * k / (rows - 1);
            const float sag = -0.02f * (z / length) * (z / length);
            const float w = widths[k] / 2;
            const float v = static_cast<float>(k) / (rows - 1);
            const Vec3 normal{0, face == 0 ? 1.0f : -1.0f, 0};
            const int16_t a = static_cast<int16_t>(scene.addvert({-w, sag, z}));
            const int16_t b = static_cast<int16_t>(scene.addvert({w, sag, z}));
            if (face == 0) {
                scene.Continueskin(a, {0, v}, normal);
                scene.Continueskin(b, {1, v}, normal);
            } else {
                scene.Continueskin(b, {1, v}, normal);
                scene.Continueskin(a, {0, v}, normal);
            }
        }
    }
    scene.optimize(0.0001f);
    Finish(scene);
    return scene;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: datagen_editor_models <data folder>\n");
        return 2;
    }
    const QString data = QString::fromLocal8Bit(argv[1]);
    try {
        Shared().ProgramFolder = data + QStringLiteral("/");
        MaterialLibrary library = ShippedMaterials();
        InstallMaterialLibrary(&library);
        QDir().mkpath(data + QStringLiteral("/lights"));
        QDir().mkpath(data + QStringLiteral("/tables"));
        const struct {
            const char* file;
            clsscene (*make)();
        } parts[] = {
            {"/lights/PointLight.scn", PointLightModel},
            {"/lights/SpotLight.scn", SpotLightModel},
            {"/lights/DirectionalLight.scn", DirectionalLightModel},
            {"/tables/stalk.scn", StalkModel},
            {"/tables/leaf.scn", LeafModel},
        };
        for (const auto& part : parts) part.make().save(data + QString::fromLatin1(part.file), 0, {});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "datagen_editor_models: %s\n", e.what());
        return 1;
    }
    return 0;
}
