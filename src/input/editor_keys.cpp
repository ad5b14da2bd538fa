/*
 * Runs the table editor's key commands on the scene in play. Most members fetch the scene, do
 * nothing when there is none, and otherwise hand over to the editor function of the same name.
 * Commands that need the main window are left to the installed EditorKeys object, which
 * EditorKeyHost returns.
 */
#include "input/editor_keys.h"

#include "editor/scene_edits.h"
#include "editor/scene_picking.h"
#include "editor/structural_edits.h"
#include "editor/texturing.h"
#include "editor/undo_ring.h"
#include "foundation/error_trap.h"
#include "physics/table_in_play.h"
#include "platform/gfx/d3dx_math.h"
#include "rules/shot_control_state.h"
#include "scene/cls_scene.h"
#include "scene/selection_transforms.h"
#include "scene/skin_selection.h"

namespace {

// Fetched anew for each command, so a replaced scene is picked up at once. The pointer is borrowed
// and must not be stored.
clsscene* Scene() { return InPlay().Scene.get(); }

// Stands in while no window is installed: does nothing, answers nothing.
class EditorKeysStandIn final : public EditorKeys {
public:
    void ToggleShowAllVerts() override {}
    void CutAtTriangle() override {}
    void ApplyCamera() override {}
    void ShowObjectList() override {}
    void EnterDesignMode() override {}
    void LeaveDesignMode() override {}
};

// Overrides the main window's commands alone; the inherited scene commands still act on a loaded
// scene while this object is current.
EditorKeysStandIn g_noEditorKeys;
EditorKeys* g_editorKeys = &g_noEditorKeys;

}  // namespace

void EditorKeys::SlideTexture(const Vec2& delta) {
    // The leading :: is needed here and below: without it the name finds the member, which hides
    // the editor's function.
    if (clsscene* s = Scene()) ::SlideTexture(*s, delta);
}

void EditorKeys::ScaleTexture(const Vec2& factors) {
    if (clsscene* s = Scene()) ::ScaleTexture(*s, factors);
}

void EditorKeys::SelectAll(bool v) {
    if (clsscene* s = Scene()) ::SelectAll(*s, v);
}

void EditorKeys::ScaleSelection(float factor) {
    clsscene* s = Scene();
    if (!s) return;
    Matrix m;
    // Scaling is about the origin, so a selection away from it also moves: factor 2 takes a vertex
    // at (1, 2, 3) to (2, 4, 6).
    D3DXMatrixScaling(m, factor, factor, factor);
    TransformSelected(*s, m, false, false, 0);
}

bool EditorKeys::HighlitSkin(int16_t& skin) const {
    const clsscene* s = Scene();
    // Skin 0 means none. The output is written even then, so the caller's old value is lost.
    skin = s ? ::HighlitSkin(*s) : int16_t{0};
    return skin != 0;
}

void EditorKeys::RewindSkin(int16_t skin) {
    if (clsscene* s = Scene()) ::RewindSkin(*s, skin);
}

void EditorKeys::DeleteHighlitAndSelected() {
    clsscene* s = Scene();
    if (!s) return;
    // Must come first, so that the deletion works on the scene as SetHighlight leaves it.
    SetHighlight(*s, 1);
    DeleteSelectedSkins(*s);
}

void EditorKeys::ProjectCyl() {
    if (clsscene* s = Scene()) ::ProjectCyl(*s, ShotControl().MousePoint, 0.1f, 5);
}

void EditorKeys::SelectVertsOnGrid() {
    if (clsscene* s = Scene()) ::SelectVertsOnGrid(*s);
}

void EditorKeys::ProjectSelectedOntoGrid() {
    if (clsscene* s = Scene()) ::ProjectSelectedOntoGrid(*s);
}

void EditorKeys::growbuds(int16_t days) {
    if (clsscene* s = Scene()) TrapErrors(QStringLiteral("growbuds"), [&] { ::growbuds(*s, days); });
}

void EditorKeys::GrabTexture(int16_t skin) {
    if (clsscene* s = Scene()) TrapErrors(QStringLiteral("GrabTexture"), [&] { ::GrabTexture(*s, skin); });
}

// Goes straight to the undo ring, with no check here for a scene.
void EditorKeys::UndoStep(int16_t direction) { ::UndoStep(direction); }

EditorKeys& EditorKeyHost() { return *g_editorKeys; }

void InstallEditorKeys(EditorKeys* keys) { g_editorKeys = keys ? keys : &g_noEditorKeys; }
