/*
 * Recognises the relay's two sign-on answers by their opening word and stores the number that
 * follows. Each function returns false for other text and while spectating, so the caller can go
 * on trying.
 */
#include "online/link/relay_answers.h"

#include <cmath>

#include "foundation/error_trap.h"
#include "online/link/link_queues.h"
#include "online/link/link_state.h"
#include "platform/system/program_error.h"
#include "protocol/leading_number.h"
#include "rules/referee_state.h"

namespace {

// A whole number read from the start of text; a fault (6, overflow) when it
// does not fit between lo and hi.
int32_t WholeNumber(const QString& text, double lo, double hi) {
    const double v = std::round(LeadingNumber(text));
    // Tested after rounding: for an index 32767.4 passes as 32767, while 32767.5 becomes 32768 and
    // raises the fault.
    if (!(v >= lo && v <= hi)) RaiseError(QStringLiteral("Overflow"), 6);
    return static_cast<int32_t>(v);
}

}  // namespace

bool TakeIndexReply(const QString& d) {
    if (Link().Spectating || !d.startsWith(QLatin1String("INDEX^"))) return false;
    Link().MyIndex = static_cast<int16_t>(WholeNumber(d.mid(6), -32768, 32767));
    return true;
}

bool TakeOppoReply(const QString& d) {
    if (Link().Spectating || !d.startsWith(QLatin1String("OPPO^"))) return false;
    ChallengeInfo& game = Referee().CurrentGame;
    // A repeated answer is consumed without touching the queues; renewing them now would lose
    // datagrams of the game in progress.
    if (game.OpponentIndex != 0) {
        ReportError(QStringLiteral("received ") + d + QStringLiteral(" when oppo was already ") +
                        QString::number(game.OpponentIndex) + QStringLiteral(" (ignored)"),
                    false);
        return true;
    }
    // Read before anything is changed, so an overflow leaves no opponent set and the queues as
    // they were.
    game.OpponentIndex = WholeNumber(d.mid(5), -2147483648.0, 2147483647.0);
    game.OpponentConceded = 0;
    ReportError(QStringLiteral("Received index of ") + game.OpponentName + QStringLiteral(" as ") +
                    QString::number(game.OpponentIndex),
                false);
    NewLinkQueues();
    return true;
}
