/*
 * Opens the table-construction dialog through the main window's editor dialogs.
 */
#include "shell/table_params_item.h"

#include "shell/editor_dialogs.h"
#include "shell/holder.h"

void mnuTableParams_Click(Holder& holder) { holder.Dialogs().TableFromParameters(); }
