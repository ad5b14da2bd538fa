// The player check service (UDP, UTF-8 text): the relay asks it, before it
// trusts a datagram, what the room knows. Each question carries a token the
// answer repeats, so an answer belongs to one question:
//
//   "SIGNEDIN^" token "^" user id "^" address
//            ->  "YES^" token when the user is signed in from that address's
//                host (room_addresses.h), else "NO^" token
//   "GAME^" token "^" game id "^" user a "^" user b
//            ->  "YES^" token when the room runs that game between a and b
//                (either order, live_games.h), else "NO^" token
//
// Anything else gets no answer. The answers tell nothing the room does not
// show its players already (who is in, which games run).
#include <QHostAddress>
#include <QStringList>

#include "live_games.h"
#include "room_addresses.h"
#include "udp_service.h"

namespace {

constexpr qsizetype kLongestQuestion = 200;

class PlayerCheckService : public UdpService {
public:
    explicit PlayerCheckService(const ServiceContext& c) : UdpService(c) {}

protected:
    QString RequestText(const QByteArray& datagram) const override { return QString::fromUtf8(datagram); }
    QByteArray ReplyBytes(const QString& reply) const override { return reply.toUtf8(); }

    void Handle(const QHostAddress& from, quint16 fromPort, const QByteArray& datagram) override {
        if (datagram.size() > kLongestQuestion) return;
        const QStringList f = RequestText(datagram).split(QLatin1Char('^'));
        if (f.size() < 2 || f[1].isEmpty()) return;
        bool yes = false;
        if (f[0] == QLatin1String("SIGNEDIN") && f.size() == 4) {
            QHostAddress host;
            yes = host.setAddress(f[3]) && SignedInFrom(f[2].toInt(), host);
        } else if (f[0] == QLatin1String("GAME") && f.size() == 5) {
            const LiveGame* g = RunningGames().Find(f[2].toInt());
            const int32_t a = f[3].toInt(), b = f[4].toInt();
            yes = g && ((g->player1 == a && g->player2 == b) || (g->player1 == b && g->player2 == a));
        } else {
            return;
        }
        Send(from, fromPort, ReplyBytes((yes ? QStringLiteral("YES^") : QStringLiteral("NO^")) + f[1]));
    }
};

const ServiceRegistration kPlayerCheckRegistration{"check", 2046,
                                       [](const ServiceContext& c) { return std::make_unique<PlayerCheckService>(c); }};

}  // namespace
