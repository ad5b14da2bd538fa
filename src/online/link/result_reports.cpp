/*
 * Reports finished games and running scores to the result server and acts on its replies.
 * reportwin sends a line and runs events until a reply, coming through Winsocket_DataArrival and
 * TakeResultReply, sets Acked. A result without an answer goes to the room or, failing that, into
 * a stored list; ResendPendingResult sends its oldest entry again, and an answer removes it.
 * Reporting and PendingResultSentAt in Link() decide which of the two an answer belongs to.
 */
#include "online/link/result_reports.h"

#include <QDateTime>

#include "foundation/clock.h"
#include "foundation/hive.h"
#include "foundation/log.h"
#include "protocol/field_numbers.h"
#include "protocol/program_version.h"
#include "foundation/support_address.h"
#include "foundation/translation.h"
#include "foundation/window_services.h"
#include "online/link/link_state.h"
#include "online/link/link_to_room.h"
#include "online/link/link_window.h"
#include "online/link/news_socket.h"
#include "online/link/result_socket.h"
#include "platform/system/clock.h"
#include "platform/system/program_error.h"
#include "protocol/utf16le_text.h"
#include "physics/physics_world.h"
#include "rules/ball_on.h"
#include "rules/loop_state.h"
#include "rules/referee_state.h"
#include "rules/rules_link.h"
#include "rules/rules_window.h"

namespace {

constexpr int kReportAttempts = 3;
// In seconds, the top of the signed 16-bit range: 9 hours, 6 minutes and 7 seconds.
constexpr int32_t kLongestGame = 32767;
// Seconds before a kept result that got no answer is sent again.
constexpr double kPendingInterval = 60;
constexpr int kMostPending = 20;
const QString kPendingKey = QStringLiteral("PendingResults");

QString Num(int64_t n) { return QString::number(n); }
// A number with a sign position: a blank before one that is not negative.
QString Signed(int64_t n) { return n < 0 ? Num(n) : QLatin1Char(' ') + Num(n); }
QString Flag(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

// Called before each sending of a result, so a changed server address or port setting counts from
// the next try.
void PointAtResultServer() {
    platform::DatagramSocket& socket = Link().Winsocket;
    socket.SetRemoteHost(Link().ServerIP);
    socket.SetRemotePort(ResultServerPortSetting());
}

void StorePending(const QStringList& reports) {
    // Only the newest 20 stay: of 23 reports, mid(3) drops the three oldest. An empty list is
    // stored as an empty string, which PendingResults reads back as no reports.
    Hive().SetValue(kPendingKey, reports.mid(std::max<qsizetype>(0, reports.size() - kMostPending)).join(QLatin1Char('\n')));
}

void KeepPending(const QString& report) {
    QStringList reports = PendingResults();
    // New reports go to the back, so the front one is the oldest; a line already kept is not added
    // twice.
    if (!reports.contains(report)) reports << report;
    StorePending(reports);
    Window().MyMsgBox(xlate(QStringLiteral("Your result could not be reported yet - it will be sent again")), 680, QString());
}

// An answer to the kept report sent last by ResendPendingResult.
void PendingAnswered() {
    LinkState& link = Link();
    // While reportwin waits, an answer is taken as its own, and with PendingResultSentAt at 0 no
    // kept report is awaiting one. In both cases the list stays as it is.
    if (link.Reporting || link.PendingResultSentAt == 0) return;
    link.PendingResultSentAt = 0;
    QStringList reports = PendingResults();
    // ResendPendingResult sends the front entry, so that is the one taken as answered.
    if (!reports.isEmpty()) reports.removeFirst();
    StorePending(reports);
}

// Accepts the words in any letter case, otherwise a number: "-1" and "1" are true, "0" is false.
bool BooleanValue(const QString& text) {
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    return Strict(t, kLongMin, kLongMax) != 0;
}

void TakeWouldWin(const QStringList& f) {
    RefereeState& ref = Referee();
    ref.CurrentGame.WouldWin = static_cast<int16_t>(Strict(f.value(2), kIntMin, kIntMax));
    ref.CurrentGame.League = static_cast<int16_t>(Lenient(f.value(3), kIntMin, kIntMax));
    // The handicaps are optional. "WOULDWIN^5^1^True^False" splits into seven fields, counting the
    // empty one at each end; a shorter reply leaves both handicaps unchanged.
    if (f.size() >= 7) {
        // Both are read before either is stored, so a fault in the second changes neither.
        const bool first = BooleanValue(f[4]), second = BooleanValue(f[5]);
        ref.Player(1).Handicap = first;
        ref.Player(2).Handicap = second;
    }
    RulesUi().SetRefreshPanel();
}

}  // namespace

QStringList PendingResults() {
    const QString stored = Hive().GetValue(kPendingKey, QString());
    // Splitting an empty string would give a list with one empty report, so that case is handled
    // apart.
    return stored.isEmpty() ? QStringList() : stored.split(QLatin1Char('\n'));
}

// Builds the report from this program's side: when IAmPlayer is 2 and winner is 1, the opponent's
// id goes first and UserID second. A winner other than 1 makes player 1 the loser.
QString ReportWinLine(int16_t winner) {
    RefereeState& ref = Referee();
    const ChallengeInfo& game = ref.CurrentGame;
    const int16_t loser = winner == 1 ? 2 : 1;
    const int32_t me = Link().UserID, them = game.OpponentID;
    const int32_t winnerId = ref.IAmPlayer == winner ? me : them;
    const int32_t loserId = ref.IAmPlayer == winner ? them : me;
    const PlayerRecord& w = ref.Player(winner);
    const PlayerRecord& l = ref.Player(loser);
    // A game longer than the field holds is reported as the longest it can carry.
    const int64_t seconds =
        std::clamp<int64_t>(ref.GameStartTime.secsTo(platform::TheClock().Now()), 0, kLongestGame);
    // The order of the values is the format. Winner comes before loser in each pair, and a Signed
    // value such as 42 goes out as " 42".
    const QStringList fields = {Num(winnerId),      Num(loserId),           Num(w.Score),
                                Num(l.Score),       Num(w.HighBreak),       Num(l.HighBreak),
                                Num(seconds),       Num(game.League),       Num(game.GameType),
                                Signed(game.RoomGameID), game.Venue,        Flag(game.ForPoints),
                                MyVersion(),        Signed(ref.RetakeCount), Num(w.PreviousHighBreak),
                                Num(l.PreviousHighBreak), QStringLiteral("0")};
    return QStringLiteral("REPORTWIN^") + fields.join(QLatin1Char('^')) + QLatin1Char(']');
}

// Does not return until an answer comes or the tries run out, and runs events meanwhile, so other
// handlers can run inside it. With test set, "TEST]" goes out in place of the result.
void reportwin(int16_t winner, bool test) {
    LinkState& link = Link();
    RefereeState& ref = Referee();
    if (link.Spectating || Loop().ActionReplay || ref.GalleryGame) return;
    QString text;
    try {
        // A computer as player 2 is accepted only when IsAI recognises the opponent's id;
        // otherwise the player is told and nothing is sent.
        if (!IsAI(ref.CurrentGame.OpponentID) && ref.NumPlayers >= 2 && ref.Player(2).IsComputer) {
            Window().PlainMessage(QStringLiteral("An error occured (invalid computer opponent) - please report to ") +
                                      SupportAddress(),
                                  QStringLiteral("Feltmark"));
            return;
        }
        text = test ? QStringLiteral("TEST]") : ReportWinLine(winner);
        const bool open = link.Winsocket.State() == platform::sckOpen;
        if (open) {
            // Cleared before the first sending, so an earlier answer cannot pass for this one.
            link.Acked = false;
            link.Reporting = true;
            double wait = 1;
            for (int k = 1; k <= kReportAttempts; ++k) {
                LinkWin().SetCaption(QStringLiteral("Reporting Win - Attempt:") + QString::number(k));
                PointAtResultServer();
                SendWinSocketData(text);
                const double sent = HighResClock();
                // The events deliver the reply that sets Acked; the second test skips the pause
                // once it has come.
                while (!link.Acked && HighResClock() - sent < wait) {
                    Window().DoEvents();
                    if (!link.Acked) platform::TheClock().SleepMs(10);
                }
                if (link.Acked) break;
                // Rounded to whole seconds, halves to even: 1, then 1.5 becomes 2, then 3, so
                // three unanswered tries take about 6 s.
                wait = std::nearbyint(wait * 1.5);
            }
            link.Reporting = false;
        }
        // A refusal sets Acked too, so it is not passed on. The room is asked first; a result it
        // does not take is kept, but a test line is not.
        if (!open || !link.Acked) {
            if (!ToRoom().PassResult(text) && !test) KeepPending(text);
        }
    } catch (...) {
        // Left set, this would stop ResendPendingResult and PendingAnswered from doing anything
        // afterwards.
        link.Reporting = false;
        const ProgramError e = AsProgramError(std::current_exception());
        ReportError(e.Description() + QStringLiteral(" in reportwin ") + text, false);
    }
}

void TakeResultReply(const QString& text) {
    try {
        // The added "^" at both ends guarantee three fields, so f[1] exists even for empty text,
        // which ends up in the last branch.
        const QStringList f = (QLatin1Char('^') + text + QLatin1Char('^')).split(QLatin1Char('^'));
        const QString& word = f[1];
        if (word == QLatin1String("ACK")) {
            Link().Acked = true;
            PendingAnswered();
        } else if (word == QLatin1String("NAK")) {
            Window().MyMsgBox(xlate(QStringLiteral("The result was not recorded - Either it was the wrong game type for the "
                                                   "room, A duplicate report, or Insufficient points were scored for a Win.")),
                              0, xlate(QStringLiteral("This result was not recorded")));
            // A refusal is an answer as well: it ends reportwin's wait and takes a kept report off
            // the list instead of having it sent for ever.
            Link().Acked = true;
            PendingAnswered();
        } else if (word == QLatin1String("MESSAGE")) {
            // The datagram was read as UTF-16LE text, as every reply is: the
            // text is shown as it came (widened byte by byte it would show a
            // blank after every letter).
            Window().MyMsgBox(f.value(2), 0, xlate(QStringLiteral("A message for you")));
            // Passed on to the opponent only when the server asks for it and one is paired; the
            // "]" closes the game command.
            if (f.value(3) == QLatin1String("FWD") && Referee().CurrentGame.OpponentIndex != 0)
                GameLink().QGameData(QStringLiteral("MESSAGE^") + f.value(2) + QLatin1Char(']'));
        } else if (word == QLatin1String("NOTFOUND")) {
            ToRoom().OpenMyAccount();
            MsgBoxOptions o;
            o.Critical = true;
            o.maxtimes = 3;
            Window().MyMsgBox(xlate(QStringLiteral("Please fill out a few details so we can record your wins and give you "
                                                   "ranking information in future.]]It's free, anonymous and it helps us "
                                                   "improve the game.")),
                              0, xlate(QStringLiteral("Your win was not recorded")), o);
        } else if (word == QLatin1String("WOULDWIN")) {
            TakeWouldWin(f);
        } else {
            Window().MyMsgBox(xlate(QStringLiteral("Unexpected response to reportwin ")) + text, 0,
                              xlate(QStringLiteral("That was weird")));
        }
    } catch (...) {
        const ProgramError e = AsProgramError(std::current_exception());
        ReportError(e.Description() + QStringLiteral(" in Winsocket_dataarrival"), false);
    }
}

void Winsocket_DataArrival(int bytesTotal) {
    if (bytesTotal == 0) return;
    platform::DatagramSocket& socket = Link().Winsocket;
    // Read before the sender is checked, because the log line for a dropped datagram carries its
    // text.
    const QString text = Utf16LeText(socket.GetData());
    if (!socket.FromRemote()) {
        WriteLog(QStringLiteral("Datagram from ") + socket.RemoteHostIP() + QLatin1Char(':') +
                 QString::number(socket.SenderPort()) + QStringLiteral(", not the result server (dropped): ") + text);
        return;
    }
    TakeResultReply(text);
}

void sendscores() {
    RefereeState& ref = Referee();
    // Without a paired opponent no scores go out.
    if (ref.CurrentGame.OpponentIndex <= 0) return;
    try {
        const LinkState& link = Link();
        // Scores go by player number here, not winner first. The empty last value puts a "^" after
        // the watchers' names, so the line ends in "^]".
        const QStringList fields = {Num(link.UserID),
                                    Num(ref.CurrentGame.OpponentID),
                                    Num(ref.Player(1).Score),
                                    Num(ref.Player(2).Score),
                                    Num(ref.CurrentPlayer),
                                    Num(ref.CurrentBreak),
                                    Num(ref.Player(ref.CurrentPlayer).BallOn),
                                    Num(ref.NumReds),
                                    Num(ref.NominatedBall),
                                    Num(ref.IAmPlayer),
                                    Num(PointsLeftOnTable(Live(), Referee())),
                                    Num(ref.SpectateGameID),
                                    Flag(RulesUi().MenuChecked(QStringLiteral("mnuHideChat"))),
                                    Flag(RulesUi().MenuChecked(QStringLiteral("MnuBlockChat"))),
                                    link.SpectatorNames,
                                    QString()};
        SendWinSocketData(QStringLiteral("NEWSCORES^") + fields.join(QLatin1Char('^')) + QLatin1Char(']'));
        Window().DoEvents();
    } catch (...) {
        const ProgramError e = AsProgramError(std::current_exception());
        ReportError(e.Description() + QStringLiteral(" in  sendscores"), false);
    }
}

void ResendPendingResult() {
    LinkState& link = Link();
    const QStringList reports = PendingResults();
    // Held back while reportwin waits, since an answer to the kept report would then be taken for
    // the new one.
    if (reports.isEmpty() || link.Reporting) return;
    const double now = HighResClock();
    // Sent at 100 s and unanswered, the report is due again at 160 s. An answer sets the time to
    // 0, so the next kept report can go at the next call.
    if (link.PendingResultSentAt != 0 && now - link.PendingResultSentAt < kPendingInterval) return;
    // Set before the sending, so a try that fails waits out the interval too.
    link.PendingResultSentAt = now;
    PointAtResultServer();
    SendWinSocketData(reports.first());
}
