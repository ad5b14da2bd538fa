// The result service (UDP, UTF-16LE text as the game sends it): records the
// results of games and answers stake questions.
//
//   "STAKES^" user "^" opponent "^" type "^" level "^" computer "^" handicap "]"
//                 ->  "WOULDWIN^" points "^" league "^False^False": the
//                     points the user would win (result_table.h: the stake
//                     a result for points is charged); league 1
//   "REPORTWIN^" and its 17 fields "]"
//                 ->  "NOTFOUND" when a player (id 6 and up) has no account,
//                     "NAK" when the line does not have its 17 fields, else
//                     "ACK", recorded once in results.txt (a repeat is
//                     answered "ACK" again and not recorded twice)
//   "TEST]"       ->  "ACK"
//   "TESTNOTFOUND]" -> "NOTFOUND"
//   "NEWSCORES^" ... -> the live score of the sender's game, kept in
//                     livescores.txt (one line per user) and sent to the
//                     room that shows the game (live_games.h), no answer
//
// While a room or news service runs beside it, a result is taken only from
// a host where its winner or loser is signed in, and live scores only from
// where their sender (field 2) is (room_addresses.h); others are refused
// without an answer (refusals.h).
//
// A player's strength is its ranking points (result_table.h); a computer's
// is that of its level, which is its id (or the level field for a computer
// with another id).
#include <QFile>
#include <QMap>
#include <QSaveFile>
#include <QStringList>
#include <QTimer>
#include <algorithm>

#include "accounts.h"
#include "live_games.h"
#include "refusals.h"
#include "room_addresses.h"
#include "result_table.h"
#include "udp_service.h"

namespace {

constexpr qint64 kLowestPlayerId = 6;

class ResultService : public UdpService {
public:
    explicit ResultService(const ServiceContext& c)
        : UdpService(c),
          accounts_(c.dataFolder),
          results_(c.dataFolder + QStringLiteral("results.txt")),
          table_(ResultTable::Load(results_)) {}

protected:
    void Handle(const QHostAddress& from, quint16 fromPort, const QByteArray& datagram) override {
        QString text = RequestText(datagram);
        QString answer;
        if (text == QLatin1String("TEST]")) {
            answer = QStringLiteral("ACK");
        } else if (text == QLatin1String("TESTNOTFOUND]")) {
            answer = QStringLiteral("NOTFOUND");
        } else if (text.startsWith(QLatin1String("STAKES^"))) {
            answer = Stakes(ResultTable::Fields(text));
        } else if (text.startsWith(QLatin1String("REPORTWIN^"))) {
            answer = Report(text, from);
        } else if (text.startsWith(QLatin1String("NEWSCORES^"))) {
            KeepScores(text, from);
        }
        if (!answer.isEmpty()) Send(from, fromPort, ReplyBytes(answer));
    }

private:
    QString Stakes(const QStringList& f) const {
        const qint64 user = f.value(0).trimmed().toLongLong(), opponent = f.value(1).trimmed().toLongLong();
        const bool computer = f.value(4).trimmed() == QLatin1String("1");
        const int level = f.value(3).trimmed().toInt();
        const int opponentStrength = computer && !ResultTable::IsComputer(opponent)
                                         ? ResultTable::ComputerStrength(level)
                                         : table_.Strength(opponent);
        const int points = ResultTable::WouldWin(table_.Points(user), opponentStrength);
        return QStringLiteral("WOULDWIN^%1^1^False^False").arg(points);
    }

    bool KnownPlayer(qint64 id) const { return id < kLowestPlayerId || accounts_.Known(static_cast<int32_t>(id)); }

    QString Report(const QString& text, const QHostAddress& from) {
        const QStringList f = ResultTable::Fields(text);
        if (f.size() != ResultTable::kReportFields) return QStringLiteral("NAK");
        const qint64 winner = f[0].trimmed().toLongLong(), loser = f[1].trimmed().toLongLong();
        if (!KnownPlayer(winner) || !KnownPlayer(loser)) return QStringLiteral("NOTFOUND");
        if (PlayersKnown() && !SignedInFrom(Id32(winner), from) && !SignedInFrom(Id32(loser), from)) {
            Refused(Name(), QStringLiteral("a result of %1 and %2").arg(winner).arg(loser), from,
                    QStringLiteral("neither is signed in there"));
            return QString();
        }
        if (table_.Contains(text)) return QStringLiteral("ACK");
        QFile out(results_);
        if (!out.open(QIODevice::Append) || out.write(text.toUtf8() + '\n') < 0 || !out.flush()) return QString();
        table_.Take(text);
        return QStringLiteral("ACK");
    }

    static int32_t Id32(qint64 id) { return id > 0 && id <= INT32_MAX ? static_cast<int32_t>(id) : 0; }

    void KeepScores(const QString& text, const QHostAddress& from) {
        const qint64 user = ResultTable::Fields(text).value(0).trimmed().toLongLong();
        if (user <= 0) return;
        if (PlayersKnown() && !SignedInFrom(Id32(user), from)) {
            Refused(Name(), QStringLiteral("live scores of %1").arg(user), from, QStringLiteral("not signed in there"));
            return;
        }
        RunningGames().HeardNewScores((QStringLiteral("^") + text + QStringLiteral("^")).split(QLatin1Char('^')));
        QString line = text;
        line.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
        scores_[user] = line;
        // One write for all the scores heard in this turn of the event loop.
        if (writing_) return;
        writing_ = true;
        QTimer::singleShot(0, this, [this] { WriteScores(); });
    }

    void WriteScores() {
        writing_ = false;
        QByteArray all;
        for (const QString& line : std::as_const(scores_)) all += line.toUtf8() + '\n';
        QSaveFile out(Context().dataFolder + QStringLiteral("livescores.txt"));
        if (out.open(QIODevice::WriteOnly)) {
            out.write(all);
            out.commit();
        }
    }

    Accounts accounts_;
    QString results_;
    ResultTable table_;
    QMap<qint64, QString> scores_;
    bool writing_ = false;
};

const ServiceRegistration kResultRegistration{"result", 2040,
                                       [](const ServiceContext& c) { return std::make_unique<ResultService>(c); }};

}  // namespace
