/*
 * Moves the game link's outgoing text: SendSide first resends overdue datagrams, then cuts new
 * ones from GameDataBuffer unless too many are unacknowledged. Both steps share ODGQue with
 * TakeAcknowledgement, which settles the slots, and a slot's Retries decide which warning appears.
 * A link is given up by setting OpponentIndex to 0, so the steps that follow test it before going
 * on. ComposeUpkeep stands apart and queues its typing notices like any other command.
 */
#include "online/link/datagram_sending.h"

#include <QColor>

#include "foundation/clock.h"
#include "foundation/log.h"
#include "foundation/support_address.h"
#include "foundation/translation.h"
#include "foundation/window_services.h"
#include "online/link/game_commands.h"
#include "online/link/link_state.h"
#include "online/link/link_window.h"
#include "online/link/relay_socket.h"
#include "platform/system/program_error.h"
#include "rules/referee_state.h"
#include "rules/rules_link.h"
#include "rules/rules_window.h"
#include "rules/shot_control_state.h"

namespace {

const QString kWaitingRoomMenu = QStringLiteral("MnuWaitingRoom");
constexpr int16_t kResendsPerTick = 5;
constexpr int16_t kMaxRetries = 150;
constexpr double kCharsInterval = 2.0;
const QColor kFailingColour(255, 0, 0);
const QColor kWorkingColour(0, 200, 20);

// A slot keeps only the payload with its trailer, so the index and number are put in front at
// every transmission. Index 7, number 12 and "DISCON]#3.0042" give "7:12^DISCON]#3.0042".
QString GameDatagram(int32_t sqn, const QString& text) {
    return QString::number(Link().MyIndex) + QLatin1Char(':') + QString::number(sqn) + QLatin1Char('^') + text;
}

void GiveUpLink(const QString& prompt) {
    Window().MyMsgBox(xlate(prompt), 0, xlate(QStringLiteral("Connection error")));
}

bool InFlight(const DatagramSlot& slot) { return slot.SentAt > 0 && slot.AckedAt == 0; }

// Cuts up to 15 datagrams of GameDataBuffer and sends them.
void CutDatagrams() {
    LinkState& link = Link();
    ChallengeInfo& game = Referee().CurrentGame;
    for (int cut = 0; cut < kChunksPerTick && !link.GameDataBuffer.isEmpty() && game.OpponentIndex > 0; ++cut) {
        // The receiver keeps at most 600 numbers ahead of what it has
        // delivered: while the datagram 601 numbers back still waits for its
        // acknowledgement, nothing more is cut (it is being resent).
        if (InFlight(link.ODGQue.Slot(link.ODGQue.WritePointer))) return;
        const QString chunk = link.GameDataBuffer.left(kChunkCharacters);
        // Removes the chunk's real size, as the last one may be shorter than 200 characters.
        link.GameDataBuffer.remove(0, chunk.size());
        const int32_t s = link.ODGQue.WritePointer;
        DatagramSlot& slot = link.ODGQue.Slot(s);
        // The game number is padded to four digits, 42 becoming "0042"; a longer one is not
        // shortened.
        slot.Text = chunk + QLatin1Char('#') + QString::number(game.OpponentIndex) + QLatin1Char('.') +
                    QStringLiteral("%1").arg(game.GameNumber, 4, 10, QLatin1Char('0'));
        slot.Sqn = s;
        SendUdpData(GameDatagram(s, slot.Text));
        // The test at the top of the loop found this slot not in flight. If it is now, something
        // else used it while SendUdpData ran, the numbering can no longer be relied on, and the
        // link is ended.
        if (InFlight(slot)) {
            GiveUpLink(
                QStringLiteral("Unrecoverrable connection error - If the problem persists or recurrs please contact ") +
                SupportAddress());
            game.OpponentIndex = 0;
            return;
        }
        // From here the slot is in flight: ResendDatagrams looks after it until
        // TakeAcknowledgement sets AckedAt.
        slot.SentAt = HighResClock();
        slot.AckedAt = 0;
        slot.Retries = 0;
        link.ODGQue.WritePointer = static_cast<int16_t>(NextSequence(s));
        // The next slot is made free, unless it still waits for its
        // acknowledgement: then cutting waits for it.
        DatagramSlot& next = link.ODGQue.Slot(link.ODGQue.WritePointer);
        if (!InFlight(next)) next.SentAt = 0;
    }
}

// Runs body with the running mark set, whatever happens inside.
class RunningMark {
public:
    explicit RunningMark(bool& mark) : mark_(mark) { mark_ = true; }
    ~RunningMark() { mark_ = false; }

private:
    bool& mark_;
};

// Warnings by the number of resends n of one datagram; false when the link
// is given up.
bool WarnByRetries(int16_t n) {
    // n belongs to one datagram but the warned flags belong to the whole link, so several
    // datagrams growing old together bring up each of the two earlier warnings once.
    LinkState& link = Link();
    RefereeState& ref = Referee();
    auto warn = [](const QString& text, const QString& title) { Window().MyMsgBox(xlate(text), 680, title); };
    if (n > 100) {
        warn(QStringLiteral("Unusable/Lost connection - You have been disconnected from your opponent - you may "
                            "complete your break if it's your turn"),
             xlate(QStringLiteral("Connection error")));
        // Ends the link; the false result also stops the caller's scan, so the other old datagrams
        // do not repeat this box.
        ref.CurrentGame.OpponentIndex = 0;
        return false;
    }
    if (n >= 11 && n <= 25) {
        if (!link.PoorConnectionWarned && !link.NoResponseWarned) {
            warn(QStringLiteral("Your opponent is not responding.. please pause play, you may want to check your "
                                "Internet/Wireless connection . . ."),
                 xlate(QStringLiteral("Poor Connection")));
            link.PoorConnectionWarned = true;
        }
    } else if (n >= 26 && !link.NoResponseWarned) {
        link.NoResponseWarned = true;
        if (ref.CurrentPlayer == ref.IAmPlayer) {
            warn(QStringLiteral("you may complete your break - a win will be reported at the end of your break if "
                                "sufficient points are scored."),
                 QString());
            warn(QStringLiteral("There has been no response from you opponent for some time... they may not be there "
                                "anymore.."),
                 QString());
            // Provisional: TakeAcknowledgement sets it back to 0 if a datagram resent more than 10
            // times is acknowledged after all.
            ref.CurrentGame.OpponentConceded = -1;
            RulesUi().SetMenuEnabled(kWaitingRoomMenu, true);
        } else {
            warn(QStringLiteral("It's not your turn.. shortly you will be given the option to abandon the game.. and "
                                "claim a win if you have large lead."),
                 QString());
            warn(QStringLiteral("There has been no response from you opponent for some time... They may not be there "
                                "anymore.."),
                 QString());
        }
    }
    return true;
}

}  // namespace

void SendSide() {
    LinkState& link = Link();
    ChallengeInfo& game = Referee().CurrentGame;
    // Resending comes first, so the decisions below use a fresh count, and the opponent is tested
    // afterwards because a resend may just have given up the link.
    link.UnackedCount = ResendDatagrams(kResendsPerTick);
    if (game.OpponentIndex <= 0) return;
    if (link.UnackedCount >= kFailingUnacked) {
        // The red bar shows how full the buffer is: 15900 waiting characters give 16000 / 32000,
        // half the bar. The added 100 keeps a sliver visible when the buffer is empty.
        LinkWin().DrawBuffMeter((link.GameDataBuffer.size() + 100) / double(kBufferLimit), kFailingColour);
        // The green bar is drawn afresh when the link recovers.
        link.BuffMeterDrawn = -1;
        if (link.GameDataBuffer.size() > kBufferLimit) {
            GiveUpLink(
                QStringLiteral("Connection failure - The connection to the opponent was lost for too long - you "
                               "may continue your break and report a win if enough points are scored."));
            // Emptied so that text meant for this opponent is not sent to the next one.
            link.GameDataBuffer.clear();
            game.OpponentIndex = 0;
        }
        return;
    }
    LinkWin().ShowBuffMeter();
    if (link.UnackedCount != link.BuffMeterDrawn) {
        // The count is below 20 here, so the bar runs from 1/21 with nothing outstanding to 20/21
        // with 19.
        LinkWin().DrawBuffMeter((link.UnackedCount + 1) / 21.0, kWorkingColour);
        link.BuffMeterDrawn = link.UnackedCount;
    }
    CutDatagrams();
}

void ComposeUpkeep() {
    LinkState& link = Link();
    ShotControlState& sc = ShotControl();
    // A negative length leaves ComposeEdited set, so the work is tried again at a later call.
    if (!sc.ComposeEdited || LinkWin().ComposeHtmlLength() < 0) return;
    LinkWin().ReplaceTypedSmiley();
    // Measured again, since replacing a smiley code can change the length.
    const int n = LinkWin().ComposeHtmlLength();
    const double now = HighResClock();
    if (now - link.LastCharsTime > kCharsInterval && n != link.LastComposeLength) {
        link.LastComposeLength = n;
        link.LastCharsTime = now;
        if (!link.Spectating) GameLink().QGameData(QStringLiteral("CHARS^") + QString::number(n) + QLatin1Char(']'));
    }
    sc.ComposeEdited = false;
}

int32_t ResendDatagrams(int16_t p) {
    LinkState& link = Link();
    // Sending or a warning box below may let this be called again, and a second scan would resend
    // the same slots and count their retries twice.
    if (link.Resending) {
        WriteLog(QStringLiteral("WARN:ResendDatagrams was re-entrant"));
        return 0;
    }
    RunningMark running(link.Resending);
    int32_t count = 0;
    int16_t resent = 0;
    const double now = HighResClock();
    for (DatagramSlot& slot : link.ODGQue.Slots) {
        if (slot.SentAt == 0) continue;
        // The age runs from the last transmission. A datagram that is never acknowledged is resent
        // about 3, 6, 10, 14 and 19 s after its first sending, then every 5 s: the 11th resend
        // falls near 49 s, the 26th near 124 s and the 101st near 499 s.
        const double ageLimit = slot.Retries <= 1 ? 3 : slot.Retries <= 3 ? 4 : 5;
        if (slot.AckedAt != 0) continue;
        // Counted before the resend limit is tested, so slots beyond the first p resends still
        // enter the result.
        if (now > slot.SentAt) ++count;
        if (now > slot.SentAt + ageLimit && slot.Retries < kMaxRetries && resent < p) {
            SendUdpData(GameDatagram(slot.Sqn, slot.Text));
            slot.SentAt = now;
            slot.AckedAt = 0;
            ++slot.Retries;
            ++resent;
            // The count is then partial, which does no harm in SendSide: OpponentIndex is 0 and it
            // returns at its next test.
            if (!WarnByRetries(slot.Retries)) break;
        }
    }
    return count;
}
