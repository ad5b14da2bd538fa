#pragma once
// The stroke's power: how far the cue is drawn back turns into the cue's
// speed at the strike, and into the percentage shown beside the cue, sent to
// the other player and heard in the strike's loudness.
//
// The draw-back fraction is |ball - RefPoint| - BallRadius over the full
// draw (FullDraw, metres): 0 with the tip on the ball, 1 at full power. The
// cue moves at fraction x Maxd / kCueToBall metres per tick; a ball struck
// full in the simple model leaves at kCueToBall times the cue's speed, so a
// full-power stroke sends it off at Maxd.
#include <cstdint>

#include "foundation/vector_math.h"

// Ball speed per unit of cue speed at the strike.
constexpr float kCueToBall = 4.1f;

// The draw-back fraction of a cue whose reference point stands at refPoint
// behind the ball at ball (single precision, as the strike, the swing and the
// trials compute it).
float DrawFraction(const Vec3& ball, const Vec3& refPoint, float ballRadius, float fullDraw);

// The cue's velocity, metres per tick, for a stroke of the given draw-back
// fraction along towardsBall (any length, not zero).
Vec3 CueVelocityOfDraw(const Vec3& towardsBall, float fraction, float maxd);

// The shown power of the swing: Int(fraction x 100.5), the floor, and 0 when
// negative; a full draw with no lift gives 100.
int16_t PowerPercentOfDraw(float fraction);

// The draw-back as an unrounded percentage in double precision, as the
// computer's turn reads the cue it has placed (it rounds a half to even).
double DrawPercent(const Vec3& ball, const Vec3& refPoint, float ballRadius, float fullDraw);
