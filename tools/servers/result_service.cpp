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
// A player's strength is its ranking points (result_table.h); a computer's
// is that of its level, which is its id (or the level field for a computer
// with another id).
#include <QFile>
#include <QMap>
#include <QSaveFile>
#include <QStringList>
#include <algorithm>

#include "accounts.h"
#include "live_games.h"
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
            answer = Report(text);
        } else if (text.startsWith(QLatin1String("NEWSCORES^"))) {
            KeepScores(text);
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

    QString Report(const QString& text) {
        const QStringList f = ResultTable::Fields(text);
        if (f.size() != ResultTable::kReportFields) return QStringLiteral("NAK");
        const qint64 winner = f[0].trimmed().toLongLong(), loser = f[1].trimmed().toLongLong();
        if (!KnownPlayer(winner) || !KnownPlayer(loser)) return QStringLiteral("NOTFOUND");
        if (table_.Contains(text)) return QStringLiteral("ACK");
        QFile out(results_);
        if (!out.open(QIODevice::Append) || out.write(text.toUtf8() + '\n') < 0 || !out.flush()) return QString();
        table_.Take(text);
        return QStringLiteral("ACK");
    }

    void KeepScores(const QString& text) {
        const qint64 user = ResultTable::Fields(text).value(0).trimmed().toLongLong();
        if (user <= 0) return;
        RunningGames().HeardNewScores((QStringLiteral("^") + text + QStringLiteral("^")).split(QLatin1Char('^')));
        QString line = text;
        line.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
        scores_[user] = line;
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
};

const ServiceRegistration registration{"result", 2040,
                                       [](const ServiceContext& c) { return std::make_unique<ResultService>(c); }};

}  // namespace
