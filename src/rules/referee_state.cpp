/*
 * Keeps the pointer to the referee state in force and checks player numbers before they index
 * Players.
 */
#include "rules/referee_state.h"

#include "platform/system/program_error.h"

namespace {

RefereeState g_builtin;
// Never null: InstallReferee swaps null for g_builtin, so Referee() dereferences it unchecked.
RefereeState* g_referee = &g_builtin;

}  // namespace

PlayerRecord& RefereeState::Player(int n) {
    if (n < 1 || n >= static_cast<int>(Players.size())) {
        RaiseError(QStringLiteral("Subscript out of range"), 9);
    }
    return Players[static_cast<size_t>(n)];
}

RefereeState& Referee() { return *g_referee; }

void InstallReferee(RefereeState* referee) { g_referee = referee ? referee : &g_builtin; }
