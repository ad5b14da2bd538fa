/*
 * Clears the cue and drops the saved white pose, so CancelAim cannot restore it, before AfterShot
 * runs last.
 */
#include "input/shot_end.h"

#include "physics/cue_pose.h"
#include "input/shot_control_state.h"
#include "physics/ball_queries.h"
#include "rules/after_shot.h"

void EndShotAtRest() {
    CuePose& cue = Cue();
    cue.CueFading = false;
    StopAllBalls();
    cue.CueVisible = false;
    cue.CueFade = 1.0f;
    ShotControl().WhitePoseSaved = false;
    cue.Spin = Vec2{0, 0};
    AfterShot();
}
