#include "editor/undo_ring.h"

#include <QWidget>

#include "engine/cls_d3d_engine.h"
#include "engine/cls_view.h"
#include "engine/view_set.h"
#include "foundation/error_trap.h"
#include "foundation/foundation_state.h"
#include "physics/table_in_play.h"
#include "scene/cls_scene.h"
#include "rules/modes.h"

namespace {

UndoRing g_ring;

QString SlotFile(int16_t slot) { return Shared().temppath + QStringLiteral("undo") + QString::number(slot); }

// The engine's views, when the engine and its view set exist.
ClsViewSet* EngineViewSet() { return Engine ? dynamic_cast<ClsViewSet*>(&Engine->ViewSet()) : nullptr; }

}  // namespace

UndoRing& Undo() { return g_ring; }

void SaveUndo() {
    UndoRing& ring = Undo();
    TrapErrors(QStringLiteral("SaveUndo"), [&] {
        const std::shared_ptr<clsscene> scene = InPlay().Scene;
        if (!scene) return;
        int16_t current = 0;
        std::vector<CameraRecord> cameras;
        if (ClsViewSet* views = EngineViewSet()) {
            current = views->CurrentViewIndex;
            for (int16_t i = 1; i <= views->Views(); ++i) cameras.push_back(views->view(i).camera.GetCameraRecord());
        }
        scene->save(SlotFile(ring.UndoPointer), current, cameras);
        ring.UndoModeSlot[static_cast<size_t>(ring.UndoPointer)] = Modes().ModeStackPointer;
        ring.UndoPointer = ring.UndoPointer >= UndoRing::kLastSlot ? 0 : static_cast<int16_t>(ring.UndoPointer + 1);
    });
}

void UndoStep(int16_t direction) {
    UndoRing& ring = Undo();
    int16_t p = static_cast<int16_t>(ring.UndoPointer + direction);
    if (p < 0) p = UndoRing::kLastSlot;
    if (p > UndoRing::kLastSlot) p = 0;
    ring.UndoPointer = p;
    if (const std::shared_ptr<clsscene> scene = InPlay().Scene) {
        scene->Load(SlotFile(p));
        scene->UpdateSkins(false);
    }
    const int16_t slot = ring.UndoModeSlot[static_cast<size_t>(p)];
    const ModeState& modes = Modes();
    const int32_t m = slot >= 0 && slot <= ModeState::kTopSlot ? modes.ModeStack[static_cast<size_t>(slot)] : 0;
    Setmode(m, slot, false);
}
