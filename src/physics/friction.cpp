#include "physics/friction.h"

void DecayVelocity(int16_t ball) {
    // The decay and the bed friction go here.
    (void)ball;
}
