/*
 * InPlay() follows one pointer, which falls back to a built-in table when null is installed.
 */
#include "physics/table_in_play.h"

namespace {

TableInPlay g_builtin;
TableInPlay* g_inPlay = &g_builtin;

}  // namespace

TableInPlay& InPlay() { return *g_inPlay; }

void InstallInPlay(TableInPlay* table) { g_inPlay = table ? table : &g_builtin; }
