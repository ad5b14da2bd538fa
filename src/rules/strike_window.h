#pragma once
// What the strike asks of the main window: the shot clock, the counters and
// the ball trails. (Whether a replay runs is the loop's flag,
// Loop().ActionReplay.) The main window installs one; until it does, a
// stand-in does nothing.
class StrikeWindow {
public:
    virtual ~StrikeWindow() = default;
    virtual void StartShotClock() = 0;
    virtual void ResetCounters() = 0;
    virtual void ResetTrails() = 0;
};

StrikeWindow& StrikeHost();
// nullptr restores the stand-in. The caller keeps ownership.
void InstallStrikeWindow(StrikeWindow* window);
