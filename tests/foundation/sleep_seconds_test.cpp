// The referee's blocking pause on the program clock.
#include <gtest/gtest.h>

#include "foundation/sleep_seconds.h"
#include "platform/system/clock.h"

namespace {

// Notes each requested pause and passes it on to the base clock, whose time the test also checks.
// No real time is spent.
class SleepRecordingClock : public platform::FixedClock {
public:
    void SleepMs(int ms) override {
        sleeps << ms;
        FixedClock::SleepMs(ms);
    }
    QList<int> sleeps;
};

// 0.0025 s is 2.5 ms and goes to 2, while 0.0035 s is 3.5 ms and goes to 4. Where the result is
// zero or negative, SleepMs is not called at all, which the empty lists demand.
TEST(SleepSecondsTest, WaitsTheNearestWholeMillisecondsHalvesToEven) {
    struct Case {
        float seconds;
        QList<int> sleeps;
    } cases[] = {
        {0, {}},      {-1, {}},          {1, {1000}},      {1.5f, {1500}},
        {0.0005f, {}}, {0.0015f, {2}},   {0.0025f, {2}},   {0.0035f, {4}},
    };
    for (const Case& c : cases) {
        SleepRecordingClock clock;
        platform::SetClock(&clock);
        const double before = clock.MonotonicSeconds();
        SleepSeconds(c.seconds);
        platform::SetClock(nullptr);
        EXPECT_EQ(clock.sleeps, c.sleeps) << c.seconds;
        const int waited = c.sleeps.isEmpty() ? 0 : c.sleeps.front();
        EXPECT_NEAR(clock.MonotonicSeconds() - before, waited / 1000.0, 1e-9) << c.seconds;
    }
}

}  // namespace
