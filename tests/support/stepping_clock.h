#pragma once
// A fixed clock that moves on by a step each time its counter or monotonic
// time is read: a wait that polls the program's clock reaches its limit after
// a known number of polls, however busy the machine is. It is the program's
// clock while it lives.
#include "platform/system/clock.h"

class SteppingClock : public platform::FixedClock {
public:
    explicit SteppingClock(double stepSeconds) : step_(stepSeconds) { platform::SetClock(this); }
    ~SteppingClock() override { platform::SetClock(nullptr); }
    SteppingClock(const SteppingClock&) = delete;
    SteppingClock& operator=(const SteppingClock&) = delete;

    double MonotonicSeconds() override {
        Advance(step_);
        return FixedClock::MonotonicSeconds();
    }
    int64_t Counter() override {
        Advance(step_);
        return FixedClock::Counter();
    }
    // The time now, without moving the clock.
    double Peek() { return FixedClock::MonotonicSeconds(); }

private:
    double step_;
};
