#include "shell/design_file_items.h"

// The table chooser is not built yet: the items do nothing so far.
void MnuSaveDesign_Click(Holder&) {}
void MnuMerge_Click(Holder&) {}
