#pragma once
// The strike and what it asks besides the mode: the strike itself (from
// the pointer's release), one datagram to the news server and one pass of
// the game-command timer (the queued shot leaves at once). The strike and
// the timer's pass run here; the news server's socket is the main window's,
// which implements it (until it does, nothing is sent). Tests override
// every call to record it.
#include <QString>

class StrikeCalls {
public:
    virtual ~StrikeCalls() = default;
    virtual void Shoot();
    virtual void SendNewsSocketData(const QString& /*data*/) {}
    virtual void CQTimer_Timer();
};

StrikeCalls& StrikeCall();
// nullptr restores the base. The caller keeps ownership.
void InstallStrikeCalls(StrikeCalls* calls);
