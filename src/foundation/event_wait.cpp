/*
 * Event handlers run inside WaitStep, so callers' state may change across it.
 */
#include "foundation/event_wait.h"

#include "foundation/window_services.h"
#include "platform/system/clock.h"

void WaitStep() {
    platform::TheClock().SleepMs(10);
    Window().DoEvents();
}
