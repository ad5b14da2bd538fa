// The servers program's chat relay (a process started and stopped by its
// id): who may sign an id on, what it passes and what it drops; and two
// players' programs (two chat_peer processes) talking through it while it
// loses a fifth of what it would pass.
#include <QNetworkDatagram>
#include <QProcess>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include "online/link/news_socket.h"
#include "online/link/result_socket.h"
#include "protocol/utf16le_text.h"
#include "support/event_waits.h"
#include "support/room_peer.h"
#include "support/server_process.h"

namespace {

struct Udp {
    Udp() { socket.bind(QHostAddress::LocalHost, 0); }
    void Send(const QString& text, int port) {
        socket.writeDatagram(Utf16LeBytes(text), QHostAddress::LocalHost, static_cast<quint16>(port));
    }
    // The texts received within ms.
    QStringList Got(int ms = 1500) {
        QStringList got;
        Until([&] {
            while (socket.hasPendingDatagrams()) got << Utf16LeText(socket.receiveDatagram().data());
            return false;
        }, ms);
        return got;
    }
    QUdpSocket socket;
};

TEST(ChatRelayTest, OnlyARoomPlayersHostSignsItsIdOnAndOnlyItsPlaceSpeaksForIt) {
    QTemporaryDir dir;
    ServerProcess servers;
    ASSERT_TRUE(servers.Start(FELTMARK_SERVERS_PROGRAM, {"--room", "--room-port", "0", "--chat", "--chat-port", "0",
                                                         "--data", dir.path()}))
        << servers.Output().toStdString();
    const int chat = servers.Port(QStringLiteral("chat"));
    RoomPeer room(servers.Port(QStringLiteral("room")));
    ASSERT_TRUE(room.connected);
    room.Introduce(QStringLiteral("guid-1"), 1);
    const QString id = room.Read(1).value(0).section(QLatin1Char('^'), 1, 1);
    ASSERT_FALSE(id.isEmpty());
    Udp a, b;
    // An id with no room connection cannot be signed on.
    a.Send(QStringLiteral("]99"), chat);
    ASSERT_TRUE(servers.WaitForOutput(QStringLiteral("a sign-on of 99 not from its room connection")));
    a.Send("]" + id, chat);
    // Signed on: a line to that id comes back to a, unchanged.
    const QString line = id + "^" + id + QStringLiteral("^1^a^b|c]^Ann");
    a.Send(line, chat);
    EXPECT_EQ(a.Got(), QStringList{line});
    // From another place the same id is not believed.
    b.Send(id + "^" + id + QStringLiteral("^2^forged^Ann"), chat);
    EXPECT_TRUE(servers.WaitForOutput(QStringLiteral("a datagram not from the place of ") + id));
    EXPECT_TRUE(a.Got(300).isEmpty());
    // Nobody signed on as 99: dropped.
    a.Send(id + QStringLiteral("^99^1^x^Ann"), chat);
    EXPECT_TRUE(servers.WaitForOutput(QStringLiteral("a datagram for 99, not signed on")));
    // Another program of the host cannot take a live place ...
    b.Send("]" + id, chat);
    ASSERT_TRUE(servers.WaitForOutput(QStringLiteral("a sign-on of ") + id + QStringLiteral(" from another port while its place is live")));
    // ... but a program that signed in to the room again can.
    RoomPeer again1(servers.Port(QStringLiteral("room")));
    again1.Introduce(QStringLiteral("guid-1"), 1);
    ASSERT_EQ(again1.Read(1).value(0).section(QLatin1Char('^'), 1, 1), id);
    b.Send("]" + id, chat);
    const QString again = id + "^" + id + QStringLiteral("^3^b^Ann");
    b.Send(again, chat);
    EXPECT_EQ(b.Got(), QStringList{again});
    EXPECT_TRUE(a.Got(300).isEmpty());
    servers.Stop();
}

// Two players' programs, each a process, through the relay losing 20 % of
// what it passes. Which datagrams it loses follows from the seed and their
// texts alone; with this seed no line happens to lose all six of its
// transmissions (or their acknowledgements), which would close a window.
TEST(ChatRelayTest, TwoProgramsExchangeThirtyLinesEachWayInOrderThenOneBlocksTheOther) {
    QTemporaryDir dir;
    ServerProcess servers;
    ASSERT_TRUE(servers.Start(FELTMARK_SERVERS_PROGRAM,
                              {"--room", "--room-port", "0", "--chat", "--chat-port", "0", "--web", "--web-port", "0",
                               "--chat-drop", "20", "--chat-seed", "1", "--data", dir.path()}))
        << servers.Output().toStdString();
    const QStringList common = {"--room-port", QString::number(servers.Port("room")), "--chat-port",
                                QString::number(servers.Port("chat")), "--web",
                                QStringLiteral("http://127.0.0.1:%1/").arg(servers.Port("web")), "--lines", "30",
                                "--deadline", "200"};
    QProcess ann, bob;
    for (QProcess* peer : {&ann, &bob}) peer->setProcessChannelMode(QProcess::MergedChannels);
    ann.start(FELTMARK_CHAT_PEER_PROGRAM, common + QStringList{"--guid", "guid-ann", "--blocker"});
    bob.start(FELTMARK_CHAT_PEER_PROGRAM, common + QStringList{"--guid", "guid-bob", "--blocked"});
    ASSERT_TRUE(ann.waitForStarted(5000));
    ASSERT_TRUE(bob.waitForStarted(5000));
    // Each peer ends by itself by its deadline; stopped by its id after that.
    const bool annDone = ann.waitForFinished(230000);
    const bool bobDone = bob.waitForFinished(annDone ? 30000 : 1000);
    for (QProcess* peer : {&ann, &bob}) {
        if (peer->state() != QProcess::NotRunning) {
            peer->kill();
            peer->waitForFinished(3000);
        }
    }
    const QString annOut = QString::fromUtf8(ann.readAll()), bobOut = QString::fromUtf8(bob.readAll());
    EXPECT_TRUE(annDone && bobDone);
    EXPECT_EQ(ann.exitCode(), 0) << annOut.toStdString();
    EXPECT_EQ(bob.exitCode(), 0) << bobOut.toStdString();
    EXPECT_TRUE(annOut.contains(QStringLiteral("exchanged 30 lines each way"))) << annOut.toStdString();
    EXPECT_TRUE(bobOut.contains(QStringLiteral("exchanged 30 lines each way"))) << bobOut.toStdString();
    // The relay did lose datagrams.
    EXPECT_TRUE(servers.WaitForOutput(QStringLiteral("by the drop rule (10)"))) << servers.Output().right(3000).toStdString();
    servers.Stop();
}

}  // namespace
