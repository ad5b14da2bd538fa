/*
 * Turns the scene's 1-based records into device draws for the table editor. Skins and light
 * markers are drawn at once, while lines and labels are queued first and sent together. DrawBuds
 * and DrawHighlightSkin queue through DrawCollisionEdge and then draw; DrawEditorLabels does the
 * same with LabelVertex, whereas LabelAllVertices, LabelBud and the two collision operations only
 * queue and leave the drawing to their caller. LabelAxes must run before LabelVertex, which uses
 * the across_ and up_ it stores. Texture, lighting and world transform are shared device state, so
 * the order of the draws matters.
 */
#include "render/scene_drawing.h"
#include "foundation/interaction_modes.h"

#include <QString>
#include <QWidget>
#include <algorithm>

#include "engine/cls_camera.h"
#include "engine/cls_d3d_engine.h"
#include "engine/cls_view.h"
#include "engine/dx_colours.h"
#include "engine/engine_parts.h"
#include "engine/vertex_arrays.h"
#include "engine/vertex_builders.h"
#include "engine/view_host.h"
#include "foundation/vector_math.h"
#include "platform/gfx/d3dx_math.h"
#include "platform/gfx/render_states.h"
#include "render/light_models.h"
#include "scene/material_library.h"
#include "scene/scene_arrays.h"
#include "scene/scene_record.h"

namespace {

// The editor's modes this drawing tells apart.
constexpr int32_t kBuildingStrip = 8;
constexpr int32_t kBuildingFan = 16;
constexpr int32_t kBuildingPath = 24;
constexpr int32_t kFirstTexturingMode = kGrabTexturePoint;
constexpr int32_t kLastTexturingMode = kStretchTextureAspect;

constexpr float kLightMarkerScale = 0.2f;
// Tilted slightly off vertical, so that a light pointing straight down is not parallel to it,
// which would leave the look-at matrix without a sideways axis.
constexpr Vec3 kLightMarkerUp{0.01f, 0, 1};
constexpr float kAimLabelRise = 0.01f;
constexpr float kWhiskerLength = 0.05f;
// Counted in vertices, so 10000 segments.
constexpr int kLineQueueLimit = 20000;
// Corners one skin may have in the mesh vertex array.
constexpr int kMostSkinCorners = 1501;

const QString kSceneBlank = QStringLiteral("pics\\blank.png");
const QString kWords = QStringLiteral("pics\\words.png");

// The corners go left to right, then down a row. Cell(191, 51) spans u 191/255 to 205/255 and v
// 51/255 to 65/255.
QuadUVs Cell(float x, float y) {
    constexpr float kCell = 14, kGrid = 255;
    return {Vec2{x / kGrid, y / kGrid}, Vec2{(x + kCell) / kGrid, y / kGrid}, Vec2{x / kGrid, (y + kCell) / kGrid},
            Vec2{(x + kCell) / kGrid, (y + kCell) / kGrid}};
}

Vec3 VertexAt(const SceneRecord& s, int16_t v) { return At(s.Vertices, v).Position; }

// Object 0 means the skin belongs to none; testing it first keeps index 0 from being looked up in
// s.Objects.
bool Drawable(const SceneRecord& s, const Skin& skin) {
    return skin.ObjectIndex == 0 || At(s.Objects, skin.ObjectIndex).visible;
}

}  // namespace

// The values fill the struct by position, so they must follow its field order. The arguments are
// alpha, red, green, blue, specular power and ambient factor: 1, 1, 0, 1 is opaque magenta.
EditorMaterials MakeEditorMaterials() {
    return {MakeMaterial(1, 1, 1, 0, 0, 0.5f), MakeMaterial(1, 1, 1, 1, 0, 0.4f), MakeMaterial(1, 1, 0, 1, 0, 0.5f),
            MakeMaterial(1, 1, 0.1f, 0.1f, 0, 0.5f)};
}

LabelPictures MakeLabelPictures() { return {Cell(191, 51), Cell(210, 51), Cell(225, 51)}; }

// The engine, pool and window are held by reference and must outlive this object.
SceneDrawing::SceneDrawing(ClsD3dEngine& engine, EngineTexturePool& pool, const SceneDrawingWindow& window)
    : engine_(engine), pool_(pool), window_(window), materials_(MakeEditorMaterials()),
      labels_(MakeLabelPictures()) {}

void SceneDrawing::DrawSkinsOfMaterial(const SceneRecord& s, int16_t m) {
    engine_.SetMaterial(materials_.Plain);
    const int32_t mode = window_.mode();
    const bool tints = !(mode >= kFirstTexturingMode && mode <= kLastTexturingMode) && !window_.StripFormVisible();
    for (int16_t si = 1; si <= s.SkinCount; ++si) {
        const Skin& skin = At(s.Skins, si);
        if (skin.MaterialIndex != m || !Drawable(s, skin)) continue;
        // Set before the tint, so that the tint's material replaces the library's and not the
        // other way round.
        engine_.SetMyMaterial(m);
        const D3DMaterial* tint = nullptr;
        // Tested first and without tints, so a degenerate skin shows red even in the texturing
        // modes or with the dialog open.
        if (skin.Degenerate) {
            tint = &materials_.Degenerate;
        } else if (tints && si == s.Highlight.skin) {
            tint = &materials_.Highlight;
        } else if (tints && skin.Selected) {
            tint = &materials_.Selection;
        }
        if (tint) {
            engine_.SetMaterial(*tint);
            engine_.SpecularEnable(false, false);
        }
        DrawSkinsBuffered(s, si);
        engine_.SpecularEnable(true, false);
    }
    engine_.AlphaBlend(false);
    engine_.SetAlphaArg(D3DTA_TEXTURE, false);
}

void SceneDrawing::DrawSkinsBuffered(const SceneRecord& s, int16_t si) {
    const Skin& skin = At(s.Skins, si);
    const int n = skin.VertexCount;
    // Checked before the first write, so an oversized skin never runs past the end of MeshVerts.
    if (n > kMostSkinCorners) RaiseError(QStringLiteral("Subscript out of range"), 9);
    for (int i = 1; i <= n; ++i) {
        const Vec3 p = VertexAt(s, At(skin.Indices, i));
        const Vec2 uv = At(skin.TexCoords, i);
        // A strip's corner i starts triangle i; its last two corners start
        // none and keep the last triangle's normal.
        const int ni = skin.isfan ? i : std::min(i, n - 2);
        // In a strip of 5 corners, corners 1 to 3 take normals 1 to 3, and 4 and 5 take normal 3.
        // The max keeps the index at 1 for a two-corner strip, where n - 2 is 0.
        const Vec3 normal = At(skin.Normals, std::max(ni, 1));
        MeshVerts[static_cast<size_t>(i - 1)] = MeshVertex{p.x, p.y, p.z, normal.x, normal.y, normal.z, uv.x, uv.y};
    }
    engine_.DrawVertexRecord(static_cast<int16_t>(n), skin.isfan, D3DCULL_CCW);
}

void SceneDrawing::DrawLights(const SceneRecord& s) {
    LightModels& models = LightModelSet();
    const MaterialLibrary& library = ::Materials();
    Matrix scale, look, inverse, world;
    D3DXMatrixScaling(scale, kLightMarkerScale, kLightMarkerScale, kLightMarkerScale);
    for (int16_t i = 1; i <= s.LightCount; ++i) {
        const SceneLight& light = At(s.Lights, i);
        D3DXMatrixLookAtLH(look, light.Position, Vec3Add(light.Position, light.Direction), kLightMarkerUp);
        // The look-at matrix takes the world into the light's frame; its inverse places the marker
        // in the world.
        D3DXMatrixInverse(inverse, nullptr, look);
        // Scaling comes first, about the marker's own origin. The other way round, the light's
        // position would shrink too: a height of 2 would become 0.4.
        D3DXMatrixMultiply(world, scale, inverse);
        engine_.SetWorld(0, world);
        for (int16_t m = 1; m <= library.count; ++m) {
            if (!models.UsesMaterial(light.LightType, m)) continue;
            engine_.SetMyMaterial(m);
            if (i == s.Highlight.light) {
                engine_.SetMaterial(materials_.Highlight);
            } else if (light.Selected) {
                engine_.SetMaterial(materials_.Selection);
            }
            models.DrawSubset(light.LightType, m);
        }
    }
    engine_.SetWorld(0, IdentityMatrix());
}

// An At or Up of 0 has no line. Lighting is still off on return.
void SceneDrawing::DrawBuds(const SceneRecord& s) {
    for (int32_t b = 1; b <= s.BudCount; ++b) {
        const Bud& bud = At(s.Buds, b);
        if (bud.At > 0) DrawCollisionEdge(s, bud.Origin, bud.At, kBudDirectionColour);
        if (bud.Up > 0) DrawCollisionEdge(s, bud.Origin, bud.Up, kBudUpColour);
    }
    // Plain white under the lines, so they show in their own colours rather
    // than tinted by the texture the last skin or light marker left bound.
    pool_.SetTexture(kSceneBlank, false);
    engine_.SetFVF(kLineVertexFvf, false);
    engine_.Lighting(false, false);
    engine_.DrawBufferedLineList();
}

void SceneDrawing::DrawHighlightSkin(const SceneRecord& s) {
    pool_.SetTexture(kSceneBlank, false);
    const int16_t highlit = s.Highlight.skin;
    // Stays 0 with nothing highlighted or for a skin without an object; the object != 0 test below
    // then stops all objectless skins from matching each other.
    const int16_t object = highlit != 0 ? At(s.Skins, highlit).ObjectIndex : int16_t{0};
    for (int16_t si = 1; si <= s.SkinCount; ++si) {
        const Skin& skin = At(s.Skins, si);
        for (int t = 1; t <= skin.VertexCount - 2; ++t) {
            int32_t colour = 0;
            if (si == highlit && t == s.Highlight.triangle) {
                colour = kHighlitTriangleColour;
            } else if (si == highlit || (object != 0 && skin.ObjectIndex == object)) {
                colour = kHighlitSkinColour;
            } else if (skin.Selected) {
                colour = kSelectedColour;
            } else {
                continue;
            }
            // Triangle 3 has corners 1, 4, 5 in a fan and 3, 4, 5 in a strip.
            const int first = skin.isfan ? 1 : t;
            const int16_t a = At(skin.Indices, first);
            const int16_t b = At(skin.Indices, t + 1);
            const int16_t c = At(skin.Indices, t + 2);
            // Three edges make 6 queued vertices per triangle, and an edge shared by two outlined
            // triangles is queued twice.
            DrawCollisionEdge(s, a, b, colour);
            DrawCollisionEdge(s, b, c, colour);
            DrawCollisionEdge(s, c, a, colour);
        }
    }
    engine_.SetFVF(kLineVertexFvf, false);
    engine_.Lighting(false, false);
    engine_.DrawBufferedLineList();
    engine_.SetFVF(kMeshVertexFvf, false);
}

void SceneDrawing::LabelAxes() {
    // Zeroed first, so that without a current view the labels shrink to points rather than keep an
    // older camera's axes.
    across_ = {};
    up_ = {};
    const ClsView* view = TheViewHost().Currentview();
    if (!view) return;
    const float g = window_.GridMinor();
    const Vec3 F = Vec3Normalize(Vec3Sub(view->camera.GetFocus(), view->camera.GetPosition()));
    const Vec3 R = Vec3Normalize(Vec3Cross(F, Vec3{0, 0, 1}));
    const Vec3 U = Vec3Normalize(Vec3Cross(F, R));
    // With spacing 0.5 and the camera looking along +y, across_ is (-0.1, 0, 0) and up_ is (0, 0,
    // -0.1).
    across_ = Vec3Scale(R, -g / 5);
    up_ = Vec3Scale(U, g / 5);
}

void SceneDrawing::LabelVertex(const SceneRecord& s, int16_t v) {
    const SceneVertex& vertex = At(s.Vertices, v);
    // Highlighting wins over selection, as it does for skins, lights and paths.
    const QuadUVs& picture = v == s.Highlight.vertex ? labels_.Highlighted
                             : vertex.Selected       ? labels_.Selected
                                                     : labels_.Plain;
    billboard(engine_, vertex.Position, across_, up_, picture);
    if (vertex.AimVertex != 0) {
        const Vec3 aim = Vec3Add(VertexAt(s, vertex.AimVertex), Vec3{0, 0, kAimLabelRise});
        billboard(engine_, aim, across_, up_, labels_.Selected);
    }
}

void SceneDrawing::DrawEditorLabels(const SceneRecord& s, int32_t mode) {
    pool_.SetTexture(kWords, false);
    LabelAxes();
    const auto labelSkin = [&](int16_t si) {
        const Skin& skin = At(s.Skins, si);
        for (int i = 1; i <= skin.VertexCount; ++i) LabelVertex(s, At(skin.Indices, i));
    };
    const auto labelPath = [&](int16_t pi) {
        const ScenePath& path = At(s.Paths, pi);
        for (int i = 1; i <= path.VertexCount; ++i) LabelVertex(s, At(path.Indices, i));
    };
    if (s.Highlight.skin != 0) labelSkin(s.Highlight.skin);
    if (s.Highlight.path != 0) labelPath(s.Highlight.path);
    for (int16_t v = 1; v <= s.VertexCount; ++v) {
        const SceneVertex& vertex = At(s.Vertices, v);
        if (v == s.Highlight.vertex || (vertex.Flags & 1) != 0 || vertex.Selected) LabelVertex(s, v);
    }
    // While a path, strip or fan is being built, the last one in the scene is labelled; the count
    // test covers a scene that has none yet.
    if (mode == kBuildingPath && s.PathCount > 0) labelPath(s.PathCount);
    if ((mode == kBuildingStrip || mode == kBuildingFan) && s.SkinCount > 0) labelSkin(s.SkinCount);
    // The depth test is off only for this draw, so labels behind the table still show; later
    // drawing needs it on again.
    engine_.zbuffer(false);
    DrawBufferedTriangles(engine_);
    engine_.zbuffer(true);
    engine_.SetWorld(0, IdentityMatrix());
}

// Binds no texture and draws nothing: the caller must do both.
void SceneDrawing::LabelAllVertices(const SceneRecord& s) {
    LabelAxes();
    for (int16_t v = 1; v <= s.VertexCount; ++v) LabelVertex(s, v);
}

void SceneDrawing::LabelBud(const SceneRecord& s, int32_t b) {
    LabelAxes();
    const Bud& bud = At(s.Buds, b);
    // The vertices of a bud that are not set are 0 and get no label.
    for (int16_t v : {bud.Origin, bud.At, bud.Up})
        if (v > 0) LabelVertex(s, v);
}

void SceneDrawing::DrawEditorLines(const SceneRecord& s) {
    for (int16_t pi = 1; pi <= s.PathCount; ++pi) {
        const ScenePath& path = At(s.Paths, pi);
        int32_t colour = kPathColour;
        if (path.Selected) colour = kSelectedColour;
        if (pi == s.Highlight.path) colour = kHighlitPathColour;
        for (int j = 1; j < path.VertexCount; ++j) {
            // The last segment fits when 19998 vertices are queued. The break leaves only this
            // path, and each later path meets the same test.
            if (engine_.QuedLineVertexCount + 2 > kLineQueueLimit) break;
            engine_.QueLine(VertexAt(s, At(path.Indices, j)), VertexAt(s, At(path.Indices, j + 1)), colour, colour);
        }
    }
    engine_.Lighting(false, false);
    pool_.SetTexture(kSceneBlank, false);
    engine_.DrawQuedLines();
    engine_.Lighting(true, false);
}

void SceneDrawing::DrawCollisionTriangle(const SceneRecord& s, int16_t a, int16_t b, int16_t c,
                                         const Vec3& normal) {
    const Vec3 sum = Vec3Add(Vec3Add(VertexAt(s, a), VertexAt(s, b)), VertexAt(s, c));
    // Corners (0, 0, 0), (3, 0, 0) and (0, 3, 0) give the centroid (1, 1, 0); with normal (0, 0,
    // 1) the tip is (1, 1, 0.05). The whisker has that length only if normal is a unit vector.
    const Vec3 centroid = Vec3Scale(sum, 1.0f / 3);
    const Vec3 tip = Vec3Add(centroid, Vec3Scale(normal, kWhiskerLength));
    engine_.QueMeshVertex(MeshVertex{centroid.x, centroid.y, centroid.z, 0, 0, 1, 0, 0});
    engine_.QueMeshVertex(MeshVertex{tip.x, tip.y, tip.z, 0, 0, 1, 0, 0});
}

// Both ends get the same colour, so the line is not shaded along its length. Nothing shows until
// the line list is drawn.
void SceneDrawing::DrawCollisionEdge(const SceneRecord& s, int16_t a, int16_t b, int32_t colour) {
    engine_.QueLineVertex(MakeColouredVertex(VertexAt(s, a), colour));
    engine_.QueLineVertex(MakeColouredVertex(VertexAt(s, b), colour));
}
