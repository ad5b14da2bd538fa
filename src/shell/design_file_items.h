#pragma once
// The menu items that open the table chooser on the tables folder: "&Load
// Table" (load), the design menu's "!Save" (save, proposing the name of the
// table last loaded) and "!Insert fom file" (insert).
class Holder;

// "&Load Table": every open message box is closed first.
void mnuLoadTable_Click(Holder& holder);
// "!Save".
void MnuSaveDesign_Click(Holder& holder);
// "!Insert fom file".
void MnuMerge_Click(Holder& holder);
