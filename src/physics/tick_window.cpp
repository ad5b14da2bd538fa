#include "physics/tick_window.h"

namespace {

class StandInWindow : public TickWindow {
public:
    int32_t mode() const override { return 0; }
    bool PausedGame() const override { return false; }
    bool BallTrailsChecked() const override { return false; }
    void ExtendTrails() override {}
};

StandInWindow g_standIn;
TickWindow* g_window = &g_standIn;

}  // namespace

TickWindow& TickHost() { return *g_window; }

void InstallTickWindow(TickWindow* window) { g_window = window ? window : &g_standIn; }
