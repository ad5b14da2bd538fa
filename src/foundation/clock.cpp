/*
 * Both readings go through platform::TheClock(), so whichever clock it returns governs intervals
 * and the time of day alike.
 */
#include "foundation/clock.h"

#include "platform/system/clock.h"

double HighResClock() {
    platform::Clock& clock = platform::TheClock();
    return static_cast<double>(clock.Counter()) / static_cast<double>(clock.CounterFrequency());
}

float SecondsSinceMidnight() {
    return static_cast<float>(platform::TheClock().Now().time().msecsSinceStartOfDay()) / 1000.0f;
}
