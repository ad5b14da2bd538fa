/*
 * Small helpers over the shared table, cue and computer state for searches that play the white as
 * ball 1. Trial runs one shot through tryshot and condenses its results.
 */
#include "opponent/shot_search.h"

#include "foundation/vector_math.h"
#include "opponent/computer_state.h"
#include "opponent/computer_window.h"
#include "opponent/trial_shots.h"
#include "physics/table_state.h"

Vec3 AimAt(const Vec3& point) { return Vec3Normalize(Vec3Sub(point, Table().Ball(1).Position)); }

TrialResult Trial(const Vec3& aim, float power, int16_t maxCueCushions,
                  int16_t maxObjectCushions, int16_t maxContacts) {
    TrialResult r;
    int16_t potValue = 0, packAfter = 0;
    float bestScore = 0;
    r.outcome = tryshot(aim, power, maxCueCushions, maxObjectCushions, maxContacts, r.canSee,
                        potValue, 0, packAfter, bestScore);
    // TrialReferee is shared by all trials, so the foul and points are copied out at once, before
    // another trial can replace them. The pot value, pack and best score are dropped.
    const RefereeState& judged = Computer().TrialReferee;
    r.fouled = judged.ShotFouled;
    r.shotPoints = judged.ShotPoints;
    return r;
}

void ClearSpin() { Cue().Spin = MakeVec2(0, 0); }

// Starts at 2 because ball 1 is the white.
int16_t LowestBall() {
    TableState& table = Table();
    for (int16_t i = 2; i <= table.NumBalls; ++i)
        if (table.Ball(i).OnTable) return i;
    return 0;
}

void Comment(const QString& text) { ComputerUi().AddCommentary(text, false, false); }

CuePose Shown(CuePose pose) {
    pose.CueVisible = true;
    pose.CueFade = 1;
    return pose;
}
