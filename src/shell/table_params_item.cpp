#include "shell/table_params_item.h"

// The table-construction dialog is not built yet: the item does nothing so far.
void mnuTableParams_Click(Holder&) {}
