#include "rules/strike_window.h"

namespace {

class NoStrikeWindow : public StrikeWindow {
public:
    void StartShotClock() override {}
    void ResetCounters() override {}
    void ResetTrails() override {}
    void SendNewsSocketData(const QString&) override {}
};

NoStrikeWindow g_none;
StrikeWindow* g_window = &g_none;

}  // namespace

StrikeWindow& StrikeHost() { return *g_window; }

void InstallStrikeWindow(StrikeWindow* window) { g_window = window ? window : &g_none; }
