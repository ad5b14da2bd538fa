/*
 * Holds the pointer behind Computer(), which is never null because installing nullptr restores the
 * built-in state.
 */
#include "opponent/computer_state.h"

namespace {

ComputerState g_builtin;
ComputerState* g_computer = &g_builtin;

}  // namespace

ComputerState& Computer() { return *g_computer; }

void InstallComputer(ComputerState* computer) { g_computer = computer ? computer : &g_builtin; }

