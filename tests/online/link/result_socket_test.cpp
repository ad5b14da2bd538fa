#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include "foundation/hive.h"
#include "online/link/result_socket.h"
#include "context/game_context.h"
#include "support/test_folders.h"

namespace {

class ResultSocketTest : public ::testing::Test {
protected:
    GameContext ctx;
    TestFolders folders;
};

TEST_F(ResultSocketTest, MessagesGoOutAsUtf16LittleEndianDatagrams) {
    QUdpSocket server;
    ASSERT_TRUE(server.bind(QHostAddress::LocalHost, 0));
    ctx.link.Winsocket.SetRemoteHost(QStringLiteral("127.0.0.1"));
    ctx.link.Winsocket.SetRemotePort(server.localPort());

    SendWinSocketData(QStringLiteral("SMASH^g\u00e9\u20ac^]"));

    ASSERT_TRUE(server.waitForReadyRead(5000));
    const QByteArray expected("S\0M\0A\0S\0H\0^\0g\0\xe9\0\xac\x20^\0]\0", 22);
    EXPECT_EQ(server.receiveDatagram().data(), expected);
}

TEST_F(ResultSocketTest, SendFailuresAreIgnored) {
    ctx.link.Winsocket.SetRemoteHost(QStringLiteral("no-such-host.invalid"));
    ctx.link.Winsocket.SetRemotePort(kResultServerPort);
    EXPECT_NO_THROW(SendWinSocketData(QStringLiteral("TESTNOTFOUND]")));
}

TEST_F(ResultSocketTest, ServerAddressAndPortAreSettings) {
    EXPECT_EQ(ServerIPSetting(), kDefaultServerIP);
    EXPECT_EQ(ResultServerPortSetting(), 2040);
    Hive().SetValue(QStringLiteral("ServerIP"), QStringLiteral(" 10.1.2.3 "));
    Hive().SetValue(QStringLiteral("ResultPort"), QStringLiteral("3040"));
    EXPECT_EQ(ServerIPSetting(), QStringLiteral("10.1.2.3"));
    EXPECT_EQ(ResultServerPortSetting(), 3040);
    for (const char* bad : {"", "x", "0", "70000"}) {
        Hive().SetValue(QStringLiteral("ResultPort"), QString::fromLatin1(bad));
        EXPECT_EQ(ResultServerPortSetting(), 2040) << bad;
    }

    // The news and game servers' and the relay's ports, and the web server
    // after the servers' address on port 8080.
    EXPECT_EQ(NewsServerPortSetting(), 2042);
    EXPECT_EQ(GameServerPortSetting(), 2065);
    EXPECT_EQ(RelayPortSetting(), 3028);
    EXPECT_EQ(WebServerAddress(), QStringLiteral("http://10.1.2.3:8080/"));
    EXPECT_EQ(WebServerHost(), QStringLiteral("10.1.2.3"));
    Hive().SetValue(QStringLiteral("NewsPort"), QStringLiteral("3042"));
    Hive().SetValue(QStringLiteral("GamePort"), QStringLiteral("bad"));
    Hive().SetValue(QStringLiteral("RelayPort"), QStringLiteral(" 4028 "));
    Hive().SetValue(QStringLiteral("WebServer"), QStringLiteral("https://www.example.org:8443/fm"));
    EXPECT_EQ(NewsServerPortSetting(), 3042);
    EXPECT_EQ(GameServerPortSetting(), 2065);
    EXPECT_EQ(RelayPortSetting(), 4028);
    EXPECT_EQ(WebServerAddress(), QStringLiteral("https://www.example.org:8443/fm/"));
    EXPECT_EQ(WebServerHost(), QStringLiteral("www.example.org"));
}

}  // namespace
