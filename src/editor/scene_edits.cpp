/*
 * Changes the selection flags in a scene's record and moves selected vertices onto the editor
 * grid. Skins and paths refer to vertices by 1-based number, so flagging one item's vertices also
 * affects other items that share them. SetHighlight leads from the pointer to the selection: it
 * asks the Highlit functions for the item found by the last pick, where 0 means none, and changes
 * the flags of that item and its vertices. The grid operations report their counts on the help
 * line.
 */
#include "editor/scene_edits.h"

#include <cmath>

#include "engine/cls_grid.h"
#include "editor/scene_picking.h"
#include "foundation/log.h"
#include "rules/modes.h"
#include "scene/cls_scene.h"
#include "scene/scene_arrays.h"

namespace {

// A vertex this near the grid's plane lies on it, and one further than
// kOffGrid from the plane counts as off it.
constexpr float kOnGrid = 0.001f;
// Lengths are in metres, so this is the 0.01 mm that the help line mentions.
constexpr float kOffGrid = 0.00001f;
// A vertex projected further than this onto the grid counts as moved.
constexpr float kMoved = 0.0005f;

const QString kHelpClass = QStringLiteral("help");

// The selected flag code gives a flag: 1 set, 2 clear, 3 the other one.
bool Flagged(int32_t code, bool old) { return code == 1 ? true : code == 2 ? false : !old; }

}  // namespace

void SelectAll(clsscene& scene, bool v) {
    SceneRecord& s = scene.Data();
    for (int16_t i = 1; i <= s.VertexCount; ++i) At(s.Vertices, i).Selected = v;
    for (int16_t i = 1; i <= s.SkinCount; ++i) At(s.Skins, i).Selected = v;
    for (int16_t i = 1; i <= s.PathCount; ++i) At(s.Paths, i).Selected = v;
    for (int16_t i = 1; i <= s.LightCount; ++i) At(s.Lights, i).Selected = v;
}

void SelectSkinVerts(clsscene& scene, int16_t si, bool v) {
    SceneRecord& s = scene.Data();
    const Skin& skin = At(s.Skins, si);
    // The flag belongs to the vertex, not to the skin: clearing one skin's vertices also clears
    // those it shares with a skin that is still selected.
    for (int i = 1; i <= skin.VertexCount; ++i) At(s.Vertices, At(skin.Indices, i)).Selected = v;
}

void SelectPathVerts(clsscene& scene, int16_t ip, bool v) {
    SceneRecord& s = scene.Data();
    const ScenePath& path = At(s.Paths, ip);
    for (int i = 1; i <= path.VertexCount; ++i) At(s.Vertices, At(path.Indices, i)).Selected = v;
}

void SelectSkinsByMaterial(clsscene& scene, int16_t mi) {
    SceneRecord& s = scene.Data();
    for (int16_t si = 1; si <= s.SkinCount; ++si) {
        Skin& skin = At(s.Skins, si);
        if (skin.MaterialIndex != mi) continue;
        // Object 0 stands for no object, so it is tested first and never looked up.
        if (skin.ObjectIndex == 0 || At(s.Objects, skin.ObjectIndex).visible) skin.Selected = true;
    }
}

bool NothingSelected(const clsscene& scene) {
    const SceneRecord& s = scene.Data();
    for (int16_t i = 1; i <= s.VertexCount; ++i)
        if (At(s.Vertices, i).Selected) return false;
    return true;
}

void SetHighlight(clsscene& scene, int32_t code) {
    if (code < 1 || code > 3) return;
    SceneRecord& s = scene.Data();
    const HighlightState& h = s.Highlight;
    auto apply = [code](bool& selected) { selected = Flagged(code, selected); };
    // Read before the branches, because the path branch also needs to know whether a skin is
    // highlit.
    const int16_t skin = HighlitSkin(scene);
    if (const int16_t light = HighlitLight(scene)) {
        apply(At(s.Lights, light).Selected);
    } else if (const int16_t vertex = HighlitVertex(scene)) {
        apply(At(s.Vertices, vertex).Selected);
    } else if (const int16_t path = HighlitPath(scene)) {
        if (skin != 0) ReportError(QStringLiteral("skin and path highlit simultaeneously"), true);
        ScenePath& p = At(s.Paths, path);
        apply(p.Selected);
        // The vertices take the path's new flag instead of each being toggled, so a mixed set of
        // vertices ends up uniform.
        SelectPathVerts(scene, path, p.Selected);
    } else if (skin != 0) {
        const int16_t object = At(s.Skins, skin).ObjectIndex;
        for (int16_t si = 1; si <= s.SkinCount; ++si) {
            Skin& k = At(s.Skins, si);
            // For a skin of no object only the skin itself passes. Without the test for 0, all
            // loose skins would match each other and be treated as one object.
            if (si != skin && (object == 0 || k.ObjectIndex != object)) continue;
            apply(k.Selected);
            // Skins are handled in number order, so a shared vertex keeps the flag of the last
            // one. If code 3 clears skin 2 and then sets skin 5, a vertex of both ends up
            // selected.
            SelectSkinVerts(scene, si, k.Selected);
        }
        Skin& k = At(s.Skins, skin);
        // A strip or fan of n vertices has n - 2 triangles. The range is checked because a pick
        // that hits no skin leaves the triangle number of an earlier one.
        if (h.triangle >= 1 && h.triangle <= k.VertexCount - 2) {
            const bool old = At(k.TriangleFlags, h.triangle);
            At(k.TriangleFlags, h.triangle) = Flagged(code, old);
        }
    }
}

void SelectVertsOnGrid(clsscene& scene) {
    SceneRecord& s = scene.Data();
    const ClsGrid& grid = Grid();
    int n = 0, m = 0;
    for (int16_t i = 1; i <= s.VertexCount; ++i) {
        SceneVertex& v = At(s.Vertices, i);
        const float off = std::fabs(grid.DistanceFromGrid(v.Position));
        // Written as a negation so that a distance that is not a number is skipped too.
        if (!(off < kOnGrid)) continue;
        v.Selected = true;
        ++n;
        // These vertices are counted in n as well: one that is 0.5 mm off the plane is selected
        // and adds to both numbers.
        if (off > kOffGrid) ++m;
    }
    ModeHost().ShowHelp(QStringLiteral("Selected %1 & vertices within 1mm of the grid plane (%2 were >0.01mm off plane)")
                            .arg(n)
                            .arg(m),
                        kHelpClass);
}

void ProjectSelectedOntoGrid(clsscene& scene) {
    SceneRecord& s = scene.Data();
    const ClsGrid& grid = Grid();
    int projected = 0, moved = 0;
    for (int16_t i = 1; i <= s.VertexCount; ++i) {
        SceneVertex& v = At(s.Vertices, i);
        if (!v.Selected) continue;
        const Vec3 p = grid.ProjectOntoGrid(v.Position);
        // The distance has to be taken before the position is overwritten.
        if (Vec3Length(Vec3Sub(p, v.Position)) > kMoved) ++moved;
        v.Position = p;
        ++projected;
    }
    ModeHost().ShowHelp(
        QStringLiteral("Projected %1 vertices onto the grid (%2 of them moved more than 0.5mm )").arg(projected).arg(moved),
        kHelpClass);
}
