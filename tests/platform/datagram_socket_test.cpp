/*
 * Runs DatagramSocket against plain Qt UDP sockets on the loopback interface, with ports picked by
 * the system so that runs do not collide. Sending works at once, without an event loop, and the
 * peers block for the data. Receiving is different: DataArrival is called while events are
 * processed, so that test pumps the event loop itself. Failures come back as ProgramError with a
 * number.
 */
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include "platform/net/datagram_socket.h"
#include "platform/system/program_error.h"

namespace {

using platform::DatagramSocket;

// Lets pending events run until done() holds or a generous deadline passes.
template <class Done>
bool PumpUntil(Done done) {
    // Five seconds bounds a failing run; a passing one ends as soon as done() holds.
    QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    // Asked again, so that a condition met during the last pass still counts when the deadline has
    // expired.
    return done();
}

TEST(DatagramSocketTest, SendsEachByteArrayAsOneDatagram) {
    QUdpSocket peer;
    ASSERT_TRUE(peer.bind(QHostAddress::LocalHost, 0));
    DatagramSocket socket;
    EXPECT_EQ(socket.State(), platform::sckClosed);
    socket.SetRemoteHost(QStringLiteral("127.0.0.1"));
    socket.SetRemotePort(peer.localPort());

    // The explicit length keeps the trailing zero byte, which a length taken from the C string
    // would drop.
    socket.SendData(QByteArray("first\0", 6));
    socket.SendData(QByteArray("second"));

    EXPECT_EQ(socket.State(), platform::sckOpen);  // bound by the first send
    EXPECT_NE(socket.LocalPort(), 0);
    ASSERT_TRUE(peer.waitForReadyRead(5000));
    const QNetworkDatagram first = peer.receiveDatagram();
    EXPECT_EQ(first.data(), QByteArray("first\0", 6));
    EXPECT_EQ(first.senderPort(), socket.LocalPort());
    // The second datagram may already be queued, so the wait is only for the case where it is not.
    if (!peer.hasPendingDatagrams()) ASSERT_TRUE(peer.waitForReadyRead(5000));
    EXPECT_EQ(peer.receiveDatagram().data(), QByteArray("second"));
}

TEST(DatagramSocketTest, ArrivalsAreDeliveredWhenEventsRun) {
    DatagramSocket socket;
    socket.Bind(0);
    ASSERT_EQ(socket.State(), platform::sckOpen);
    ASSERT_NE(socket.LocalPort(), 0);
    QList<QByteArray> arrived;
    QList<int> counts;
    QString sender;
    // Takes the data inside the handler and reads the sender's address right after it. The lambda
    // holds references to the locals above.
    socket.DataArrival = [&](int bytesTotal) {
        counts.append(bytesTotal);
        arrived.append(socket.GetData());
        sender = socket.RemoteHostIP();
    };

    QUdpSocket peer;
    const QHostAddress to(QStringLiteral("127.0.0.1"));
    peer.writeDatagram(QByteArray("A\0C\0K\0", 6), to, static_cast<quint16>(socket.LocalPort()));
    peer.writeDatagram(QByteArray("x"), to, static_cast<quint16>(socket.LocalPort()));

    ASSERT_TRUE(PumpUntil([&] { return arrived.size() == 2; }));
    EXPECT_EQ(arrived[0], QByteArray("A\0C\0K\0", 6));
    // The total passed to the handler is the size of that one datagram: 6 and 1, not a running sum
    // of 7.
    EXPECT_EQ(counts, QList<int>({6, 1}));
    EXPECT_EQ(sender, QStringLiteral("127.0.0.1"));

    socket.Close();
    EXPECT_EQ(socket.State(), platform::sckClosed);
}

TEST(DatagramSocketTest, BindingABusyPortOrSendingToAnUnknownHostIsAnError) {
    DatagramSocket first;
    first.Bind(0);
    DatagramSocket second;
    try {
        second.Bind(first.LocalPort());
        // Reached only when nothing was thrown; without it a missing error would pass unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.Number(), 10048);
    }
    // A failed bind leaves the socket closed, and the same object is used again for the send
    // below.
    EXPECT_EQ(second.State(), platform::sckClosed);

    // The .invalid domain is reserved and does not resolve. Setting the name stands outside the
    // try block, since the lookup error is expected from SendData.
    second.SetRemoteHost(QStringLiteral("no-such-host.invalid"));
    second.SetRemotePort(2040);
    try {
        second.SendData(QByteArray("x"));
        ADD_FAILURE() << "no error";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.Number(), 11001);
    }
}

TEST(DatagramSocketTest, ANameIsResolvedAndAChangedHostIsFollowed) {
    QUdpSocket a, b;
    ASSERT_TRUE(a.bind(QHostAddress::LocalHost, 0));
    ASSERT_TRUE(b.bind(QHostAddress::LocalHost, 0));
    DatagramSocket socket;
    // Peer a is bound to the IPv4 loopback address, so the name has to resolve to that address for
    // the datagram to arrive.
    socket.SetRemoteHost(QStringLiteral("localhost"));
    socket.SetRemotePort(a.localPort());
    socket.SendData(QByteArray("to a"));
    ASSERT_TRUE(a.waitForReadyRead(5000));
    EXPECT_EQ(a.receiveDatagram().data(), QByteArray("to a"));

    // The socket has already sent to a; the new host and port must replace what it used for that
    // send.
    socket.SetRemoteHost(QStringLiteral("127.0.0.1"));
    socket.SetRemotePort(b.localPort());
    socket.SendData(QByteArray("to b"));
    ASSERT_TRUE(b.waitForReadyRead(5000));
    EXPECT_EQ(b.receiveDatagram().data(), QByteArray("to b"));
}

}  // namespace
