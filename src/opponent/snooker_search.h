#pragma once
// What the stages of one snooker shot search share: the level, the pack's
// spread when the search began, the trial read-outs (canSee, potValue,
// packAfter, bestScore, carried from trial to trial as tryshot leaves them),
// the kind of shot chosen and the ball to nominate at the end.
#include <cstdint>

#include "platform/gfx/d3dx_types.h"

struct SnookerSearch {
    int16_t level = 0;
    int16_t pack0 = 0;
    int16_t canSee = 0;
    int16_t potValue = 0;
    int16_t packAfter = 0;
    float bestScore = 0;
    // 0 pot, 1 roll-up, snooker or safety, 2 escape.
    int32_t shotKind = 0;
    // Set only by the escape; 0 none.
    int16_t nomination = 0;
};

// How a stage of the search ended.
enum class StageEnd {
    Chosen,     // ChosenPose holds the strike
    NotChosen,  // the next stage follows
    Abandoned,  // the turn was stopped or the game ended: no strike
};

inline bool IsUnset(const Vec3& v) { return v.x == 0 && v.y == 0 && v.z == 0; }
