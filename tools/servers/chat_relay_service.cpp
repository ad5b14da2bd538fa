// The chat relay: passes the private chat's datagrams between players.
//
// "]" n signs user id n on: the sender's address and port become where n's
// datagrams go, but only when the sender's host is that of n's room
// connection (room service); one not renewed within 30 s lapses. While a
// place is live, a sign-on from another port takes it only once n signed in
// to the room again (a restarted program), never another program of the
// same host beside it. A datagram with "^" (from^to^...) goes unchanged to
// the place of its field 2, only when its field 1 is the id signed on from
// its very sender (address and port) and field 2 has a place. Everything
// else is dropped and counted ("chat: dropped <why> (<count>)" on standard
// error).
//
// Options for tests: --chat-drop PERCENT drops that share of the datagrams
// it would pass, and --chat-seed N chooses which: the k-th copy of one
// datagram text is dropped when a hash of N, the text and k falls below the
// share, so a run loses the same datagrams whatever the timing.
#include <QCommandLineParser>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QHash>
#include <cstdio>

#include "room_addresses.h"
#include "udp_service.h"
#include "protocol/utf16le_text.h"

namespace {

constexpr qint64 kSignOnLifeMs = 30000;

class ChatRelayService : public UdpService {
public:
    explicit ChatRelayService(const ServiceContext& context) : UdpService(context) { clock_.start(); }

    bool Listen(const QHostAddress& address, quint16 port, QString& error) override {
        const QCommandLineParser& p = *Context().options;
        bool ok = true;
        if (p.isSet(QStringLiteral("chat-drop"))) dropPercent_ = p.value(QStringLiteral("chat-drop")).toDouble(&ok);
        if (!ok || dropPercent_ < 0 || dropPercent_ > 100) {
            error = QStringLiteral("--chat-drop takes a share from 0 to 100");
            return false;
        }
        if (p.isSet(QStringLiteral("chat-seed"))) seed_ = p.value(QStringLiteral("chat-seed")).toULongLong(&ok);
        if (!ok) {
            error = QStringLiteral("--chat-seed takes a whole number");
            return false;
        }
        return UdpService::Listen(address, port, error);
    }

protected:
    void Handle(const QHostAddress& from, quint16 fromPort, const QByteArray& datagram) override {
        const QString text = Utf16LeText(datagram);
        if (text.startsWith(QLatin1Char(']'))) {
            SignOn(from, fromPort, text.mid(1));
            return;
        }
        if (!text.contains(QLatin1Char('^'))) return Drop(QStringLiteral("a datagram of no kind"));
        const QStringList f = text.split(QLatin1Char('^'));
        bool fromOk = false, toOk = false;
        const int32_t sender = f[0].toInt(&fromOk);
        const int32_t receiver = f[1].toInt(&toOk);
        if (!fromOk || !toOk) return Drop(QStringLiteral("a datagram without ids"));
        const Place* own = Live(sender);
        if (!own || !SameHost(own->address, from) || own->port != fromPort)
            return Drop(QStringLiteral("a datagram not from the place of ") + QString::number(sender));
        const Place* to = Live(receiver);
        if (!to) return Drop(QStringLiteral("a datagram for ") + QString::number(receiver) + QStringLiteral(", not signed on"));
        if (Lost(datagram)) return Drop(QStringLiteral("a datagram by the drop rule"));
        Send(to->address, to->port, datagram);
    }

private:
    struct Place {
        QHostAddress address;
        quint16 port = 0;
        qint64 at = 0;
        quint64 signIn = 0;  // the room sign-in it was made under
    };

    void SignOn(const QHostAddress& from, quint16 fromPort, const QString& idText) {
        bool ok = false;
        const int32_t id = idText.toInt(&ok);
        if (!ok || id == 0) return Drop(QStringLiteral("a sign-on without an id"));
        if (!SameHost(RoomAddressOf(id), from))
            return Drop(QStringLiteral("a sign-on of ") + QString::number(id) + QStringLiteral(" not from its room connection"));
        const quint64 signIn = RoomSignInOf(id);
        if (const Place* live = Live(id); live && !(SameHost(live->address, from) && live->port == fromPort) &&
                                          live->signIn == signIn)
            return Drop(QStringLiteral("a sign-on of ") + QString::number(id) +
                        QStringLiteral(" from another port while its place is live"));
        places_[id] = {from, fromPort, clock_.elapsed(), signIn};
    }

    // The place of a signed-on id, none once it lapsed.
    const Place* Live(int32_t id) {
        const auto it = places_.find(id);
        if (it == places_.end()) return nullptr;
        if (clock_.elapsed() - it->at > kSignOnLifeMs) {
            places_.erase(it);
            return nullptr;
        }
        return &*it;
    }

    bool Lost(const QByteArray& datagram) {
        if (dropPercent_ <= 0) return false;
        const int copy = copies_[datagram]++;
        QCryptographicHash h(QCryptographicHash::Sha256);
        h.addData(QByteArray::number(seed_) + ':' + QByteArray::number(copy) + ':');
        h.addData(datagram);
        const QByteArray d = h.result();
        const quint32 v = (static_cast<quint32>(static_cast<uchar>(d[0])) << 24) |
                          (static_cast<quint32>(static_cast<uchar>(d[1])) << 16) |
                          (static_cast<quint32>(static_cast<uchar>(d[2])) << 8) | static_cast<uchar>(d[3]);
        return v < dropPercent_ / 100.0 * 4294967296.0;
    }

    void Drop(const QString& why) {
        ++dropped_;
        std::fprintf(stderr, "chat: dropped %s (%lld)\n", qPrintable(why), static_cast<long long>(dropped_));
        std::fflush(stderr);
    }

    QElapsedTimer clock_;
    QHash<int32_t, Place> places_;
    QHash<QByteArray, int> copies_;
    double dropPercent_ = 0;
    quint64 seed_ = 0;
    qint64 dropped_ = 0;
};

const ServiceRegistration kChatRelayRegistration{
    "chat", 3078, [](const ServiceContext& c) { return std::make_unique<ChatRelayService>(c); },
    {QCommandLineOption(QStringLiteral("chat-drop"), QStringLiteral("Share of the passed datagrams dropped (0-100)."),
                        QStringLiteral("percent")),
     QCommandLineOption(QStringLiteral("chat-seed"), QStringLiteral("Which datagrams the drop share takes."),
                        QStringLiteral("number"))}};

}  // namespace
