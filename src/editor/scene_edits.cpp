#include "editor/scene_edits.h"

#include <cmath>

#include "engine/cls_grid.h"
#include "editor/undo_ring.h"
#include "scene/cls_scene.h"
#include "scene/scene_arrays.h"

namespace {

// A vertex this near the grid's plane lies on it.
constexpr float kOnGrid = 0.0001f;

template <class Change>
void ForHighlitSkinCoords(clsscene& scene, Change&& change) {
    SceneRecord& s = scene.Data();
    const int16_t si = s.Highlight.skin;
    if (si == 0) return;
    Skin& skin = At(s.Skins, si);
    for (Vec2& tc : skin.TexCoords) change(tc);
}

}  // namespace

void SelectAll(clsscene& scene, bool v) {
    SceneRecord& s = scene.Data();
    for (int16_t i = 1; i <= s.VertexCount; ++i) At(s.Vertices, i).Selected = v;
    for (int16_t i = 1; i <= s.SkinCount; ++i) At(s.Skins, i).Selected = v;
    for (int16_t i = 1; i <= s.PathCount; ++i) At(s.Paths, i).Selected = v;
}

void SlideTexture(clsscene& scene, const Vec2& delta) {
    ForHighlitSkinCoords(scene, [&](Vec2& tc) {
        tc.x += delta.x;
        tc.y += delta.y;
    });
}

void ScaleTexture(clsscene& scene, const Vec2& factors) {
    ForHighlitSkinCoords(scene, [&](Vec2& tc) {
        tc.x *= factors.x;
        tc.y *= factors.y;
    });
}

void SetHighlight(clsscene& scene, int32_t code) {
    SceneRecord& s = scene.Data();
    const HighlightState& h = s.Highlight;
    auto apply = [code](bool& selected) { selected = code == 1 ? true : code == 2 ? false : !selected; };
    if (h.light != 0) {
        apply(At(s.Lights, h.light).Selected);
    } else if (h.vertex != 0) {
        apply(At(s.Vertices, h.vertex).Selected);
    } else if (h.path != 0) {
        ScenePath& path = At(s.Paths, h.path);
        apply(path.Selected);
        for (int16_t i = 1; i <= path.VertexCount; ++i) At(s.Vertices, At(path.Indices, i)).Selected = path.Selected;
    } else if (h.skin != 0) {
        apply(At(s.Skins, h.skin).Selected);
    }
}

void DeleteSelectedSkins(clsscene& scene) {
    SaveUndo();
    for (int16_t si = scene.skins(); si >= 1; --si)
        if (At(scene.Data().Skins, si).Selected) scene.Deleteskin(si);
    for (int16_t o = scene.objects(); o >= 1; --o)
        if (scene.ObjectUnused(o)) scene.DeleteObject(o);
}

void SelectVertsOnGrid(clsscene& scene) {
    SceneRecord& s = scene.Data();
    const ClsGrid& grid = Grid();
    for (int16_t i = 1; i <= s.VertexCount; ++i) {
        SceneVertex& v = At(s.Vertices, i);
        if (std::fabs(grid.DistanceFromGrid(v.Position)) < kOnGrid) v.Selected = true;
    }
}

void ProjectSelectedOntoGrid(clsscene& scene) {
    SceneRecord& s = scene.Data();
    const ClsGrid& grid = Grid();
    for (int16_t i = 1; i <= s.VertexCount; ++i) {
        SceneVertex& v = At(s.Vertices, i);
        if (v.Selected) v.Position = grid.ProjectOntoGrid(v.Position);
    }
}
