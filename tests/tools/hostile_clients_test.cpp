// The servers program and the relay against hostile clients on 127.0.0.1:
// one row per thing an outsider on the LAN could do, each asserting the
// refusal or the bound, and that an honest client is still answered while
// the flood runs (within a ceiling). Another host is played by a socket
// bound to 127.0.0.2 (or .3): the servers see it as a different address.
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QNetworkDatagram>
#include <QTemporaryDir>
#include <QThread>
#include <QUdpSocket>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "protocol/game_state_datagram.h"
#include "online/link/news_socket.h"
#include "online/link/result_socket.h"
#include "protocol/utf16le_text.h"
#include "support/room_peer.h"
#include "support/server_process.h"
#include "support/udp_peer.h"

namespace {

const QHostAddress kEve(QStringLiteral("127.0.0.2"));
const QHostAddress kMallory(QStringLiteral("127.0.0.3"));
// How long an honest client may wait for its answer while a flood runs.
constexpr int kCeilingMs = 5000;

// The servers (every service, connections idle for 1 s closed) and the
// relay asking their check service, with accounts 6 (Ann) and 7 (Bob).
struct Hosting {
    QTemporaryDir dir;
    QString data;
    ServerProcess servers, relay;

    bool Start() {
        data = dir.path() + "/data";
        QDir().mkpath(data);
        QFile accounts(data + "/accounts.txt");
        if (!accounts.open(QIODevice::WriteOnly)) return false;
        accounts.write("6^" + QCryptographicHash::hash("G-ANN", QCryptographicHash::Sha256).toHex() + "^Ann^gb^en\n7^" +
                       QCryptographicHash::hash("G-BOB", QCryptographicHash::Sha256).toHex() + "^Bob^gb^en\n");
        accounts.close();
        QStringList args{"--data", data, "--idle", "1", "--web-port", "0", "--room-port", "0", "--news-port", "0",
                         "--result-port", "0", "--game-port", "0", "--chat-port", "0", "--check-port", "0"};
        for (const char* s : {"--web", "--room", "--news", "--result", "--game", "--chat", "--check"}) args << s;
        if (!servers.Start(FELTMARK_SERVERS_PROGRAM, args)) return false;
        return relay.Start(FELTMARK_RELAY_PROGRAM, {"--port", "0", "--log", dir.path() + "/relay.log", "--check",
                                                   QStringLiteral("127.0.0.1:%1").arg(servers.Port("check"))});
    }
    int Port(const char* service) { return servers.Port(QString::fromLatin1(service)); }
    QString RelayLog() {
        QFile f(dir.path() + "/relay.log");
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    bool RelayLogs(const QString& text) {
        const QDeadlineTimer deadline(kCeilingMs);
        while (!deadline.hasExpired()) {
            if (RelayLog().contains(text)) return true;
            QThread::msleep(20);
        }
        return RelayLog().contains(text);
    }
    QByteArray File(const QString& name) {
        QFile f(data + '/' + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// A room peer signed in with guid; its user id.
int SignIn(RoomPeer& peer, const char* guid) {
    peer.Introduce(QString::fromLatin1(guid), 1);
    return peer.Read(1).value(0).section(QLatin1Char('^'), 1, 1).toInt();
}

// The first message of peer that starts with prefix, waiting for it up to
// the ceiling; empty when none came.
QString WaitFor(RoomPeer& peer, const QString& prefix) {
    const QDeadlineTimer deadline(kCeilingMs);
    for (;;) {
        for (const QString& m : std::as_const(peer.messages))
            if (m.startsWith(prefix)) return m;
        if (deadline.hasExpired()) return QString();
        peer.Read(static_cast<int>(peer.messages.size()) + 1, static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
    }
}

// The servers' peak memory so far (VmHWM), in kB.
long PeakKb(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// How long an honest installation waits for its user id from the news
// service; -1 when it got none within the ceiling.
qint64 HonestNewsAnswer(Hosting& h) {
    UdpPeer honest;
    QElapsedTimer t;
    t.start();
    honest.Send(h.Port("news"), QStringLiteral("ID^G-ANN"));
    return honest.Expect(QStringLiteral("ID^"), kCeilingMs) == QLatin1String("ID^6") ? t.elapsed() : -1;
}

// How long an honest room sign-in waits for YOURID; -1 without one.
qint64 HonestRoomAnswer(Hosting& h) {
    QElapsedTimer t;
    t.start();
    RoomPeer honest(h.Port("room"));
    honest.Introduce(QStringLiteral("G-BOB"), 1);
    const QStringList got = honest.Read(1, kCeilingMs);
    return got.value(0).startsWith(QLatin1String("YOURID^7^")) ? t.elapsed() : -1;
}

// How long an honest page request waits for its answer; -1 without one.
qint64 HonestWebAnswer(Hosting& h) {
    QElapsedTimer t;
    t.start();
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(h.Port("web")));
    if (!s.waitForConnected(kCeilingMs)) return -1;
    s.write("GET /close.htm HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    QByteArray reply;
    while (!reply.contains("</html>") && t.elapsed() < kCeilingMs && s.waitForReadyRead(kCeilingMs)) reply += s.readAll();
    return reply.startsWith("HTTP/1.1 200") ? t.elapsed() : -1;
}

// A bare datagram socket for the game service's Windows-1252 text.
struct RawUdp {
    explicit RawUdp(const QHostAddress& from = QHostAddress(QHostAddress::LocalHost)) { socket.bind(from, 0); }
    void Send(int port, const QByteArray& bytes) {
        socket.writeDatagram(bytes, QHostAddress::LocalHost, static_cast<quint16>(port));
    }
    // The next datagram within waitMs; empty when none came.
    QByteArray Get(int waitMs = kCeilingMs) {
        if (!socket.hasPendingDatagrams()) socket.waitForReadyRead(waitMs);
        return socket.hasPendingDatagrams() ? socket.receiveDatagram().data() : QByteArray();
    }
    QUdpSocket socket;
};

void Report(const char* what, qint64 ms) { std::printf("honest answer during %s: %lld ms\n", what, static_cast<long long>(ms)); }

struct Case {
    const char* why;
    std::function<void(Hosting&)> run;
};

const Case kCases[] = {
    {"signing in as another player: identities are random and the room's key is keyed",
     [](Hosting& h) {
         UdpPeer a;
         QList<quint64> got;
         for (int i = 0; i < 2; ++i) {
             a.Send(h.Port("news"), QStringLiteral("SERIAL^00-11-22-33-44-55^1^7.0.0"));
             got << a.Expect(QStringLiteral("SN^")).mid(3).chopped(1).toULongLong();
         }
         ASSERT_EQ(got.size(), 2);
         EXPECT_GT(qAbs(static_cast<qint64>(got[1] - got[0])), 1000);
         RoomPeer ann(h.Port("room")), bob(h.Port("room"));
         SignIn(ann, "G-ANN");
         SignIn(bob, "G-BOB");
         // Ann sees Bob's key: neither his identity's digest nor a counter's.
         const QString key = WaitFor(ann, QStringLiteral("PLAYER^Bob^")).split(QLatin1Char('^')).value(13);
         ASSERT_EQ(key.size(), 64);
         EXPECT_NE(key, QString::fromLatin1(QCryptographicHash::hash("G-BOB", QCryptographicHash::Sha256).toHex()));
         for (int n = 1; n <= 100; ++n) {
             const QByteArray guess = QCryptographicHash::hash(QByteArray::number(n), QCryptographicHash::Sha256).toHex();
             ASSERT_NE(key, QString::fromLatin1(guess));
             ASSERT_NE(key, QString::fromLatin1(QCryptographicHash::hash(guess, QCryptographicHash::Sha256).toHex()));
         }
     }},
    {"taking a player's place at the relay: ID^ only from the player's host, WATCH^ only of a running game",
     [](Hosting& h) {
         RoomPeer ann(h.Port("room"));
         const int id = SignIn(ann, "G-ANN");
         ASSERT_EQ(id, 6);
         UdpPeer eve(kEve), real;
         eve.Send(h.relay.Port("relay"), QStringLiteral("ID^6^eve^1"));
         EXPECT_TRUE(h.RelayLogs(QStringLiteral("a sign-on of user 6: not signed in to the room there")));
         EXPECT_TRUE(eve.Quiet().isEmpty());
         real.Send(h.relay.Port("relay"), QStringLiteral("ID^6^Ann^1"));
         const int index = real.Expect(QStringLiteral("INDEX^"), kCeilingMs).mid(6).toInt();
         EXPECT_GT(index, 0);
         // A watcher signed on without a user may ask only for a game the room runs.
         eve.Send(h.relay.Port("relay"), QStringLiteral("ID^0^eve^1"));
         const int watcher = eve.Expect(QStringLiteral("INDEX^"), kCeilingMs).mid(6).toInt();
         ASSERT_GT(watcher, 0);
         eve.Send(h.relay.Port("relay"), QStringLiteral("WATCH^6^7^%1^4242").arg(watcher));
         EXPECT_TRUE(h.RelayLogs(QStringLiteral("a watch of game 4242: the room runs no such game between users 6 and 7")));
         EXPECT_TRUE(real.Quiet().isEmpty());
     }},
    {"reporting results and scores and touching game states for others",
     [](Hosting& h) {
         RoomPeer ann(h.Port("room"));
         ASSERT_EQ(SignIn(ann, "G-ANN"), 6);
         UdpPeer eve(kEve), honest;
         const QString report = QStringLiteral("REPORTWIN^7^6^100^50^40^30^600^1^1^ 0^Club.tbl^0^7.0.0^ 0^0^0^0]");
         eve.Send(h.Port("result"), report);
         EXPECT_TRUE(h.servers.WaitForOutput(QStringLiteral("result: refused a result of 7 and 6 from 127.0.0.2")));
         eve.Send(h.Port("result"), QStringLiteral("NEWSCORES^6^7^3^0^0^0^0^0^0^1"));
         EXPECT_TRUE(h.servers.WaitForOutput(QStringLiteral("result: refused live scores of 6 from 127.0.0.2")));
         EXPECT_TRUE(eve.Quiet().isEmpty());
         EXPECT_FALSE(h.File("results.txt").contains("REPORTWIN"));
         // Ann's own host reports her game.
         honest.Send(h.Port("result"), report);
         EXPECT_EQ(honest.Expect(QString(), kCeilingMs), QStringLiteral("ACK"));

         // A game id belongs to the host it was given to: nobody else stores,
         // reads or deletes its state.
         RawUdp mine, theirs(kEve);
         mine.Send(h.Port("game"), "GGID^100");
         const QByteArray given = mine.Get();
         ASSERT_TRUE(given.startsWith("GAMEID^")) << given.toStdString();
         const int32_t id = given.mid(7).toInt();
         theirs.Send(h.Port("game"), *MakeGameStateDatagram(id, QByteArray(200, 'e')));
         EXPECT_TRUE(h.servers.WaitForOutput(QStringLiteral("game: refused a state from 127.0.0.2: id %1 was given to another host").arg(id)));
         mine.Send(h.Port("game"), *MakeGameStateDatagram(id, QByteArray(200, 'a')));
         EXPECT_EQ(mine.Get(), "GOTIT^" + QByteArray::number(id));
         theirs.Send(h.Port("game"), "GETGAME^" + QByteArray::number(id));
         EXPECT_TRUE(h.servers.WaitForOutput(QStringLiteral("game: refused a read from 127.0.0.2")));
         theirs.Send(h.Port("game"), Utf16LeBytes(QStringLiteral("DELETE^%1^").arg(id)));
         EXPECT_TRUE(h.servers.WaitForOutput(QStringLiteral("game: refused a delete from 127.0.0.2")));
         EXPECT_TRUE(theirs.Get(300).isEmpty());
         EXPECT_TRUE(QFile::exists(h.data + QStringLiteral("/states/%1.state").arg(id)));
     }},
    {"the chat relay: another program of the player's host cannot take its place",
     [](Hosting& h) {
         RoomPeer ann(h.Port("room"));
         const int id = SignIn(ann, "G-ANN");
         UdpPeer program, other;
         program.Send(h.Port("chat"), QStringLiteral("]%1").arg(id));
         const QString line = QStringLiteral("%1^%1^1^hello^Ann").arg(id);
         program.Send(h.Port("chat"), line);
         ASSERT_EQ(program.Expect(QString(), kCeilingMs), line);
         other.Send(h.Port("chat"), QStringLiteral("]%1").arg(id));
         EXPECT_TRUE(h.servers.WaitForOutput(QStringLiteral("a sign-on of %1 from another port while its place is live").arg(id)));
         other.Send(h.Port("chat"), QStringLiteral("%1^%1^2^forged^Ann").arg(id));
         EXPECT_TRUE(h.servers.WaitForOutput(QStringLiteral("a datagram not from the place of %1").arg(id)));
         program.Send(h.Port("chat"), line);
         EXPECT_EQ(program.Expect(QString(), kCeilingMs), line);
         EXPECT_TRUE(other.Quiet().isEmpty());
     }},
    {"making accounts without limit and filling the data folder",
     [](Hosting& h) {
         UdpPeer mallory(kMallory);
         int made = 0;
         for (int i = 0; i < 60; ++i) mallory.Send(h.Port("news"), QStringLiteral("ID^flood-%1").arg(i));
         const qint64 honest = HonestNewsAnswer(h);
         Report("an account flood", honest);
         EXPECT_GE(honest, 0);
         for (const QString& reply : mallory.Receive(kCeilingMs, 1000))
             if (reply.startsWith(QLatin1String("ID^"))) ++made;
         EXPECT_EQ(made, 30);
         EXPECT_TRUE(h.servers.WaitForOutput(QStringLiteral("accounts: refused a new account from 127.0.0.3: more than 30 a minute")));
         // States under ids nobody was given are refused; a description is cut.
         for (int id = 5000; id < 5100; ++id) mallory.SendBytes(h.Port("game"), *MakeGameStateDatagram(id, QByteArray(200, 'x')));
         EXPECT_TRUE(h.servers.WaitForOutput(QStringLiteral("game: refused a state from 127.0.0.3: id 5000 was never given")));
         RawUdp shots(kMallory);
         shots.Send(h.Port("game"), "GETGALLERYID^1");
         const QByteArray gallery = shots.Get();
         ASSERT_TRUE(gallery.startsWith("GALLERYID^"));
         shots.Send(h.Port("game"), "GDESC^" + gallery.mid(10) + '^' + QByteArray(64000, 'd'));
         shots.Send(h.Port("game"), "GGID^1");
         ASSERT_TRUE(shots.Get().startsWith("GAMEID^"));  // the description was taken before
         const qsizetype kept = h.File("gallery.txt").size();
         EXPECT_GT(kept, 1000);
         EXPECT_LE(kept, 1030);
         EXPECT_TRUE(QDir(h.data + "/states").entryList(QDir::Files).isEmpty());
     }},
    {"stalling every service: long paths, unread bytes, idle connections, a member that never reads",
     [](Hosting& h) {
         // A 1 MB path of half a million segments, from several connections at once.
         std::vector<std::unique_ptr<QTcpSocket>> flood;
         QByteArray path("GET /");
         while (path.size() < (1 << 20)) path += "a/";
         for (int i = 0; i < 4; ++i) {
             flood.push_back(std::make_unique<QTcpSocket>());
             flood.back()->connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(h.Port("web")));
             flood.back()->waitForConnected(kCeilingMs);
             flood.back()->write(path);
         }
         qint64 honest = HonestWebAnswer(h);
         Report("a long-path flood", honest);
         EXPECT_GE(honest, 0);
         for (auto& s : flood) EXPECT_TRUE(s->state() != QAbstractSocket::ConnectedState || s->waitForDisconnected(kCeilingMs));
         flood.clear();

         // A room connection sending a megabyte without an end, in small pieces.
         RoomPeer dribbler(h.Port("room"));
         const QByteArray piece(200, 'x');
         for (int i = 0; i < 5000 && dribbler.socket.state() == QAbstractSocket::ConnectedState; ++i) {
             dribbler.socket.write(piece);
             if (i % 100 == 0) dribbler.socket.waitForBytesWritten(100);
         }
         honest = HonestRoomAnswer(h);
         Report("an endless room message", honest);
         EXPECT_GE(honest, 0);
         EXPECT_TRUE(dribbler.Closed(kCeilingMs));

         // Idle connections before sign-in are closed.
         for (int i = 0; i < 200; ++i) {
             flood.push_back(std::make_unique<QTcpSocket>());
             flood.back()->connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(i % 2 ? h.Port("room") : h.Port("web")));
         }
         honest = HonestRoomAnswer(h);
         Report("200 idle connections", honest);
         EXPECT_GE(honest, 0);
         int closed = 0;
         for (auto& s : flood) closed += s->state() != QAbstractSocket::ConnectedState || s->waitForDisconnected(kCeilingMs);
         EXPECT_EQ(closed, 200);
         flood.clear();

         // A member that never reads is dropped past a few megabytes.
         RoomPeer sleeper(h.Port("room")), talker(h.Port("room"));
         SignIn(sleeper, "G-ANN");
         SignIn(talker, "G-BOB");
         const QString status = QStringLiteral("STATUS^") + QString(100000, QLatin1Char('z')) + QStringLiteral("^1]");
         const QString dropped = QStringLiteral("127.0.0.1:%1 left more than").arg(sleeper.socket.localPort());
         for (int i = 0; i < 400 && !h.servers.Output().contains(dropped); ++i) {
             talker.Send(status);
             talker.socket.waitForReadyRead(10);
             talker.socket.readAll();
         }
         EXPECT_TRUE(h.servers.WaitForOutput(dropped, kCeilingMs));
         std::printf("servers' peak memory with a member that never reads: %ld kB\n", PeakKb(h.servers.Pid()));
         honest = HonestNewsAnswer(h);
         Report("a member that never reads", honest);
         EXPECT_GE(honest, 0);
     }},
};

TEST(HostileClients, EachAttackIsRefusedOrBounded) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.why);
        Hosting h;
        ASSERT_TRUE(h.Start()) << h.servers.Output().toStdString() << h.relay.Output().toStdString();
        c.run(h);
    }
}

// The relay keeps a bounded number of entries per host.
TEST(HostileClients, TheRelayBoundsEntriesPerHost) {
    Hosting h;
    ASSERT_TRUE(h.Start()) << h.servers.Output().toStdString();
    std::vector<std::unique_ptr<UdpPeer>> flood;
    int indexes = 0;
    for (int i = 0; i < 300; ++i) {
        flood.push_back(std::make_unique<UdpPeer>(kMallory));
        flood.back()->Send(h.relay.Port("relay"), QStringLiteral("ID^0^m%1^1").arg(i));
    }
    // The refusals follow the answers to the first 128, in order; the log
    // names the first and then only counts (the 10th, the 100th).
    ASSERT_TRUE(h.RelayLogs(QStringLiteral("refused from 127.0.0.3 (its host holds 128 entries already) (100 times)")));
    for (auto& p : flood) indexes += p->Expect(QStringLiteral("INDEX^"), 1).isEmpty() ? 0 : 1;
    EXPECT_EQ(indexes, 128);
    const QStringList refusals = h.RelayLog().split(QLatin1Char('\n')).filter(QStringLiteral("its host holds"));
    ASSERT_EQ(refusals.size(), 3) << refusals.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(refusals[0].contains(QRegularExpression(
        QStringLiteral("refused from 127\\.0\\.0\\.3:[0-9]+ \\(its host holds 128 entries already\\): ID\\^0\\^m[0-9]+\\^1$"))))
        << refusals[0].toStdString();
    EXPECT_TRUE(refusals[1].endsWith(QStringLiteral("(10 times)"))) << refusals[1].toStdString();
}

}  // namespace
