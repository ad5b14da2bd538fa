/*
 * Turns the cue's draw-back into a fraction, a strike velocity and percentages, none of them
 * clamped at full draw.
 */
#include "physics/cue_power.h"

#include <cmath>

float DrawFraction(const Vec3& ball, const Vec3& refPoint, float ballRadius, float fullDraw) {
    return (Vec3Length(Vec3Sub(ball, refPoint)) - ballRadius) / fullDraw;
}

Vec3 CueVelocityOfDraw(const Vec3& towardsBall, float fraction, float maxd) {
    return Vec3Scale(Vec3Normalize(towardsBall), fraction * maxd / kCueToBall);
}

int16_t PowerPercentOfDraw(float fraction) {
    // Fraction 0.5 gives 50.25 and so 50; -0.001 floors to -1, which the next line raises to 0.
    const double percent = std::floor(fraction * 100.5);
    return percent < 0 ? int16_t{0} : static_cast<int16_t>(percent);
}

double DrawPercent(const Vec3& ball, const Vec3& refPoint, float ballRadius, float fullDraw) {
    return (static_cast<double>(Vec3Length(Vec3Sub(ball, refPoint))) - ballRadius) / fullDraw * 100;
}
