#pragma once
// Design mode: the main window's state in which the table scene on screen
// is edited. Entering it opens the editor; leaving it makes a playable
// table of the scene again: the frame, the rack, the welded skins, the
// collision vertices, strips and zone tree, the table mesh, the resources.
// What it asks of the main window goes through DesignWindow.

class DesignWindow {
public:
    virtual ~DesignWindow() = default;
    // The input control's wheel value mz := 0.
    virtual void ClearWheel() = 0;
    // "&Load Table" enabled.
    virtual void EnableLoadTable() = 0;
    // The light marker models loaded.
    virtual void LoadLightModels() = 0;
    virtual void SetEditingTable(bool v) = 0;
    // The "!Design" menu shown or hidden.
    virtual void ShowDesignMenu(bool v) = 0;
    // The drawing resources of every view rebuilt.
    virtual void MakeResources() = 0;
};

// Picking (mode 9) at the bottom of the mode stack.
void EnterDesignMode(DesignWindow& window);
// The table made from the scene; ball in hand (mode 3) at the bottom of the
// mode stack. The zone tree is built in memory only: no zone file is written.
void LeaveDesignMode(DesignWindow& window);
