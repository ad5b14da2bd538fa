/*
 * Gives out time through one replaceable process-wide pointer that is never null. Durations come
 * from the steady clock and only Now reads the wall clock, so setting the system time does not
 * disturb a measured interval.
 */
#include "platform/system/clock.h"

#include <chrono>
#include <thread>

namespace platform {
namespace {

class SystemClock : public Clock {
public:
    double MonotonicSeconds() override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
    int64_t Counter() override {
        using namespace std::chrono;
        return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
    }
    // Must agree with the nanoseconds Counter returns; change both together.
    int64_t CounterFrequency() override { return 1000000000; }
    QDateTime Now() override { return QDateTime::currentDateTime(); }
    void SleepMs(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

SystemClock g_system;
Clock* g_clock = &g_system;

}  // namespace

Clock& TheClock() { return *g_clock; }
void SetClock(Clock* clock) { g_clock = clock ? clock : &g_system; }

}  // namespace platform
