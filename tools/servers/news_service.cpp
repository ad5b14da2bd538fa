// The news service (UDP): the installation identity and the user id. Lines
// are UTF-16LE text, as the game sends them.
//
//   "SERIAL^" machine "^" ...   ->  "SN^" n "]", n a new installation number
//                                   (counted in serials.txt of the data folder)
//   "ID^" GUID                  ->  "ID^" the user id of that installation's
//                                   account (accounts.h), no "]"
//
// The status line "SN^" ... and every other line are only logged (by the base).
#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include "accounts.h"
#include "udp_service.h"

namespace {

class NewsService : public UdpService {
public:
    explicit NewsService(const ServiceContext& c) : UdpService(c), accounts_(c.dataFolder) {}

protected:
    void Handle(const QHostAddress& from, quint16 fromPort, const QByteArray& datagram) override {
        const QString text = RequestText(datagram);
        QString reply;
        if (text.startsWith(QLatin1String("SERIAL^"))) {
            const qint64 n = NextSerial();
            if (n > 0) reply = QStringLiteral("SN^") + QString::number(n) + QLatin1Char(']');
        } else if (text.startsWith(QLatin1String("ID^"))) {
            const QString guid = text.mid(3);
            if (!guid.contains(QLatin1Char('^')) && !guid.contains(QLatin1Char('\n'))) {
                if (const std::optional<Account> account = accounts_.ForGuid(guid)) {
                    reply = QStringLiteral("ID^") + QString::number(account->id);
                }
            }
        }
        if (!reply.isEmpty()) Send(from, fromPort, ReplyBytes(reply));
    }

    // An installation's identity signs its player in: the log never shows it
    // (the field after "ID^", and after "SN^" in the status line).
    QString LoggedText(const QString& text) const override {
        if (!text.startsWith(QLatin1String("ID^")) && !text.startsWith(QLatin1String("SN^"))) return text;
        QStringList f = text.split(QLatin1Char('^'));
        f[1] = QStringLiteral("*****");
        return f.join(QLatin1Char('^'));
    }
    QByteArray LoggedBytes(const QByteArray& request, const QString& text) const override {
        const QString logged = LoggedText(text);
        return logged == text ? request : ReplyBytes(logged);
    }

private:
    // The next installation number, stored at once; 0 when it cannot be stored.
    qint64 NextSerial() {
        const QString file = Context().dataFolder + QStringLiteral("serials.txt");
        QFile in(file);
        qint64 last = 0;
        if (in.open(QIODevice::ReadOnly)) last = QString::fromUtf8(in.readAll()).trimmed().toLongLong();
        QSaveFile out(file);
        if (!out.open(QIODevice::WriteOnly)) return 0;
        out.write(QByteArray::number(last + 1) + '\n');
        return out.commit() ? last + 1 : 0;
    }

    Accounts accounts_;
};

const ServiceRegistration registration{"news", 2042,
                                       [](const ServiceContext& c) { return std::make_unique<NewsService>(c); }};

}  // namespace
