#pragma once
// The blocking pause of the referee between the steps of its end-of-shot
// handling: the whole program waits (no frames, no events) on the program
// clock, and nothing cuts the wait short.

// Waits seconds x 1000 milliseconds, taken to the nearest whole number with
// halves to the even neighbour; nothing for 0 or less.
void SleepSeconds(float seconds);
