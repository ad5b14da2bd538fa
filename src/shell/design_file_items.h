#pragma once
// The design menu's items that save the construction and insert another
// one from a file: the table chooser in save mode and in insert mode.
class Holder;

// "!Save".
void MnuSaveDesign_Click(Holder& holder);
// "!Insert fom file".
void MnuMerge_Click(Holder& holder);
