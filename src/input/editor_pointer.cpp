#include "input/editor_pointer.h"

#include "editor/scene_edits.h"
#include "editor/scene_picking.h"
#include "editor/selection_moves.h"
#include "editor/texturing.h"
#include "editor/undo_ring.h"
#include "foundation/error_trap.h"
#include "foundation/interaction_modes.h"
#include "physics/table_in_play.h"
#include "rules/shot_control_state.h"
#include "scene/cls_scene.h"

namespace {

clsscene* EditorScene() { return InPlay().Scene.get(); }

// Stands in while no window is installed: does nothing, answers nothing.
class EditorPointerStandIn final : public EditorPointer {
public:
    bool EditingTable() const override { return false; }
    void PickUnderMouse(const Segment& /*ray*/) override {}
    // With no vertex to snap to, the ray's own start is the answer.
    Vec3 SnapToVertex(const Segment& ray) override { return ray.start; }
    void EditorToolPress(int32_t /*mode*/, int16_t /*Shift*/) override {}
    void EditUnderCursor() override {}
};

EditorPointerStandIn g_noEditorPointer;
EditorPointer* g_editor = &g_noEditorPointer;

}  // namespace

// Needs the :: to reach the undo ring's function; a plain SaveUndo() would call this member again
// without end.
void EditorPointer::SaveUndo() { ::SaveUndo(); }

void EditorPointer::DragSelected(const Vec3& offset) {
    if (clsscene* scene = EditorScene()) TrapErrors(QStringLiteral("DragSelected"), [&] { ::DragSelected(*scene, offset); });
}

void EditorPointer::MoveTexture(const Vec3& amount) {
    if (clsscene* scene = EditorScene()) TrapErrors(QStringLiteral("MoveTexture"), [&] { ::MoveTexture(*scene, amount); });
}

void EditorPointer::StretchTexture(const Vec3& amount) {
    if (clsscene* scene = EditorScene())
        TrapErrors(QStringLiteral("StretchTexture"), [&] { ::StretchTexture(*scene, amount); });
}

bool EditorPointer::HighlitVertex(Vec3& position) {
    const clsscene* scene = EditorScene();
    const int16_t vi = scene ? ::HighlitVertex(*scene) : int16_t{0};
    // Vertex 0 stands for none and also for no scene, so this return protects the dereference
    // below. The caller's position stays as it was.
    if (vi == 0) return false;
    position = scene->GetVertexPosition(vi);
    return true;
}

void EditorPointer::EditorTextureMove(int32_t mode) {
    clsscene* scene = EditorScene();
    if (!scene) return;
    // Picks which texturing point the pointer drives; 0 marks a mode that is not handled here, and
    // the scene is then left alone.
    const int point = mode == kMoveGrabbedPoint ? 2 : mode == kTurnTexture ? 4 : mode == kStretchTextureAspect ? 5 : 0;
    if (point == 0) return;
    TrapErrors(QStringLiteral("EditorTextureMove"), [&] {
        const ShotControlState& sc = ShotControl();
        // Stored before the matrix is made, so MakeTexturingMatrix runs with the pointer's present
        // grid position in place.
        Texturing().Points[static_cast<size_t>(point)] = sc.PickPointOnGrid;
        // The step code differs from the point's index: point 2 gives 2, point 4 gives 3 and point
        // 5 gives 4. In kTurnTexture, for example, point 4 is set and code 3 is passed.
        MakeTexturingMatrix(*scene, static_cast<int16_t>(point == 2 ? 2 : point == 4 ? 3 : 4), sc.WheelOffset);
        if (mode == kStretchTextureAspect) ReProjectTexture(*scene);
    });
}

void EditorPointer::EditorUndoDrag() {
    if (clsscene* scene = EditorScene()) {
        TrapErrors(QStringLiteral("EditorUndoDrag"), [&] {
            ::DragSelected(*scene, Vec3{});
            // Follows the drag by a zero offset, which puts the selection back where the drag
            // began, so the highlight is set on the restored scene.
            SetHighlight(*scene, 3);
        });
    }
}

void EditorPointer::UpdateSkins() {
    // Called directly, without TrapErrors, so an error raised here reaches the caller.
    if (clsscene* scene = EditorScene()) scene->UpdateSkins(false);
}

EditorPointer& EditorUnderPointer() { return *g_editor; }

void InstallEditorPointer(EditorPointer* editor) { g_editor = editor ? editor : &g_noEditorPointer; }
