#pragma once
// The last two stages of the snooker shot search: a snooker or safety shot
// swept over thin and thick contacts on every ball on, and the escape when
// the computer is snookered (or found nothing safe). Both leave their strike
// in Computer().ChosenPose.
#include "opponent/snooker_search.h"

// Runs only when the white can see a ball on. Chosen when ChosenPose holds a
// strike after the sweep.
StageEnd SnookerSafetyStage(SnookerSearch& search);

// Plays the white all round at rising powers until a trial hits a ball on
// cleanly; the first trial of the turn is the fallback, so it always chooses
// unless the turn is stopped.
StageEnd SnookerEscapeStage(SnookerSearch& search);
