/*
 * Turns the table's ball records into "PB^" commands and hands each to the game link through
 * QGameData, in ball order.
 */
#include "online/link/ball_positions.h"

#include "foundation/vector_math.h"
#include "physics/table_state.h"
#include "rules/rules_link.h"

QString BallPositionCommand(int16_t ball) {
    BallRecord& b = Table().Ball(ball);
    const QString position = Vec3ToText(b.Position);
    return QStringLiteral("PB^") + QString::number(ball) + QStringLiteral("^") + position + QStringLiteral("^") +
           (b.OnTable ? QStringLiteral("1") : QStringLiteral("0")) + QStringLiteral("^") +
           (b.Respot ? QStringLiteral("1") : QStringLiteral("0")) + QStringLiteral("]");
}

void SendBallPositions() {
    for (int16_t i = 1; i <= Table().NumBalls; ++i) GameLink().QGameData(BallPositionCommand(i));
}

// The flags are fixed at on the table and no respot, whatever the ball's own record holds.
void SendWhitePosition() {
    const QString position = Vec3ToText(Table().Ball(1).Position);
    GameLink().QGameData(QStringLiteral("PB^1^") + position + QStringLiteral("^1^0]"));
}
