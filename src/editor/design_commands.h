#pragma once
// The "!Design" menu's commands: the tools it enters (each a mode entered
// at a stack slot: 2 replaces a running tool, 0 pushes above the current
// mode) and the commands that act at once on the scene in play or on the
// editor grid. The main window builds the menu from DesignMenuItems and
// calls these on its items' clicks; questions and messages go through
// EditorWindow. Without a scene the scene commands raise "Object variable or
// With block variable not set" (91) to the menu's handler.
#include <QString>
#include <cstdint>
#include <vector>

class EditorWindow;

// One item of the menu, in menu order. parent: the submenu holding it
// ("MnuGrid", "MnuDuplicate"; empty for the menu itself). mode: the tool it
// enters at slot (0: the item is no tool).
struct DesignMenuItem {
    const char* name;
    const char* caption;
    const char* parent;
    int32_t mode;
    int16_t slot;
};
const std::vector<DesignMenuItem>& DesignMenuItems();

// A tool's first mode at its slot.
void EnterDesignTool(int32_t mode, int16_t slot);

// Picking; the zone tree dropped; a new empty scene; then "Width", "height"
// and "Background image" asked (a width or height of 0 ends it there) and
// the scene sized and given its "table" texture.
void MnuNew_Click(EditorWindow& window);
// The grid laid flat through the origin again, Major 1 and Minor 0.1.
void MnuGridReset_Click();
// The grid's big square size asked; .1 to 10 metres taken, anything else
// refused in a message box. The grid lines are rebuilt either way.
void MnuMajor_Click(EditorWindow& window);
// The grid's snapping turned over, the item's tick with it.
void MnuGridSnap_Click(EditorWindow& window);
// A mirror copy of the selection through the plane y = 0 ("!Reflect
// Vertical") or x = 0 ("!Reflect Horizontal"), after welding within 1 mm.
void MnuReflectx_Click();
void MnuReflecty_Click();
// The selected skins thickened by the answer of "Thicken".
void MnuRaise_Click(EditorWindow& window);
// The selected skins grouped into an object named by the answer.
void MnuGroup_Click(EditorWindow& window);
void MnuExplode_Click();
// Near-flat heights flattened, vertices within 5 mm welded (and counted in
// boxes), the skins rebuilt.
void MnuOptimize_Click();
// The align tool, when something is selected; otherwise a message says so.
void MnuAlign_Click(EditorWindow& window);
