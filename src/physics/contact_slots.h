#pragma once
// Adding an event to a ball's contact list of the current sub-step.
#include <cstdint>

#include "physics/ball_record.h"

// The ball's list holds at most three events (slots 1..3).
constexpr int16_t kMaxContacts = 3;

// Counts one more event on ball and returns its slot (1..3). A fourth event
// of one sub-step (possible through exact ties and the ball-pair search's
// gathering window) has no slot: it is logged and dropped, the three already
// listed are kept, and 0 is returned. The caller then records nothing and
// leaves the event fractions as they are: every event the list can hold lies
// no later than the dropped one within the gathering window, so the balls
// still stop short of it and the next sub-step finds it again.
int16_t NextContactSlot(BallRecord& ball);
