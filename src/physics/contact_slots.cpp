/*
 * Hands out contact slots by advancing the ball's own event count.
 */
#include "physics/contact_slots.h"

#include "foundation/log.h"

int16_t NextContactSlot(BallRecord& ball) {
    if (ball.EventCount >= kMaxContacts) {
        ReportError(QStringLiteral("A fourth contact in one sub-step was dropped (ball %1)")
                        .arg(ball.Name),
                    false);
        return 0;
    }
    // Counting first makes an empty list yield slot 1.
    ++ball.EventCount;
    return ball.EventCount;
}
