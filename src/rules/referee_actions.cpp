#include "rules/referee_actions.h"

bool RefereeButtonAction(int16_t) { return false; }
