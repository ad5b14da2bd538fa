#pragma once
// "Save Set": the set file of the table last loaded.

// The tuning settings become the scene's overrides, and the scene's set file
// is written to the tables folder & the loaded table's name without its
// extension & ".set" (whatever name the editor last saved under). A failure
// throws.
void SaveSet();
