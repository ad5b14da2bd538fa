/*
 * Saves the scene to a ring of numbered files and steps back and forth through them. SaveUndo
 * writes at UndoPointer and then advances it, while UndoStep moves the pointer first and loads
 * what it lands on.
 */
#include "editor/undo_ring.h"

#include <QWidget>

#include "editor/view_cameras.h"
#include "foundation/error_trap.h"
#include "foundation/foundation_state.h"
#include "physics/table_in_play.h"
#include "scene/cls_scene.h"
#include "rules/modes.h"

namespace {

UndoRing g_ring;

QString SlotFile(int16_t slot) { return Shared().temppath + QStringLiteral("undo") + QString::number(slot); }

}  // namespace

UndoRing& Undo() { return g_ring; }

void SaveUndo() {
    UndoRing& ring = Undo();
    TrapErrors(QStringLiteral("SaveUndo"), [&] {
        const std::shared_ptr<clsscene> scene = InPlay().Scene;
        if (!scene) return;
        int16_t current = 0;
        const std::vector<CameraRecord> cameras = EngineViewCameras(&current);
        scene->save(SlotFile(ring.UndoPointer), current, cameras);
        // Reached only after a save that did not raise, so a failed one changes neither the slot's
        // mode nor the pointer.
        ring.UndoModeSlot[static_cast<size_t>(ring.UndoPointer)] = Modes().ModeStackPointer;
        ring.UndoPointer = ring.UndoPointer >= UndoRing::kLastSlot ? 0 : static_cast<int16_t>(ring.UndoPointer + 1);
    });
}

void UndoStep(int16_t direction) {
    UndoRing& ring = Undo();
    int16_t p = static_cast<int16_t>(ring.UndoPointer + direction);
    // Wraps both ways: from 0, -1 gives 20; from 20, +1 gives 0.
    if (p < 0) p = UndoRing::kLastSlot;
    if (p > UndoRing::kLastSlot) p = 0;
    ring.UndoPointer = p;
    if (const std::shared_ptr<clsscene> scene = InPlay().Scene) {
        scene->Load(SlotFile(p));
        scene->UpdateSkins(false);
    }
    const int16_t slot = ring.UndoModeSlot[static_cast<size_t>(p)];
    const ModeState& modes = Modes();
    // A slot outside the mode stack falls back to mode 0.
    const int32_t m = slot >= 0 && slot <= ModeState::kTopSlot ? modes.ModeStack[static_cast<size_t>(slot)] : 0;
    Setmode(m, slot, false);
}
