#pragma once
// The design menu's "!Table from parameters": the table-construction dialog.
class Holder;

void mnuTableParams_Click(Holder& holder);
