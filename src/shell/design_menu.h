#pragma once
// The "!Design" menu of the menu bar, hidden until design mode starts: its
// items in menu order (the grid's and the repeats' in their submenus), each
// connected to its command. A command's fault is reported (shown) as
// "<description> at <line> in <item>_Click" and the mode stays as it was.
class Holder;

void BuildDesignMenu(Holder& holder);
