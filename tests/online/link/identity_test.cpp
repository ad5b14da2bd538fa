/*
 * Checks how a machine identity is formatted, stored and made up, how the identity request is
 * built and its reply read, and where news lines are sent. Each test gets a fresh GameContext and
 * TestFolders from the fixture. Functions called without a context argument read shared state, so
 * the tests set the Hive, ctx or Link() first and then call. The news test uses a real UDP socket
 * on the loopback address as its server.
 */
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include "foundation/hive.h"
#include "foundation/random.h"
#include "online/link/identity.h"
#include "online/link/link_state.h"
#include "online/link/news_socket.h"
#include "online/link/result_socket.h"
#include "context/game_context.h"
#include "protocol/utf16le_text.h"
#include "support/test_folders.h"

namespace {

class IdentityTest : public ::testing::Test {
protected:
    GameContext ctx;
    TestFolders folders;
};

TEST_F(IdentityTest, AdapterAddressesAreSixHexPairs) {
    // The text is built from exactly six bytes: the seventh and eighth of a longer array are
    // ignored, and a shorter one is filled up with zeros, so FE 0A gives FE-0A-00-00-00-00.
    const struct {
        QByteArray bytes;
        const char* text;
    } cases[] = {
        {QByteArray("\x00\x1b\xff\x01\x10\xab", 6), "00-1B-FF-01-10-AB"},
        {QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08", 8), "01-02-03-04-05-06"},
        {QByteArray("\xfe\x0a", 2), "FE-0A-00-00-00-00"},
        {QByteArray(), "00-00-00-00-00-00"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatMac(c.bytes), QString::fromLatin1(c.text)) << c.text;
}

TEST_F(IdentityTest, TheStoredMachineIdentityWinsAndAMadeUpOneIsKept) {
    Hive().SetValue(QStringLiteral("amac"), QStringLiteral("0A-0B-0C-0D-0E-0F"));
    EXPECT_EQ(GetMacAddress(), QStringLiteral("0A-0B-0C-0D-0E-0F"));

    // Without a stored one: an adapter's, or the volume serial's bytes; never all zeros.
    Hive().SetValue(QStringLiteral("amac"), QString());
    ctx.foundation.Volserial = 0;  // its bytes are all zeros
    const QString mac = GetMacAddress();
    // Six pairs of hex digits and five dashes make 17 characters.
    EXPECT_EQ(mac.size(), 17);
    EXPECT_NE(mac, QStringLiteral("00-00-00-00-00-00"));
    EXPECT_EQ(GetMacAddress(), mac);
    // Only a machine without a usable adapter address must have stored the result; with an adapter
    // the Hive is not checked.
    if (ReadAdapterMac(true).isEmpty()) EXPECT_EQ(Hive().GetValue(QStringLiteral("amac"), QString()), mac);
}

TEST_F(IdentityTest, TheRequestAndTheMadeUpIdentity) {
    // The number is passed as a double, yet must appear with all its ten digits and no exponent.
    EXPECT_EQ(IdentityRequest(QStringLiteral("00-1B-FF-01-10-AB"), 3735928559.0, QStringLiteral("1.0.0")),
              QStringLiteral("SERIAL^00-1B-FF-01-10-AB^3735928559^1.0.0]"));
    for (int i = 0; i < 50; ++i) {
        const QString id = RandomIdentity();
        bool ok = false;
        const qulonglong v = id.toULongLong(&ok);
        ASSERT_TRUE(ok) << id.toStdString();
        EXPECT_GE(v, 1u);
        EXPECT_LE(v, 10'000'000'000ull);
        // A double holds every whole number of this range exactly, so comparing for equality is
        // sound.
        EXPECT_EQ(IdentityValue(id), static_cast<double>(v));
    }
    EXPECT_EQ(IdentityValue(QStringLiteral("abc")), 0);
    EXPECT_EQ(IdentityValue(QStringLiteral("0")), 0);
}

TEST_F(IdentityTest, AMadeUpMachineIdentityComesFromTheSystemsRandomSource) {
    // The program's generator seeded alike before each draw: a made-up
    // identity taken from it would repeat (machines started in one second
    // would share one); the system's source does not.
    QSet<QString> made;
    for (int i = 0; i < 8; ++i) {
        Rng().Seed(1234);
        const QString mac = RandomMac();
        EXPECT_EQ(mac.size(), 17);
        // The round trip proves the form: without its dashes the text decodes to bytes that
        // FormatMac turns back into the same upper-case text.
        EXPECT_EQ(FormatMac(QByteArray::fromHex(mac.toLatin1().replace('-', ""))), mac);
        made.insert(mac);
    }
    EXPECT_EQ(made.size(), 8);
}

TEST_F(IdentityTest, OnlyTheSnReplySetsTheIdentity) {
    const struct {
        const char* reply;
        bool taken;
        const char* guid;
    } cases[] = {
        {"SN^4242]", true, "4242"},
        {"SN^77", true, "77"},
        {"SNX^5]", false, "before"},
        {"NEWS^SN^5]", false, "before"},
        {"", false, "before"},
    };
    for (const auto& c : cases) {
        // Reset for each case, so that a refused reply must leave "before" standing.
        Link().myGUID = QStringLiteral("before");
        EXPECT_EQ(TakeIdentityReply(QString::fromLatin1(c.reply)), c.taken) << c.reply;
        EXPECT_EQ(Link().myGUID, QString::fromLatin1(c.guid)) << c.reply;
    }
    // The odd byte at the end is half a UTF-16 unit and must be dropped without harming the text
    // before it.
    EXPECT_EQ(Utf16LeText(Utf16LeBytes(QStringLiteral("SN^1\u20ac]")) + QByteArray(1, 'x')),
              QStringLiteral("SN^1\u20ac]"));
}

TEST_F(IdentityTest, NewsLinesGoToTheServersAddress) {
    QUdpSocket server;
    ASSERT_TRUE(server.bind(QHostAddress::LocalHost, 0));
    platform::DatagramSocket news;
    ctx.link.ServerIP = QStringLiteral("127.0.0.1");
    // A host that cannot be resolved: the line arrives only if the send replaces it with ServerIP.
    news.SetRemoteHost(QStringLiteral("no-such-host.invalid"));
    news.SetRemotePort(server.localPort());
    SendNewsSocketData(news, QStringLiteral("UN^]"));
    EXPECT_EQ(news.RemoteHost(), QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(server.waitForReadyRead(5000));
    EXPECT_EQ(Utf16LeText(server.receiveDatagram().data()), QStringLiteral("UN^]"));

    // A failure to send is not the caller's concern.
    ctx.link.ServerIP = QStringLiteral("no-such-host.invalid");
    EXPECT_NO_THROW(SendNewsSocketData(news, QStringLiteral("UN^]")));
}

}  // namespace
