#pragma once
// The table editor's undo ring: 21 snapshots of the scene, the files
// temppath & "undo" & n for n = 0..20, each with the mode-stack pointer
// that was current when it was saved.
#include <array>
#include <cstdint>

struct UndoRing {
    static constexpr int16_t kLastSlot = 20;
    // The next slot SaveUndo writes.
    int16_t UndoPointer = 0;
    std::array<int16_t, kLastSlot + 1> UndoModeSlot{};
};

UndoRing& Undo();

// Saves the current scene to slot UndoPointer (with the engine's current
// view index as its thumbnail view and the engine's view cameras), remembers the mode-stack
// pointer for it and advances UndoPointer (after 20 back to 0). A failing
// write is reported (not shown) and the ring does not advance.
void SaveUndo();

// Undo (direction -1) or redo (+1): the pointer steps round the ring, the
// scene loads that slot (a missing or short slot file is reported by the
// scene, which stays as it was) and the mode and stack slot current when
// the slot was saved come back. Applying the camera again is the caller's.
void UndoStep(int16_t direction);
