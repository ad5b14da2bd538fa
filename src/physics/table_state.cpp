/*
 * Table() follows one pointer, which falls back to a built-in table when null is installed.
 */
#include "physics/table_state.h"

namespace {

TableState g_builtin;
TableState* g_table = &g_builtin;

}  // namespace

TableState& Table() { return *g_table; }

void InstallTable(TableState* table) { g_table = table ? table : &g_builtin; }
