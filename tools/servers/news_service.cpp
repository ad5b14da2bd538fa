// The news service (UDP): the installation identity, the user id, and the
// news the game shows in its ticker and caption. Lines are UTF-16LE text, as
// the game sends them; replies have no closing "]".
//
//   "SERIAL^" machine "^" ...   ->  "SN^" n "]", n a new installation
//                                   identity: a whole number from 1 to
//                                   2^53 - 1 (which the game reads exactly)
//                                   from the system's cryptographic random
//                                   source, so nobody can guess another's
//   "ID^" GUID                  ->  "ID^" the user id of that installation's
//                                   account (accounts.h), then the player's
//                                   rank and waiting message (below)
//   "SN^" GUID "^" machine "^" language "^" user id "^" type "^" level "]"
//                               the game's status line, every ten keep-alive
//                               ticks  ->  the rank, then "NEWS^" the next
//                               line of news.txt "^^" the installations heard
//                               in the last minute, then the waiting message
//   "ST^" GUID "^" ms "^]"      after each of the player's strikes  ->  the
//                               waiting message
//   "UN^]"                      the program ends: its installation (known by
//                               the address and port it sends from) is no
//                               longer counted
//
// A status line, a strike and a user id request count their installation as
// heard, and tell the other services that the account is signed in from the
// sender's host (room_addresses.h). The rank and the message are those of the account the GUID signs
// in (never of the user id a line claims):
//   "YOURANK^" rank "^" points  when the player has a recorded result
//                               (result_table.h), before the NEWS it shows in
//   "MESSAGE^" text             messages/<user id>.txt, sent once and deleted;
//                               its line breaks go as "]" (the game shows a
//                               "]" as a line break)
// news.txt holds one item a line; the items go round in turn.
//
// Every other line is only logged (by the base).
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QStringList>

#include "accounts.h"
#include "result_table.h"
#include "room_addresses.h"
#include "udp_service.h"

namespace {

constexpr qint64 kHeardWithinMs = 60 * 1000;

class NewsService : public UdpService {
public:
    explicit NewsService(const ServiceContext& c) : UdpService(c), accounts_(c.dataFolder) {
        clock_.start();
        PublishNewsHeard();
    }

protected:
    void Handle(const QHostAddress& from, quint16 fromPort, const QByteArray& datagram) override {
        const QString text = RequestText(datagram);
        const QString sender = from.toString() + QLatin1Char(':') + QString::number(fromPort);
        const QStringList f = text.split(QLatin1Char('^'));
        QStringList replies;
        if (text.startsWith(QLatin1String("SERIAL^"))) {
            replies << QStringLiteral("SN^") + QString::number(NewIdentity()) + QLatin1Char(']');
        } else if (text.startsWith(QLatin1String("ID^"))) {
            const QString guid = text.mid(3);
            if (!guid.contains(QLatin1Char('^')) && !guid.contains(QLatin1Char('\n'))) {
                if (const std::optional<Account> account = accounts_.ForGuid(guid, from)) {
                    Heard(guid, sender);
                    HeardAccountAt(account->id, from);
                    replies << QStringLiteral("ID^") + QString::number(account->id);
                    replies << RankOf(*account) << WaitingMessage(*account);
                }
            }
        } else if (text.startsWith(QLatin1String("SN^")) && f.size() >= 2 && !f[1].isEmpty()) {
            Heard(f[1], sender);
            const std::optional<Account> account = accounts_.FindGuid(f[1]);
            if (account) HeardAccountAt(account->id, from);
            if (account) replies << RankOf(*account);
            replies << QStringLiteral("NEWS^") + NextNews() + QStringLiteral("^^") + QString::number(HeardLately());
            if (account) replies << WaitingMessage(*account);
        } else if (text.startsWith(QLatin1String("ST^")) && f.size() >= 2 && !f[1].isEmpty()) {
            Heard(f[1], sender);
            if (const std::optional<Account> account = accounts_.FindGuid(f[1])) {
                HeardAccountAt(account->id, from);
                replies << WaitingMessage(*account);
            }
        } else if (text == QLatin1String("UN^]")) {
            heard_.remove(senders_.take(sender));
        }
        for (const QString& reply : std::as_const(replies)) {
            if (!reply.isEmpty()) Send(from, fromPort, ReplyBytes(reply));
        }
    }

    // An installation's identity signs its player in: the log never shows it
    // (the field after "ID^", "SN^" and "ST^").
    QString LoggedText(const QString& text) const override {
        const bool signing = text.startsWith(QLatin1String("ID^")) || text.startsWith(QLatin1String("SN^")) ||
                             text.startsWith(QLatin1String("ST^"));
        if (!signing) return text;
        QStringList f = text.split(QLatin1Char('^'));
        f[1] = QStringLiteral("*****");
        return f.join(QLatin1Char('^'));
    }
    QByteArray LoggedBytes(const QByteArray& request, const QString& text) const override {
        const QString logged = LoggedText(text);
        return logged == text ? request : ReplyBytes(logged);
    }

private:
    static quint64 NewIdentity() {
        constexpr quint64 kLargest = (quint64{1} << 53) - 1;
        return 1 + QRandomGenerator::system()->bounded(kLargest);
    }

    void Heard(const QString& guid, const QString& sender) {
        heard_[guid] = clock_.elapsed();
        senders_[sender] = guid;
    }

    // The installations heard within the last minute (older ones forgotten).
    int HeardLately() {
        const qint64 now = clock_.elapsed();
        for (auto it = heard_.begin(); it != heard_.end();) {
            it = now - it.value() > kHeardWithinMs ? heard_.erase(it) : std::next(it);
        }
        return static_cast<int>(heard_.size());
    }

    // The next item of news.txt, round in turn; empty when there is none.
    QString NextNews() {
        QFile in(Context().dataFolder + QStringLiteral("news.txt"));
        if (!in.open(QIODevice::ReadOnly)) return QString();
        QStringList items;
        for (const QString& line : QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'))) {
            if (!line.trimmed().isEmpty()) items << line.trimmed();
        }
        if (items.isEmpty()) return QString();
        return items[static_cast<qsizetype>(newsTurn_++ % static_cast<quint64>(items.size()))];
    }

    QString RankOf(const Account& account) const {
        const ResultTable table = ResultTable::Load(Context().dataFolder + QStringLiteral("results.txt"));
        const std::optional<ResultTable::Rank> rank = table.RankOf(account.id);
        if (!rank) return QString();
        return QStringLiteral("YOURANK^") + QString::number(rank->rank) + QLatin1Char('^') + QString::number(rank->points);
    }

    // The player's waiting message, taken from its file; empty when there
    // is none or the file cannot be removed (it would go again and again).
    QString WaitingMessage(const Account& account) const {
        QFile file(Context().dataFolder + QStringLiteral("messages/") + QString::number(account.id) +
                   QStringLiteral(".txt"));
        if (!file.open(QIODevice::ReadOnly)) return QString();
        QString message = QString::fromUtf8(file.readAll()).trimmed();
        file.close();
        if (message.isEmpty() || !file.remove()) return QString();
        message.replace(QStringLiteral("\r\n"), QStringLiteral("]")).replace(QLatin1Char('\n'), QLatin1Char(']'));
        return QStringLiteral("MESSAGE^") + message;
    }

    Accounts accounts_;
    QElapsedTimer clock_;
    QHash<QString, qint64> heard_;      // GUID -> when last heard (ms on clock_)
    QHash<QString, QString> senders_;  // "address:port" -> the GUID it sent
    quint64 newsTurn_ = 0;
};

const ServiceRegistration kNewsRegistration{"news", 2042,
                                       [](const ServiceContext& c) { return std::make_unique<NewsService>(c); }};

}  // namespace
