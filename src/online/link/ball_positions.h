#pragma once
// The "PB^" game command: where a ball stands, for the on-line opponent.
// "PB^" ball "^" position "^" on-table (1/0) "^" respot (1/0) "]"; the
// position's text form cuts the ball's own position to what is sent, so
// both machines go on with the same value.
#include <QString>
#include <cstdint>

QString BallPositionCommand(int16_t ball);
// Queues the command of every ball 1..NumBalls.
void SendBallPositions();
// Queues "PB^1^", the white's position, "^1^0]".
void SendWhitePosition();
