/*
 * Does the on-line side's regular upkeep and watches the shot clock. The upkeep tick works from
 * LinkState: the time of the last send decides whether the relay gets a datagram, and StatusTick
 * spaces out the status lines to the news server. The shot-clock tick counts down in the referee's
 * state and, once the opponent's time has run out, opens a box whose buttons carry action numbers.
 */
#include "online/link/keep_alive.h"

#include "foundation/clock.h"
#include "foundation/error_trap.h"
#include "foundation/hive.h"
#include "foundation/translation.h"
#include "foundation/window_services.h"
#include "online/link/identity.h"
#include "online/link/link_state.h"
#include "online/link/link_window.h"
#include "online/link/relay_socket.h"
#include "online/link/result_reports.h"
#include "rules/players.h"
#include "rules/referee_state.h"
#include "rules/start_game.h"

namespace {

// StatusTick runs from 0 to 9 and the lines go out at 0, so a counter starting at 0 sends on the
// first tick and then on the eleventh.
constexpr int16_t kStatusEvery = 10;
// The answers of the "Too Long" boxes.
constexpr long kWait = 1;
constexpr long kClaimWin = 2;
constexpr long kAbandon = 25;
constexpr long kTwoButtons = 4;
// The lead must be greater than this: 60 to 40 still offers "Abandon", 61 to 40 offers "Claim
// win".
constexpr int kClaimableLead = 20;

}  // namespace

QString NewsStatusLine() {
    const LinkState& link = Link();
    const ChallengeInfo& game = Referee().CurrentGame;
    // The order of the fields is the message format. A language that is not set leaves an empty
    // field between two carets, so the later fields keep their places.
    return QStringList{QStringLiteral("SN"),
                       link.myGUID,
                       GetMacAddress(),
                       Hive().GetValue(QStringLiteral("Lang"), QString()),
                       QString::number(link.UserID),
                       QString::number(game.GameType),
                       QString::number(game.Level)}
               .join(QLatin1Char('^')) +
           QLatin1Char(']');
}

void UDPKeepAlive_Timer() {
    LinkState& link = Link();
    if (link.UDPsocket && link.UDPsocket->State() == platform::sckOpen &&
        HighResClock() - link.LastSendTime > kKeepAliveSeconds) {
        SendUdpData(QStringLiteral("]") + QString::number(link.MyIndex));
    }
    if (link.Spectating && Referee().gameover) SetGameOver(Referee(), false);
    LinkWin().StoreWindowPositions();
    if (link.StatusTick == 0) {
        LinkWin().SendNewsSocketData(NewsStatusLine());
        if (link.UserID == 0) LinkWin().SendNewsSocketData(QStringLiteral("ID^") + link.myGUID);
    }
    link.StatusTick = static_cast<int16_t>((link.StatusTick + 1) % kStatusEvery);
    // Called on every tick, whatever StatusTick says; the spacing of the repeats is not kept here.
    ResendPendingResult();
}

void TimeOutTimer_Timer() {
    TrapErrors(
        [] {
            RefereeState& ref = Referee();
            // Counts down before testing, so a clock at 1 asks on this tick. Later ticks find -1,
            // -2 and so on and stay silent until the clock is set again.
            --ref.ShotClock;
            if (ref.ShotClock != 0 || ref.gameover || !IsSnookerGame(ref.CurrentGame.GameType) ||
                ref.CurrentGame.OpponentIndex <= 0 || ref.CurrentPlayer == ref.IAmPlayer) {
                return;
            }
            // One such question at a time: a box left unanswered from an
            // earlier expiry goes before the new one opens.
            Window().ClearMessage(xlate(QStringLiteral("Too Long")));
            const int own = ref.Player(ref.IAmPlayer).Score;
            // The players are numbered 1 and 2, so 3 minus one's own number gives the other.
            const int theirs = ref.Player(3 - ref.IAmPlayer).Score;
            // The box's result is not used here: the choice travels as the number in yesop or
            // noop.
            MsgBoxOptions options;
            options.noop = kWait;
            options.nbtext = xlate(QStringLiteral("Wait"));
            if (theirs + kClaimableLead < own) {
                options.yesop = kClaimWin;
                options.ybtext = xlate(QStringLiteral("Claim win"));
                Window().MyMsgBox(xlate(QStringLiteral("Your opponent is taking too long to play this shot, and you have "
                                                       "a large lead]Would you like to claim a win or wait longer?]"
                                                       "(Answering 'No' will grant your opponent more time")),
                                  kTwoButtons, xlate(QStringLiteral("Too Long")), options);
            } else {
                options.yesop = kAbandon;
                options.ybtext = xlate(QStringLiteral("Abandon"));
                options.Critical = true;
                Window().MyMsgBox(xlate(QStringLiteral("Your opponent is taking too long to play this shot - you don't "
                                                       "have a sufficient lead to claim a win - Would you like to "
                                                       "abandon the game ?")),
                                  kTwoButtons, xlate(QStringLiteral("Too Long")), options);
            }
        },
        [](const ProgramError& e) { return e.Description() + QStringLiteral(" in Timeouttimer"); }, false);
}
