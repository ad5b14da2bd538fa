/*
 * Reaches the tick window through the live world's links, not through a pointer of its own, so
 * installing one changes only the world that is live at that moment.
 */
#include "physics/tick_window.h"

#include "physics/physics_world.h"

namespace {

class TickStandInWindow : public TickWindow {
public:
    int32_t mode() const override { return 0; }
    bool PausedGame() const override { return false; }
    bool BallTrailsChecked() const override { return false; }
    void ExtendTrails() override {}
};

}  // namespace

TickWindow& StandInTickWindow() {
    static TickStandInWindow standIn;
    return standIn;
}

TickWindow& TickHost() { return Live().Window(); }

void InstallTickWindow(TickWindow* window) { Live().links.window = window ? window : &StandInTickWindow(); }
