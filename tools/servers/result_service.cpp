// The result service (UDP, UTF-16LE text as the game sends it): records the
// results of games and answers stake questions.
//
//   "STAKES^" user "^" opponent "^" type "^" level "^" computer "^" handicap "]"
//                 ->  "WOULDWIN^" points "^" league "^False^False": the
//                     points the user would win, 15 at equal strength, more
//                     against a stronger opponent, from 1 to 40; league 1
//   "REPORTWIN^" and its 17 fields "]"
//                 ->  "NOTFOUND" when a player (id 6 and up) has no account,
//                     "NAK" when the line does not have its 17 fields, else
//                     "ACK", recorded once in results.txt (a repeat is
//                     answered "ACK" again and not recorded twice)
//   "TEST]"       ->  "ACK"
//   "TESTNOTFOUND]" -> "NOTFOUND"
//   "NEWSCORES^" ... -> the live score of the sender's game, kept in
//                     livescores.txt (one line per user), no answer
//
// A player's strength is 1000 plus 20 for each recorded win and minus 20 for
// each recorded loss; a computer's is 700 plus 100 per level.
#include <QFile>
#include <QMap>
#include <QSaveFile>
#include <QStringList>
#include <algorithm>

#include "accounts.h"
#include "results_file.h"
#include "udp_service.h"

namespace {

constexpr qint64 kLowestPlayerId = 6;

class ResultService : public UdpService {
public:
    explicit ResultService(const ServiceContext& c)
        : UdpService(c), accounts_(c.dataFolder), results_(ResultsFile(c.dataFolder)), tally_(ReadResults(c.dataFolder)) {}

protected:
    void Handle(const QHostAddress& from, quint16 fromPort, const QByteArray& datagram) override {
        QString text = RequestText(datagram);
        QString answer;
        if (text == QLatin1String("TEST]")) {
            answer = QStringLiteral("ACK");
        } else if (text == QLatin1String("TESTNOTFOUND]")) {
            answer = QStringLiteral("NOTFOUND");
        } else if (text.startsWith(QLatin1String("STAKES^"))) {
            answer = Stakes(ReportFields(text));
        } else if (text.startsWith(QLatin1String("REPORTWIN^"))) {
            answer = Report(text);
        } else if (text.startsWith(QLatin1String("NEWSCORES^"))) {
            KeepScores(text);
        }
        if (!answer.isEmpty()) Send(from, fromPort, ReplyBytes(answer));
    }

private:
    int Strength(qint64 id, bool computer, int level) const {
        if (computer) return 700 + 100 * std::clamp(level, 1, 5);
        return tally_.Rating(id);
    }

    QString Stakes(const QStringList& f) const {
        const qint64 user = f.value(0).trimmed().toLongLong(), opponent = f.value(1).trimmed().toLongLong();
        const bool computer = f.value(4).trimmed() == QLatin1String("1");
        const int level = f.value(3).trimmed().toInt();
        const int points = std::clamp(15 + (Strength(opponent, computer, level) - Strength(user, false, 0)) / 20, 1, 40);
        return QStringLiteral("WOULDWIN^%1^1^False^False").arg(points);
    }

    bool KnownPlayer(qint64 id) const { return id < kLowestPlayerId || accounts_.Known(static_cast<int32_t>(id)); }

    QString Report(const QString& text) {
        const QStringList f = ReportFields(text);
        if (f.size() != kReportFields) return QStringLiteral("NAK");
        const qint64 winner = f[0].trimmed().toLongLong(), loser = f[1].trimmed().toLongLong();
        if (!KnownPlayer(winner) || !KnownPlayer(loser)) return QStringLiteral("NOTFOUND");
        if (tally_.recorded.contains(text)) return QStringLiteral("ACK");
        QFile out(results_);
        if (!out.open(QIODevice::Append) || out.write(text.toUtf8() + '\n') < 0 || !out.flush()) return QString();
        tally_.Add(text);
        return QStringLiteral("ACK");
    }

    void KeepScores(const QString& text) {
        const QStringList f = ReportFields(text);
        const qint64 user = f.value(0).trimmed().toLongLong();
        if (user <= 0) return;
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
    ResultTally tally_;
    QMap<qint64, QString> scores_;
};

const ServiceRegistration registration{"result", 2040,
                                       [](const ServiceContext& c) { return std::make_unique<ResultService>(c); }};

}  // namespace
