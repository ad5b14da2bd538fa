// The TCP client socket on its own, against a listener in the test: which
// events each way of ending raises, looking at waiting bytes without taking
// them, taking some, and the local address.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <gtest/gtest.h>

#include "platform/net/stream_socket.h"
#include "platform/system/program_error.h"
#include "support/event_waits.h"

namespace {

// Joins a listener and the socket under test on the loopback address. The socket's handlers write
// each event as text into one list, so a test can compare both which events came and their order.
class StreamSocketTest : public ::testing::Test {
protected:
    StreamSocketTest() {
        // Port 0 lets the system choose a free port, so listening has to come before serverPort is
        // read below.
        server.listen(QHostAddress::LocalHost, 0);
        socket.SetRemoteHost(QStringLiteral("127.0.0.1"));
        socket.SetRemotePort(server.serverPort());
        socket.ConnectEvent = [this] { events << QStringLiteral("Connect"); };
        socket.DataArrival = [this](qint64 n) { events << QStringLiteral("DataArrival %1").arg(n); };
        socket.CloseEvent = [this] { events << QStringLiteral("Close"); };
        socket.ErrorEvent = [this](int number, const QString&) { events << QStringLiteral("Error %1").arg(number); };
    }
    QTcpSocket* Connected() {
        socket.Connect();
        // Both ends are awaited, because the client can be connected before the listener has its
        // side queued. If the wait runs out this only records a failure and the result may be
        // null, hence the callers' ASSERT_TRUE.
        EXPECT_TRUE(Until([&] { return socket.State() == platform::sckConnected && server.hasPendingConnections(); }));
        return server.nextPendingConnection();
    }
    QTcpServer server;
    platform::StreamSocket socket;
    QStringList events;
};

TEST_F(StreamSocketTest, TheOtherSidesCloseRaisesCloseOnlyAndOurOwnRaisesNothing) {
    QTcpSocket* peer = Connected();
    ASSERT_TRUE(peer);
    EXPECT_EQ(socket.LocalIP(), QStringLiteral("127.0.0.1"));
    peer->disconnectFromHost();
    ASSERT_TRUE(Until([&] { return events.contains(QStringLiteral("Close")); }));
    EXPECT_EQ(events, QStringList({"Connect", "Close"}));
    // After the other side's close the socket rests in sckClosing; sckStreamClosed is reached
    // below by its own Close call.
    EXPECT_EQ(socket.State(), platform::sckClosing);

    events.clear();
    // The same socket connects again straight from sckClosing, with no Close call between.
    QTcpSocket* again = Connected();
    ASSERT_TRUE(again);
    socket.Close();
    EXPECT_EQ(socket.State(), platform::sckStreamClosed);
    // The condition never holds, so this just leaves time for a late Close event to show up before
    // the list is compared.
    Until([] { return false; }, 100);
    EXPECT_EQ(events, QStringList({"Connect"}));
    EXPECT_THROW(socket.SendData("x"), ProgramError);
}

TEST_F(StreamSocketTest, ARefusalRaisesErrorOnly) {
    // The port is read while the server still listens, as serverPort gives 0 afterwards. Closing
    // the listener then leaves a port that refuses connections.
    const quint16 port = server.serverPort();
    server.close();
    socket.SetRemotePort(port);
    socket.Connect();
    ASSERT_TRUE(Until([&] { return !events.isEmpty(); }));
    // Waits on after the first event, so that a Close or second Error following it would be
    // caught.
    Until([] { return false; }, 100);
    EXPECT_EQ(events, QStringList({"Error 10061"}));
    EXPECT_EQ(socket.State(), platform::sckError);
}

TEST_F(StreamSocketTest, WaitingBytesAreSeenWithoutTakingThemAndTakenByCount) {
    QTcpSocket* peer = Connected();
    ASSERT_TRUE(peer);
    peer->write("abcdef");
    peer->flush();
    ASSERT_TRUE(Until([&] { return socket.BytesWaiting() == 6; }));
    EXPECT_TRUE(events.contains(QStringLiteral("DataArrival 6")));
    EXPECT_EQ(socket.PeekData(), QByteArray("abcdef"));
    // Taking four of the six bytes leaves "ef" at the front for the next look.
    EXPECT_EQ(socket.GetData(4), QByteArray("abcd"));
    EXPECT_EQ(socket.PeekData(), QByteArray("ef"));
    socket.SendData("xyz");
    ASSERT_TRUE(Until([&] { return peer->bytesAvailable() == 3; }));
    EXPECT_EQ(peer->readAll(), QByteArray("xyz"));
}

}  // namespace
