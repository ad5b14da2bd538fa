#include "foundation/sleep_seconds.h"

#include <climits>
#include <cmath>

#include "platform/system/clock.h"

void SleepSeconds(float seconds) {
    // The product is taken in single precision, as the pause is given, so
    // that 0.0025 s is exactly 2.5 ms; nearbyint rounds halves to even in
    // the default rounding mode.
    const float ms = std::nearbyint(seconds * 1000.0f);
    if (ms > 0) platform::TheClock().SleepMs(ms >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(ms));
}
