/*
 * Checks how result messages are sent over UDP and how server addresses and ports are read from
 * settings. SendWinSocketData takes no socket, so the sending tests first set the remote end on
 * the context's Winsocket and then call it. The settings tests write text values through Hive() or
 * a server.txt in the program folder, then read them back through the setting functions. Steps
 * within a test build on each other, since stored values stay in force for later expectations.
 */
#include <QCoreApplication>
#include <QFile>
#include <QDeadlineTimer>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include "foundation/foundation_state.h"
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
    // Port 0 lets the system pick a free port, so the sender can only be pointed at it after this
    // bind.
    ASSERT_TRUE(server.bind(QHostAddress::LocalHost, 0));
    ctx.link.Winsocket.SetRemoteHost(QStringLiteral("127.0.0.1"));
    ctx.link.Winsocket.SetRemotePort(server.localPort());

    SendWinSocketData(QStringLiteral("SMASH^g\u00e9\u20ac^]"));

    ASSERT_TRUE(server.waitForReadyRead(5000));
    // The length is given because the text holds zero bytes, which would otherwise end it at the
    // first one. Eleven characters make 22 bytes, low byte first: the euro sign U+20AC becomes ac
    // 20.
    const QByteArray expected("S\0M\0A\0S\0H\0^\0g\0\xe9\0\xac\x20^\0]\0", 22);
    EXPECT_EQ(server.receiveDatagram().data(), expected);
}

TEST_F(ResultSocketTest, SendFailuresAreIgnored) {
    // The .invalid top-level domain is reserved and never resolves, so the failure does not depend
    // on the network.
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
    // Empty, non-numeric, zero and above 65535: each gives the default 2040, not the 3040 stored
    // before.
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
    // A full address replaces the one built from ServerIP. It gains a closing slash, while the
    // host drops scheme, port and path.
    Hive().SetValue(QStringLiteral("WebServer"), QStringLiteral("https://www.example.org:8443/fm"));
    EXPECT_EQ(NewsServerPortSetting(), 3042);
    EXPECT_EQ(GameServerPortSetting(), 2065);
    EXPECT_EQ(RelayPortSetting(), 4028);
    EXPECT_EQ(WebServerAddress(), QStringLiteral("https://www.example.org:8443/fm/"));
    EXPECT_EQ(WebServerHost(), QStringLiteral("www.example.org"));
}

// The build writes the configured address into the program folder, and the
// program takes it as the servers' built-in address; stored settings win.
TEST_F(ResultSocketTest, BuiltInServerAddressComesFromTheProgramFolder) {
    FoundationState built;
    built.ProgramFolder = QStringLiteral(FELTMARK_BUILT_DATA_DIR "/");
    InstallFoundationState(&built);
    EXPECT_EQ(BuiltInServerIP(), QStringLiteral(FELTMARK_SERVER));
    // The cases below write server.txt into the fixture's folder, so its state must be installed
    // again first.
    InstallFoundationState(&folders.state);

    struct Case {
        const char* file;  // nullptr: no server.txt
        const char* builtIn;
    };
    const Case cases[] = {
        {nullptr, "127.0.0.1"},
        {"192.168.1.10\n", "192.168.1.10"},
        {"  host-1.lan \r\nignored\n", "host-1.lan"},
        {"\n", "127.0.0.1"},
        {"10.0.0.1 rm -rf\n", "127.0.0.1"},
        {"http://10.0.0.1/\n", "127.0.0.1"},
    };
    for (const Case& c : cases) {
        QFile::remove(folders.programFolder + QStringLiteral("server.txt"));
        if (c.file) folders.WriteProgramFile(QStringLiteral("server.txt"), c.file);
        const QString expected = QString::fromLatin1(c.builtIn);
        EXPECT_EQ(BuiltInServerIP(), expected) << (c.file ? c.file : "(none)");
        // No ServerIP is stored yet in this test, so the built-in address shows through here and
        // in the web address.
        EXPECT_EQ(ServerIPSetting(), expected) << (c.file ? c.file : "(none)");
        EXPECT_EQ(WebServerAddress(), QStringLiteral("http://") + expected + QStringLiteral(":8080/"));
    }

    folders.WriteProgramFile(QStringLiteral("server.txt"), "192.168.1.10\n");
    Hive().SetValue(QStringLiteral("ServerIP"), QStringLiteral("10.9.8.7"));
    EXPECT_EQ(ServerIPSetting(), QStringLiteral("10.9.8.7"));
    EXPECT_EQ(WebServerAddress(), QStringLiteral("http://10.9.8.7:8080/"));
    Hive().SetValue(QStringLiteral("WebServer"), QStringLiteral("http://pages.lan:81"));
    EXPECT_EQ(WebServerAddress(), QStringLiteral("http://pages.lan:81/"));
}

}  // namespace
