/*
 * Holds one pointer to the current strike window that is never null, so the strike can call
 * StrikeHost() without asking whether a window is installed.
 */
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
StrikeWindow* g_strikeWindow = &g_none;

}  // namespace

StrikeWindow& StrikeHost() { return *g_strikeWindow; }

void InstallStrikeWindow(StrikeWindow* window) { g_strikeWindow = window ? window : &g_none; }
