#include "editor/undo_ring.h"

#include "foundation/error_trap.h"
#include "foundation/foundation_state.h"
#include "physics/table_in_play.h"
#include "scene/cls_scene.h"
#include "shell/modes.h"

namespace {

UndoRing g_ring;

}  // namespace

UndoRing& Undo() { return g_ring; }

void SaveUndo() {
    UndoRing& ring = Undo();
    TrapErrors(QStringLiteral("SaveUndo"), [&] {
        const std::shared_ptr<clsscene> scene = InPlay().Scene;
        if (!scene) return;
        scene->save(Shared().temppath + QStringLiteral("undo") + QString::number(ring.UndoPointer), 0, {});
        ring.UndoStackPointers[static_cast<size_t>(ring.UndoPointer)] = Modes().ModeStackPointer;
        ring.UndoPointer = ring.UndoPointer >= UndoRing::kLastSlot ? 0 : static_cast<int16_t>(ring.UndoPointer + 1);
    });
}
