#pragma once
// Putting potted balls back on the table: colours in snooker, balls in
// 9 Ball, and the spot a nominated colour would take.
#include <QString>
#include <cstdint>

#include "platform/gfx/d3dx_types.h"

struct PhysicsWorld;

// No ball on the table other than exceptBall lies within 2R of ball's own
// spot: a ball at exactly 2R covers it; balls off the table never do.
bool IsSpotFree(PhysicsWorld& world, int16_t ball, int16_t exceptBall);
// No ball 1..NumBalls other than exceptBall, on the table or not, lies
// closer than 2R to position: a ball at exactly 2R leaves it free.
bool IsPositionFree(PhysicsWorld& world, const Vec3& position, int16_t exceptBall);
// Snooker: respots every flagged colour, the black first: its own spot, the
// highest free colour spot, else as near its own spot as the balls allow;
// quiet skips the warning of that last case.
void RespotColours(PhysicsWorld& world, bool quiet);
// 9 Ball: respots every flagged ball 2..NumBalls on its own spot or the
// nearest free spot of another ball.
void RespotBalls(PhysicsWorld& world);
// The help line's answer where colour b would be respotted; empty for the
// white and the reds.
QString Respotinfo(int16_t b);
