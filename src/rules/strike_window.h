#pragma once
// What the strike asks of the main window: the shot clock, the counters,
// the ball trails and one datagram to the news server, whose socket is the
// window's. (Whether a replay runs is the loop's flag, Loop().ActionReplay.)
// The main window installs one; until it does, a stand-in does nothing.
#include <QString>

class StrikeWindow {
public:
    virtual ~StrikeWindow() = default;
    virtual void StartShotClock() = 0;
    virtual void ResetCounters() = 0;
    virtual void ResetTrails() = 0;
    virtual void SendNewsSocketData(const QString& data) = 0;
};

StrikeWindow& StrikeHost();
// nullptr restores the stand-in. The caller keeps ownership.
void InstallStrikeWindow(StrikeWindow* window);
