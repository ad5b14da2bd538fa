// Signing on with the relay and its answers, on the program's fixed clock,
// against a scripted relay in the test and against the relay program; and
// sending to the relay.
#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <functional>

#include "foundation/hive.h"
#include "foundation/log.h"
#include "foundation/support_address.h"
#include "online/link/link_window.h"
#include "online/link/news_socket.h"
#include "online/link/relay_answers.h"
#include "online/link/relay_handshake.h"
#include "online/link/relay_socket.h"
#include "online/link/result_socket.h"
#include "platform/system/clock.h"
#include "platform/system/file_paths.h"
#include "rules/rules_recorders.h"
#include "online/link/scripted_relay.h"
#include "support/server_process.h"
#include "support/udp_peer.h"
#include "support/recording_window.h"
#include "support/recording_link_window.h"
#include "support/joined_lines.h"

namespace {

// Lets the sockets' events run whenever the link lets events run, then runs
// the test's script, which may answer as the relay would.
class PumpingWindow : public RecordingWindow {
public:
    void DoEvents() override {
        RecordingWindow::DoEvents();
        QCoreApplication::processEvents();
        if (script) script();
    }
    std::function<void()> script;
};

class RelayHandshakeTest : public ::testing::Test {
protected:
    RelayHandshakeTest() {
        SetWindowServices(&window);
        InstallLinkWindow(&linkWindow);
        InstallRulesWindow(&ui);
        platform::SetClock(&clock);
        ResetLogForTests();
        WriteLog(QStringLiteral("test"), true);
        ui.iam = QStringLiteral("Ann");
        ctx.link.ServerIP = QStringLiteral("127.0.0.1");
        ctx.link.UserID = 12;
        ctx.referee.CurrentGame.OpponentName = QStringLiteral("Bob");
        Hive().SetValue(QStringLiteral("RelayPort"), QString::number(relay.socket.localPort()));
    }
    ~RelayHandshakeTest() override {
        SetWindowServices(nullptr);
        InstallLinkWindow(nullptr);
        InstallRulesWindow(nullptr);
        platform::SetClock(nullptr);
        ResetLogForTests();
    }

    // Waits (in real time, the program's clock standing still) until the
    // link has taken an answer.
    void UntilTaken(const std::function<bool()>& taken) {
        for (int i = 0; i < 500 && !taken(); ++i) {
            relay.socket.waitForReadyRead(2);
            QCoreApplication::processEvents();
        }
    }

    GameContext ctx;
    TestFolders folders;
    PumpingWindow window;
    RecordingLinkWindow linkWindow;
    RecordingRulesWindow ui;
    platform::FixedClock clock;
    ScriptedRelay relay;
};

QString ReadLog() {
    QFile f(platform::FindFile(CurrentLogFileName()));
    f.open(QIODevice::ReadOnly);
    return QString::fromLatin1(f.readAll());
}

// Lists compared as text, so a failure shows the texts.

const QString kConnected = QStringLiteral("Connected to Vantor on socket %1 in %2 seconds and %3 attempt(s)... Loading Players . . .");

TEST_F(RelayHandshakeTest, AnIndexAfterAFractionOfASecondSignsOn) {
    // The socket opens at once and the line goes out before the clock moves.
    const double asked = clock.MonotonicSeconds();
    window.script = [&] {
        relay.Read();
        if (!relay.lines.isEmpty() && ctx.link.MyIndex == 0 && clock.MonotonicSeconds() - asked >= 0.145) {
            relay.Answer(QStringLiteral("INDEX^17"));
            UntilTaken([&] { return ctx.link.MyIndex != 0; });
        }
    };
    udpconnect();
    EXPECT_EQ(ctx.link.MyIndex, 17);
    EXPECT_EQ(Lines(relay.lines), Lines(QStringList{"ID^12^Ann^1"}));
    EXPECT_EQ(Lines(linkWindow.lobbyCaptions), Lines((QStringList{"Vantor - Connection Attempt 1", kConnected.arg(17).arg("0.15").arg(1)})));
    EXPECT_TRUE(window.boxes.empty());
    ASSERT_TRUE(ctx.link.UDPsocket);
    EXPECT_EQ(ctx.link.UDPsocket->RemotePort(), relay.socket.localPort());
    EXPECT_GT(ctx.link.UDPsocket->LocalPort(), 0);
}

TEST_F(RelayHandshakeTest, ASilentRelayGetsFiveAttemptsOnNewSocketsThenCantConnect) {
    window.script = [&] { relay.Read(); };
    const double start = clock.MonotonicSeconds();
    udpconnect();
    relay.Read();
    EXPECT_EQ(ctx.link.MyIndex, 0);
    EXPECT_EQ(Lines(relay.lines), Lines((QStringList{"ID^12^Ann^1", "ID^12^Ann^2", "ID^12^Ann^3", "ID^12^Ann^4", "ID^12^Ann^5"})));
    EXPECT_EQ(QSet<int>(relay.ports.begin(), relay.ports.end()).size(), 5);
    EXPECT_EQ(Lines(linkWindow.lobbyCaptions), Lines((QStringList{"Vantor - Connection Attempt 1", "Vantor - Connection Attempt 2", "Vantor - Connection Attempt 3",
                           "Vantor - Connection Attempt 4", "Vantor - Connection Attempt 5"})));
    // 2 + 3 + 4.5 + 6.75 + 10.125 seconds of waiting.
    EXPECT_NEAR(clock.MonotonicSeconds() - start, 26.375, 0.06);
    ASSERT_EQ(window.boxes.size(), 1u);
    // Each "]" of the text is a line break of the box.
    EXPECT_EQ(window.boxes[0].prompt, QStringLiteral("Failure type G\r\n\r\nPlease close the waiting room window and try again\r\n\r\n"
                                                     "You may not have 'allowed' Feltmark in your software firewall."));
    EXPECT_EQ(window.boxes[0].title, QStringLiteral("Can't connect"));
    EXPECT_EQ(window.boxes[0].buttons, 0);
    EXPECT_TRUE(window.boxes[0].options.Critical);
}

TEST_F(RelayHandshakeTest, IndexZeroKeepsTheAttemptWaiting) {
    window.script = [&] {
        if (!relay.Read()) return;
        relay.Answer(relay.lines.size() == 1 ? QStringLiteral("INDEX^0") : QStringLiteral("INDEX^5 and more"));
        UntilTaken([&] { return ctx.link.MyIndex != 0 || relay.lines.size() == 1; });
    };
    const double start = clock.MonotonicSeconds();
    udpconnect();
    EXPECT_EQ(ctx.link.MyIndex, 5);
    EXPECT_EQ(Lines(relay.lines), Lines((QStringList{"ID^12^Ann^1", "ID^12^Ann^2"})));
    EXPECT_EQ(Lines(linkWindow.lobbyCaptions), Lines((QStringList{"Vantor - Connection Attempt 1", "Vantor - Connection Attempt 2", kConnected.arg(5).arg("0.01").arg(2)})));
    // The first attempt waited its whole 2 s.
    EXPECT_GE(clock.MonotonicSeconds() - start, 2.0);
    EXPECT_LT(clock.MonotonicSeconds() - start, 2.1);
}

TEST_F(RelayHandshakeTest, ASocketThatCannotBeHadEndsWithTheErrorBox) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers' own runtime needs descriptors while the limit holds none";
#endif
    // No descriptor left for a new socket: binding fails.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    // The lowest free descriptor number becomes the limit.
    const int lowestFree = dup(0);
    ASSERT_GE(lowestFree, 0);
    close(lowestFree);
    rlimit tight = saved;
    tight.rlim_cur = static_cast<rlim_t>(lowestFree);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    udpconnect();
    setrlimit(RLIMIT_NOFILE, &saved);

    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(window.boxes[0].prompt, QStringLiteral("Error 10048 (Address in use)\r\nPlease close the waiting room "
                                                     "window, check your internet connection  and try again."));
    EXPECT_EQ(window.boxes[0].title, QStringLiteral("Connection error"));
    EXPECT_TRUE(linkWindow.lobbyCaptions.isEmpty());
    EXPECT_TRUE(relay.lines.isEmpty());
}

TEST_F(RelayHandshakeTest, RepliesAnyTimeButNotWhileSpectatingAndASecondOpponentOnlyLogs) {
    ctx.referee.CurrentGame.OpponentConceded = -1;
    ctx.link.GameDataBuffer = QStringLiteral("OLD]");
    EXPECT_TRUE(TakeIndexReply(QStringLiteral("INDEX^23^x")));
    EXPECT_EQ(ctx.link.MyIndex, 23);
    EXPECT_TRUE(TakeOppoReply(QStringLiteral("OPPO^7")));
    EXPECT_EQ(ctx.referee.CurrentGame.OpponentIndex, 7);
    EXPECT_EQ(ctx.referee.CurrentGame.OpponentConceded, 0);
    EXPECT_TRUE(ctx.link.GameDataBuffer.isEmpty());
    EXPECT_TRUE(ErrorFormText().contains(QStringLiteral("Received index of Bob as 7")));

    ctx.link.GameDataBuffer = QStringLiteral("SHOOT^1]");
    EXPECT_TRUE(TakeOppoReply(QStringLiteral("OPPO^9")));
    EXPECT_EQ(ctx.referee.CurrentGame.OpponentIndex, 7);
    EXPECT_EQ(ctx.link.GameDataBuffer, QStringLiteral("SHOOT^1]"));
    EXPECT_TRUE(ErrorFormText().contains(QStringLiteral("received OPPO^9 when oppo was already 7 (ignored)")));

    ctx.link.Spectating = true;
    ctx.referee.CurrentGame.OpponentIndex = 0;
    EXPECT_FALSE(TakeIndexReply(QStringLiteral("INDEX^4")));
    EXPECT_FALSE(TakeOppoReply(QStringLiteral("OPPO^4")));
    EXPECT_EQ(ctx.link.MyIndex, 23);
    EXPECT_EQ(ctx.referee.CurrentGame.OpponentIndex, 0);
    EXPECT_TRUE(window.boxes.empty());
}

TEST_F(RelayHandshakeTest, SendingToTheRelay) {
    ctx.link.UDPsocket = std::make_unique<platform::DatagramSocket>();
    ctx.link.UDPsocket->SetRemoteHost(QStringLiteral("localhost"));
    ctx.link.UDPsocket->SetRemotePort(relay.socket.localPort());
    clock.Advance(5);

    SendUdpData(QStringLiteral("]12"));
    EXPECT_EQ(ctx.link.UDPsocket->RemoteHost(), QStringLiteral("127.0.0.1"));  // follows ServerIP
    EXPECT_DOUBLE_EQ(ctx.link.LastSendTime, clock.Counter() / 1e7);

    // A watcher's lines pass quietly; any other is shown and sent all the same.
    ctx.link.Spectating = true;
    for (const char* line : {"]", "]12", "WATCH^1^2^3^4", "SAY^hi^Ann^1^1]", "UNWATCH^3", "WHO^"}) SendUdpData(QString::fromUtf8(line));
    EXPECT_TRUE(window.plainMessages.isEmpty());
    SendUdpData(QStringLiteral("DISCON]"));
    SendUdpData(QStringLiteral("WHO"));
    EXPECT_EQ(Lines(window.plainMessages), Lines((QStringList{QStringLiteral("Feltmark: Sorry ! - SendUdpData (DISCON])  whilst spectating ! Please report to ") + SupportAddress(),
                           QStringLiteral("Feltmark: Sorry ! - SendUdpData (WHO)  whilst spectating ! Please report to ") + SupportAddress()})));
    ctx.link.Spectating = false;

    // 256 characters fit in 512 bytes; 257 are sent and reported.
    const QString fits(256, QLatin1Char('a')), over(257, QLatin1Char('b'));
    SendUdpData(fits);
    EXPECT_FALSE(ErrorFormText().contains(QStringLiteral("Packet size exceeded")));
    SendUdpData(over);
    EXPECT_TRUE(ErrorFormText().contains(QStringLiteral("Packet size exceeded 512 bytes:") + over));

    UntilTaken([&] {
        relay.Read();
        return relay.lines.size() >= 11;
    });
    EXPECT_EQ(relay.lines.size(), 11);
    EXPECT_TRUE(relay.lines.contains(QStringLiteral("DISCON]")));
    EXPECT_TRUE(relay.lines.contains(over));

    // Without a relay socket the send is reported, not shown.
    ctx.link.UDPsocket.reset();
    SendUdpData(QStringLiteral("]"));
    EXPECT_TRUE(ErrorFormText().contains(QStringLiteral("Control array element '1' doesn't exist in sendudpdata")));
}

// The relay program: sign-on, pairing with a bare peer, and a bad number.
TEST_F(RelayHandshakeTest, SignsOnAndPairsThroughTheRelayProgram) {
    ServerProcess relayProgram;
    ASSERT_TRUE(relayProgram.Start(FELTMARK_RELAY_PROGRAM, {"--port", "0"}));
    Hive().SetValue(QStringLiteral("RelayPort"), QString::number(relayProgram.Port("relay")));
    UdpPeer bob;
    bob.Send(relayProgram.Port("relay"), QStringLiteral("ID^13^Bob^1"));
    const int bobIndex = bob.Expect(QStringLiteral("INDEX^")).mid(6).toInt();
    ASSERT_GT(bobIndex, 0);

    // The relay is another process: each pass of the waits gives it real time.
    window.script = [] { QThread::msleep(2); };
    udpconnect();
    ASSERT_GT(ctx.link.MyIndex, 0);
    EXPECT_TRUE(linkWindow.lobbyCaptions.last().startsWith(QStringLiteral("Connected to Vantor on socket %1 in ").arg(ctx.link.MyIndex)));

    // This program accepts (CONNECT^ with its user id after a blank), Bob asks for the index.
    SendUdpData(QStringLiteral("CONNECT^ 12^13"));
    bob.Send(relayProgram.Port("relay"), QStringLiteral("GETINDEX^%1^12").arg(bobIndex));
    for (int i = 0; i < 300 && ctx.referee.CurrentGame.OpponentIndex == 0; ++i) {
        QCoreApplication::processEvents();
        bob.Receive(5, 100);
    }
    EXPECT_EQ(ctx.referee.CurrentGame.OpponentIndex, bobIndex);

    // Only the relay is listened to: a stranger's index is logged and dropped.
    const int16_t index = ctx.link.MyIndex;
    UdpPeer stranger;
    stranger.Send(ctx.link.UDPsocket->LocalPort(), QStringLiteral("INDEX^55"));
    for (int i = 0; i < 100 && !ReadLog().contains(QStringLiteral("not the relay (dropped): INDEX^55")); ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    EXPECT_TRUE(ReadLog().contains(QStringLiteral(", not the relay (dropped): INDEX^55")));
    EXPECT_EQ(ctx.link.MyIndex, index);

    // An index that does not fit is reported, and changes nothing.
    ctx.link.UDPsocket->SetRemotePort(relay.socket.localPort());
    SendUdpData(QStringLiteral("]"));
    UntilTaken([&] { return relay.Read(); });
    relay.Answer(QStringLiteral("INDEX^99999"));
    UntilTaken([&] { return ErrorFormText().contains(QStringLiteral("in udpsocket_dataarrival")); });
    EXPECT_TRUE(ErrorFormText().contains(QStringLiteral("Overflow in udpsocket_dataarrival")));
    EXPECT_EQ(ctx.link.MyIndex, index);
}

}  // namespace
