#pragma once
// What the strike asks of the main window: whether a replay is running, the
// shot clock, the counters and the ball trails. The main window installs
// one; until it does, a stand-in with no replay does nothing.
class StrikeWindow {
public:
    virtual ~StrikeWindow() = default;
    virtual bool ActionReplay() const = 0;
    virtual void StartShotClock() = 0;
    virtual void ResetCounters() = 0;
    virtual void ResetTrails() = 0;
};

StrikeWindow& StrikeHost();
// nullptr restores the stand-in. The caller keeps ownership.
void InstallStrikeWindow(StrikeWindow* window);
