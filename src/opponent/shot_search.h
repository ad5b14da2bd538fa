#pragma once
// What the pool and 9 Ball shot searches share: aiming the white at a point,
// one trial reduced to what the searches read, the lowest ball on the table,
// a commentary line and the finishing touches of the chosen pose.
#include <QString>
#include <cstdint>

#include "physics/cue_pose.h"
#include "platform/gfx/d3dx_types.h"

// cos 70 degrees: the thinnest cut a pot may need.
constexpr float kCos70 = 0.342020143f;

struct TrialResult {
    int32_t outcome = 0;
    // Balls on that the white can hit directly where it stops.
    int16_t canSee = 0;
    // What the trial's referee called: a foul, and the points scored.
    bool fouled = false;
    int16_t shotPoints = 0;
};

// The unit direction from the white's centre to point.
Vec3 AimAt(const Vec3& point);
// One trial shot along aim (see tryshot); the live cue stays as the trial
// left it.
TrialResult Trial(const Vec3& aim, float power, int16_t maxCueCushions,
                  int16_t maxObjectCushions, int16_t maxContacts);
// The live cue strikes without spin.
void ClearSpin();
// The first of balls 2..NumBalls on the table; 0 when none is.
int16_t LowestBall();
// text as a new commentary line.
void Comment(const QString& text);
// The chosen pose is shown at full opacity.
CuePose Shown(CuePose pose);
