#pragma once
// What the person's strike asks of the main window besides the mode: the
// strike itself (from the pointer's release), one datagram to the news
// server and one pass of the game-command timer (the queued shot leaves at
// once). The main window implements it; until it does, this base strikes
// (Shoot) and sends nothing.
#include <QString>

class StrikeCalls {
public:
    virtual ~StrikeCalls() = default;
    virtual void Shoot();
    virtual void SendNewsSocketData(const QString& /*data*/) {}
    virtual void CQTimer_Timer() {}
};

StrikeCalls& StrikeCall();
// nullptr restores the base. The caller keeps ownership.
void InstallStrikeCalls(StrikeCalls* calls);
