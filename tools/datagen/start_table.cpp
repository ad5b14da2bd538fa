// Writes the start table, tables/snooker7.scn and its set file: a full-size
// snooker table built with the scene's own operations. The table generator
// makes one quarter (corner pocket, end and side rails and cushions, middle
// pocket); a bed is laid over the quarter's playing area around the pocket
// holes, and the quarter is mirrored in x = 0 and then the half in y = 0, the
// copies' skins rewound so that they face the way the originals do. The
// middle pocket's recess is a full circle about x = 0 and is not copied by the
// first mirror. Then the head and foot points, the guide lines along the
// cushion noses, the lights, the game type and the cameras of the five
// default views.
// Usage: datagen_start_table <data folder>
#include <QCoreApplication>
#include <QDir>
#include <array>
#include <cmath>
#include <cstdio>
#include <exception>
#include <vector>

#include "scene/camera_record.h"
#include "foundation/foundation_state.h"
#include "foundation/vector_math.h"
#include "platform/gfx/d3dx_math.h"
#include "platform/system/program_error.h"
#include "scene/cls_scene.h"
#include "scene/scene_arrays.h"
#include "scene/selection_transforms.h"
#include "scene/table_generator.h"
#include "shipped_materials.h"

namespace {

using namespace datagen;

constexpr double kPi = 3.14159265358979323846;

// The measurements handed to the table generator, in metres. A 12 ft table:
// the cushion noses enclose 3.569 m by 1.778 m. The generator puts the
// pockets' end and side lines t = J / sqrt 2 outside the bed's half sizes and
// the noses F in front of those lines, so the bed is the playing area less
// 2 (t - F) each way. A corner pocket's mouth between the noses is
// J - F sqrt 2 wide: with J 0.13 and F 0.03 about 0.088, 1.4 balls of the
// usual 62.5 mm (the dialog's usual 0.105 and 0.045 leave 0.041, too narrow
// for a ball). The rest are the dialog's usual values.
struct TableLayout {
    float J = 0.13f, F = 0.03f;
    float r = J / 2;
    float t = J / static_cast<float>(std::sqrt(2.0));
    float X = 3.569f - 2 * (t - F);
    float Y = 1.778f - 2 * (t - F);
    float xh = X / 2, yh = Y / 2;
    float A = 0, B = 0.1f, C = 0.01f, D = 0.01f, E = 0.08f, G = 0.01f, H = 0.03f, I = 0.02f;
    float K = 0.07f, L = 0.02f, M = 0.01f, N = 0.01f, O = 0.07f, P = 5, Q = 4;

    // The lines the rails and cushions stand on, and the cushion noses.
    float EndLineX() const { return xh + t; }
    float SideLineY() const { return yh + t; }
    float NoseX() const { return EndLineX() - F; }
    float NoseY() const { return SideLineY() - F; }
    Vec3 CornerPocketCentre() const {
        const float d = r / static_cast<float>(std::sqrt(2.0));
        return {-xh - d, -yh - d, 0};
    }
    Vec3 MiddlePocketCentre() const { return {0, -SideLineY(), 0}; }
};

int16_t VertexAt(clsscene& scene, const Vec3& p) {
    const int16_t found = scene.vertIndex(p, 0.001f, 0);
    return found != 0 ? found : static_cast<int16_t>(scene.addvert(p));
}

// The corners of the bed in the quarter x <= 0, y <= 0, counter-clockwise seen
// from above: the centre, along the centre line to the end cushion's line,
// down to the corner pocket, round the pocket hole, along the side cushion's
// line to the middle pocket and round its hole back to the long axis.
std::vector<Vec3> QuarterBedOutline(const TableLayout& t) {
    std::vector<Vec3> outline;
    outline.push_back({0, 0, 0});
    outline.push_back({-t.EndLineX(), 0, 0});
    // The pocket circles are the recesses' top rings, 30 degrees apart.
    const Vec3 pc = t.CornerPocketCentre();
    for (int degrees = 135; degrees >= -45; degrees -= 30) {
        const double a = degrees * kPi / 180;
        outline.push_back({pc.x + t.r * static_cast<float>(std::cos(a)),
                           pc.y + t.r * static_cast<float>(std::sin(a)), 0});
    }
    const Vec3 pm = t.MiddlePocketCentre();
    for (int degrees = 180; degrees >= 90; degrees -= 30) {
        const double a = degrees * kPi / 180;
        outline.push_back({pm.x + t.r * static_cast<float>(std::cos(a)),
                           pm.y + t.r * static_cast<float>(std::sin(a)), 0});
    }
    return outline;
}

double Cross(const Vec3& o, const Vec3& a, const Vec3& b) {
    return (double(a.x) - o.x) * (double(b.y) - o.y) - (double(a.y) - o.y) * (double(b.x) - o.x);
}

bool InsideTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c) {
    return Cross(a, b, p) > 0 && Cross(b, c, p) > 0 && Cross(c, a, p) > 0;
}

// Cuts a simple counter-clockwise polygon into triangles, ear by ear.
std::vector<std::array<size_t, 3>> Triangulate(const std::vector<Vec3>& polygon) {
    std::vector<size_t> left(polygon.size());
    for (size_t i = 0; i < left.size(); ++i) left[i] = i;
    std::vector<std::array<size_t, 3>> triangles;
    while (left.size() > 3) {
        bool cut = false;
        for (size_t k = 0; k < left.size() && !cut; ++k) {
            const size_t a = left[(k + left.size() - 1) % left.size()];
            const size_t b = left[k];
            const size_t c = left[(k + 1) % left.size()];
            if (Cross(polygon[a], polygon[b], polygon[c]) <= 1e-12) continue;
            bool empty = true;
            for (size_t other : left) {
                if (other == a || other == b || other == c) continue;
                if (InsideTriangle(polygon[other], polygon[a], polygon[b], polygon[c])) empty = false;
            }
            if (!empty) continue;
            triangles.push_back({a, b, c});
            left.erase(left.begin() + static_cast<long>(k));
            cut = true;
        }
        if (!cut) RaiseError(QStringLiteral("The bed outline cannot be cut into triangles"), 5);
    }
    triangles.push_back({left[0], left[1], left[2]});
    return triangles;
}

// The bed of the quarter: one triangle per skin, material 1, sharing the
// pocket rings' vertices, textured across the whole bed.
void AddQuarterBed(clsscene& scene, const TableLayout& t) {
    const int16_t bed = scene.AddObject(QStringLiteral("Bed"), 0, 0, 0, 0);
    scene.SetObjectInfo(bed, QStringLiteral("Bed"), false, true, true);
    const std::vector<Vec3> outline = QuarterBedOutline(t);
    std::vector<int16_t> vertices;
    for (const Vec3& p : outline) vertices.push_back(VertexAt(scene, p));
    for (const auto& tri : Triangulate(outline)) {
        scene.Addskin(kCloth, false, bed);
        for (size_t corner : tri) {
            const Vec3& p = outline[corner];
            scene.Continueskin(vertices[corner],
                               {p.x / (2 * t.EndLineX()) + 0.5f, p.y / (2 * t.SideLineY()) + 0.5f},
                               {0, 0, 1});
        }
    }
}

void SelectSkins(clsscene& scene, bool selected) {
    SceneRecord& s = scene.Data();
    for (int16_t si = 1; si <= s.SkinCount; ++si) At(s.Skins, si).Selected = selected;
    for (int16_t v = 1; v <= s.VertexCount; ++v) At(s.Vertices, v).Selected = false;
}

// Whether every vertex of skin si has its mirror image in x = 0 among the
// skin's own vertices: such a skin is its own mirror copy.
bool OwnMirrorImage(const clsscene& scene, int16_t si) {
    const Skin& skin = At(scene.Data().Skins, si);
    for (int k = 1; k <= skin.VertexCount; ++k) {
        const Vec3 p = scene.GetVertexPosition(At(skin.Indices, k));
        bool found = false;
        for (int j = 1; j <= skin.VertexCount && !found; ++j) {
            const Vec3 q = scene.GetVertexPosition(At(skin.Indices, j));
            found = std::fabs(q.x + p.x) < 0.001f && std::fabs(q.y - p.y) < 0.001f &&
                    std::fabs(q.z - p.z) < 0.001f;
        }
        if (!found) return false;
    }
    return true;
}

Matrix Mirror(float sx, float sy) {
    Matrix m;
    D3DXMatrixScaling(m, sx, sy, 1);
    return m;
}

void MirrorQuarterIntoTable(clsscene& scene) {
    SelectSkins(scene, true);
    for (int16_t si = 1; si <= scene.skins(); ++si)
        if (OwnMirrorImage(scene, si)) At(scene.Data().Skins, si).Selected = false;
    TransformSelected(scene, Mirror(-1, 1), true, true, 1);
    SelectSkins(scene, true);
    TransformSelected(scene, Mirror(1, -1), true, true, 2);
    SelectSkins(scene, false);
}

// The pocket recesses belong to no object: they go into one that collides,
// since a ball dropping into a pocket settles there when it meets the fan.
void GroupPockets(clsscene& scene) {
    const int16_t pockets = scene.AddObject(QStringLiteral("Pockets"), 0, 0, 0, 0);
    scene.SetObjectInfo(pockets, QStringLiteral("Pockets"), false, true, true);
    SceneRecord& s = scene.Data();
    for (int16_t si = 1; si <= s.SkinCount; ++si)
        if (At(s.Skins, si).ObjectIndex == 0) At(s.Skins, si).ObjectIndex = pockets;
    for (int16_t o = 1; o <= s.ObjectCount; ++o) {
        SceneObject& object = At(s.Objects, o);
        object.visible = true;
        object.Collide = true;
    }
}

void AddGuideLine(clsscene& scene, const Vec3& from, const Vec3& to) {
    const int16_t path = scene.AddPath();
    scene.extendpath(static_cast<int16_t>(scene.addvert(from)));
    scene.extendpath(static_cast<int16_t>(scene.addvert(to)));
    At(scene.Data().Paths, path).Selected = false;
}

// The guide lines run along the cushion noses, one per cushion.
void AddGuideLines(clsscene& scene, const TableLayout& t) {
    const float nx = t.NoseX(), ny = t.NoseY();
    for (float side : {-1.0f, 1.0f}) {
        AddGuideLine(scene, {side * nx, -t.yh, 0}, {side * nx, t.yh, 0});
        AddGuideLine(scene, {-t.xh, side * ny, 0}, {-t.r, side * ny, 0});
        AddGuideLine(scene, {t.r, side * ny, 0}, {t.xh, side * ny, 0});
    }
}

// Three shades over the table light the table; the balls have their own
// three, dimmer: a ball's top faces all three shades at once and under them
// would take three to four times its colour, so that a brown drew as yellow
// and a pink as white. Under the ball lights the brightest top takes about
// its own colour.
void AddLights(clsscene& scene) {
    constexpr float kBallLight = 0.2f;
    SceneRecord& s = scene.Data();
    s.LightCount = 0;
    s.Lights.resize(1);
    for (float x : {-1.1f, 0.0f, 1.1f}) {
        scene.Addlight({x, 0, 1.3f}, {0, 0, -1}, 1);
        SceneLight& light = At(s.Lights, s.LightCount);
        light.name = QStringLiteral("Shade %1").arg(s.LightCount);
        light.Range = 4;
        light.AffectsBalls = false;
    }
    for (float x : {-1.1f, 0.0f, 1.1f}) {
        scene.Addlight({x, 0, 1.3f}, {0, 0, -1}, 1);
        SceneLight& light = At(s.Lights, s.LightCount);
        light.name = QStringLiteral("Ball light %1").arg(s.LightCount - 3);
        light.Range = 4;
        light.r = light.g = light.b = kBallLight;
        light.AffectsObjects = false;
    }
}

CameraRecord Camera(const Vec3& position, const Vec3& focus, const Vec3& up, float fov,
                    int16_t type, float orthoWidth = 0, float orthoHeight = 0) {
    CameraRecord c;
    c.position = position;
    c.focus = focus;
    c.up = up;
    c.near = 0.1f;
    c.far = 100;
    c.fov = fov;
    c.OrthoWidth = orthoWidth;
    c.OrthoHeight = orthoHeight;
    c.CameraType = type;
    c.aspect = 1;
    return c;
}

// The cameras of the five default views: overhead, score panel, chat, help
// and the cue camera behind the baulk line.
std::vector<CameraRecord> ViewCameras(const TableLayout& t) {
    const float pi = 3.1415926784f;
    const float baulkX = -t.NoseX() + 2 * t.NoseX() * static_cast<float>(0.74 / 3.66);
    return {
        Camera({0, 0.1f, 10}, {0, 0, 0}, {0, 1, 0}, pi / 15, 7, 4, 2),
        Camera({0, 3, 1}, {0, 0, 0}, {0, 1, 0}, pi / 2, 5),
        Camera({0, 0, 1}, {0, 0, 0}, {0, 0, 0}, pi / 2, 8),
        Camera({0, 0.1f, 1}, {0, 0, 0}, {0, 0, 0}, pi / 2, 6),
        Camera({baulkX - 2, 0, 0.9f}, {baulkX + 1, 0, 0}, {0, 0, 1}, pi / 3, 3),
    };
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: datagen_start_table <data folder>\n");
        return 2;
    }
    const QString data = QString::fromLocal8Bit(argv[1]);
    try {
        Shared().ProgramFolder = data + QStringLiteral("/");
        MaterialLibrary library = ShippedMaterials();
        InstallMaterialLibrary(&library);

        const TableLayout t;
        clsscene scene;
        MakeTable(scene, t.X, t.Y, t.A, t.B, t.C, t.D, t.E, t.F, t.G, t.H, t.I, t.J, t.K, t.L, t.M,
                  t.N, t.O, t.P, t.Q);
        const char* names[] = {"Corner leather", "End rail", "End cushion", "Side rail",
                               "Side cushion",   "Middle leather", "Rail tail"};
        for (int16_t o = 1; o <= scene.objects() && o <= 7; ++o)
            scene.SetObjectInfo(o, QString::fromLatin1(names[o - 1]), false, true, true);
        AddQuarterBed(scene, t);
        scene.UpdateSkins(true);
        MirrorQuarterIntoTable(scene);
        GroupPockets(scene);

        scene.footvert(static_cast<int16_t>(scene.addvert({-t.NoseX(), 0, 0})));
        scene.headvert(static_cast<int16_t>(scene.addvert({t.NoseX(), 0, 0})));
        AddGuideLines(scene, t);
        AddLights(scene);
        scene.DefaultGameType(2);
        scene.setwidthHeight(2 * t.EndLineX(), 2 * t.SideLineY());
        scene.UpdateSkins(true);

        QDir().mkpath(data + QStringLiteral("/tables"));
        const QString base = data + QStringLiteral("/tables/snooker7");
        scene.save(base + QStringLiteral(".scn"), 5, ViewCameras(t));
        scene.WriteSetFile(base + QStringLiteral(".set"));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "datagen_start_table: %s\n", e.what());
        return 1;
    }
    return 0;
}
