#pragma once
// The scene drawn straight from its skins while the table editor is active,
// so that every edit shows at once, and the editor's marks laid over it: the
// light markers, the plant buds' direction lines, the outlines of the
// highlighted and selected skins, the vertex labels and the path lines. Two
// small operations queue the zone tree's collision debugging picture.
//
// The editor's state is read, never changed: the scene's HighlightState and
// selected flags, and through SceneDrawingWindow the main window's mode,
// whether the material dialog is shown and the grid's minor spacing. The
// light markers come from LightModelSet().
//
// Colours are 32-bit ARGB. None of these operations traps errors: a skin too
// large for the mesh vertex array, or an index outside the scene's arrays,
// reaches the view drawing's error path.
#include <array>
#include <cstdint>

#include "engine/sprites.h"
#include "platform/gfx/d3dx_types.h"
#include "platform/gfx/device_records.h"

class ClsD3dEngine;
class EngineTexturePool;
struct SceneRecord;

// What the editor drawing reads of the main window beyond the scene.
class SceneDrawingWindow {
public:
    virtual ~SceneDrawingWindow() = default;
    virtual int32_t mode() const = 0;
    // The material dialog (StripForm) is shown: no skin is tinted then.
    virtual bool StripFormVisible() const = 0;
    // The editor grid's minor spacing: the labels scale with it.
    virtual float GridMinor() const = 0;
};

// The four editor materials: alpha 1, specular power 0, ambient the colour
// times a factor.
struct EditorMaterials {
    D3DMaterial Highlight;   // yellow (1, 1, 0), ambient 0.5
    D3DMaterial Plain;       // white (1, 1, 1), ambient 0.4
    D3DMaterial Selection;   // magenta (1, 0, 1), ambient 0.5
    D3DMaterial Degenerate;  // red (1, 0.1, 0.1), ambient 0.5
};
EditorMaterials MakeEditorMaterials();

// The label pictures: 14 x 14 cells of "pics\words.png" (255ths, not mirrored).
struct LabelPictures {
    QuadUVs Plain;        // at (191, 51)
    QuadUVs Highlighted;  // at (210, 51)
    QuadUVs Selected;     // at (225, 51), also the pocket aim point
};
LabelPictures MakeLabelPictures();

constexpr int32_t kBudDirectionColour = static_cast<int32_t>(0xFF80FF80);
constexpr int32_t kBudUpColour = static_cast<int32_t>(0xFF8080FF);
constexpr int32_t kHighlitTriangleColour = static_cast<int32_t>(0xFFFFFF80);
constexpr int32_t kHighlitSkinColour = static_cast<int32_t>(0xEEEEEE00);
constexpr int32_t kSelectedColour = static_cast<int32_t>(0xFFFF00FF);
constexpr int32_t kPathColour = static_cast<int32_t>(0xFFFFFFFF);
constexpr int32_t kHighlitPathColour = static_cast<int32_t>(0xFFFFFF00);

class SceneDrawing {
public:
    SceneDrawing(ClsD3dEngine& engine, EngineTexturePool& pool, const SceneDrawingWindow& window);

    // Every skin of material m that belongs to no object or to a visible
    // one, in its library material unless the editor tints it: red when
    // degenerate; otherwise, outside the texturing modes 91 to 95 and while
    // the material dialog is hidden, yellow when highlighted or else magenta
    // when selected (specular lighting off for a tinted skin, on after every
    // skin). Ends with alpha blending off and stage 0's alpha from the texture.
    void DrawSkinsOfMaterial(const SceneRecord& s, int16_t m);
    // Skin si's corners into the mesh vertex array and drawn as its fan or
    // strip, counter-clockwise culled. A strip's corners take the normal of
    // their triangle, its last two corners the last triangle's; a fan's
    // corners their stored normals. More than 1501 corners: error 9.
    void DrawSkinsBuffered(const SceneRecord& s, int16_t si);
    // Each light's marker model, a fifth of its size, at the light and facing
    // along its direction, in the library's materials or tinted yellow
    // (highlighted) or magenta (selected); the world transform ends as the
    // identity.
    void DrawLights(const SceneRecord& s);
    // Each bud's line to its direction vertex (light green) and to its up
    // vertex (light blue), unlit, over "pics\blank.png".
    void DrawBuds(const SceneRecord& s);
    // The triangle outlines: the highlighted triangle pale yellow, the rest of
    // the highlighted skin and every skin of its object dark yellow, other
    // selected skins magenta; hidden objects' skins included.
    void DrawHighlightSkin(const SceneRecord& s);
    // Camera-facing labels, sized by the grid's minor spacing, on the
    // highlighted skin's vertices, the highlighted path's, every highlighted,
    // always-labelled (Flags bit 0) or selected vertex, the last path's in
    // mode 24 and the last skin's in modes 8 and 16; a vertex met twice is
    // labelled twice. Drawn without the depth test.
    void DrawEditorLabels(const SceneRecord& s, int32_t mode);
    // Labels on every vertex; on a bud's origin, direction and up vertices.
    void LabelAllVertices(const SceneRecord& s);
    void LabelBud(const SceneRecord& s, int32_t bud);
    // Each path's segments, white, magenta when selected, yellow when
    // highlighted, unlit. The queue takes 20000 line vertices; later
    // segments are left out.
    void DrawEditorLines(const SceneRecord& s);
    // Queues the collision triangle (a, b, c)'s normal whisker: its centroid
    // and the centroid 0.05 m along normal, into the mesh vertex queue.
    void DrawCollisionTriangle(const SceneRecord& s, int16_t a, int16_t b, int16_t c, const Vec3& normal);
    // Queues a line between scene vertices a and b into the 3D line queue
    // (20000 vertices at most; more are dropped).
    void DrawCollisionEdge(const SceneRecord& s, int16_t a, int16_t b, int32_t colour);

    const EditorMaterials& Tints() const { return materials_; }
    const LabelPictures& Labels() const { return labels_; }

private:
    // Queues v's label (and its pocket aim point's) with half-vectors across and up.
    void LabelVertex(const SceneRecord& s, int16_t v);
    // The labels' half-vectors from the current view's camera (zero without one).
    void LabelAxes();

    ClsD3dEngine& engine_;
    EngineTexturePool& pool_;
    const SceneDrawingWindow& window_;
    EditorMaterials materials_;
    LabelPictures labels_;
    Vec3 across_{}, up_{};
};
