/*
 * Combines the window's mode with the referee's flag, read afresh each call.
 */
#include "online/link/shot_under_way.h"

#include "foundation/interaction_modes.h"
#include "rules/referee_state.h"
#include "rules/rules_window.h"

bool ShotUnderWay() { return RulesUi().mode() == kRunningShot || Referee().JudgingShot; }
