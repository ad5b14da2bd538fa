/*
 * Keeps the shared smiley table and picks the installed state or, without one, a built-in state.
 */
#include "online/chat/compose_state.h"

namespace {

constexpr int kSmileyRoom = 20;

ComposeState* g_compose = nullptr;

}  // namespace

ComposeState::ComposeState() { ClearSmileys(); }

void ComposeState::ClearSmileys() {
    Smileys.assign(kSmileyRoom + 1, SmileyEntry{});
    SmileyCount = 0;
}

void ComposeState::AddSmiley(const SmileyEntry& entry) {
    if (SmileyCount == INT16_MAX) return;
    // Slot 0 counts towards the size: 21 slots hold smileys 1 to 20, and the 21st smiley grows the
    // list to 41.
    if (static_cast<size_t>(SmileyCount) + 1 >= Smileys.size()) Smileys.resize(Smileys.size() + kSmileyRoom);
    Smileys[static_cast<size_t>(++SmileyCount)] = entry;
}

ComposeState& Compose() {
    static ComposeState builtin;
    return g_compose ? *g_compose : builtin;
}

void InstallCompose(ComposeState* state) { g_compose = state; }
