#pragma once
// The program's one time base.

// Seconds from the high-resolution counter of the clock in use
// (platform::TheClock()). Its origin is the counter's own, not the program's
// start: only differences between two readings mean anything.
double HighResClock();

// Seconds since midnight of the program clock's time of day.
float SecondsSinceMidnight();
