#pragma once
// What the simulation tick reads of the main window and asks of the table
// drawing: the interaction mode, the pause, the "Ball Trails" menu item and
// the trails themselves, reached through the world. The main window links the
// live world to itself; until it does, a stand-in reports mode 0, no pause
// and no trails.
#include <cstdint>

class TickWindow {
public:
    virtual ~TickWindow() = default;
    // The interaction mode (33: the computer is thinking).
    virtual int32_t mode() const = 0;
    // The game is paused: a tick stops after the sub-step it is in.
    virtual bool PausedGame() const = 0;
    // The "Ball Trails" menu item's check mark.
    virtual bool BallTrailsChecked() const = 0;
    // Extends every moving ball's trail to where it is now.
    virtual void ExtendTrails() = 0;
};

// The stand-in a world reaches until it is linked.
TickWindow& StandInTickWindow();
// The live world's tick window (physics_world.h).
TickWindow& TickHost();
// Links the live world to window (nullptr restores the stand-in). The caller
// keeps ownership.
void InstallTickWindow(TickWindow* window);
