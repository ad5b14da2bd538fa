// The servers program's room service run as a process on 127.0.0.1, spoken
// to by bare TCP peers that frame and scramble as the program does: signing
// in, the accounts it keeps, one connection per identity, the rooms, its key
// and what its log keeps back.
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "online/link/news_socket.h"
#include "online/link/result_socket.h"
#include "online/link/scramble_text.h"
#include "support/server_process.h"

namespace {

const std::u16string kOtherKey = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// A room client: sends messages scrambled one by one, reads the answers.
class RoomPeer {
public:
    explicit RoomPeer(int port, std::u16string_view key = MessageKey) : key_(key) {
        socket.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(port));
        connected = socket.waitForConnected(3000);
    }
    void Send(const QString& message) {
        socket.write(Utf16LeBytes(ScrambleText(message, key_)));
        socket.waitForBytesWritten(1000);
    }
    void Introduce(const QString& guid, int room) {
        Send(QStringLiteral("INTRODUCE^^^^^^127.0.0.1^^^7.0.0^%1^^%2^4000^1^1^^^snooker7.scn]").arg(guid).arg(room));
    }
    // The messages (without "]") that arrive within ms, at least n of them
    // when they come sooner.
    QStringList Read(int n, int ms = 3000) {
        QElapsedTimer t;
        t.start();
        while (messages.size() < n && t.elapsed() < ms && socket.state() == QAbstractSocket::ConnectedState) {
            socket.waitForReadyRead(static_cast<int>(std::max<qint64>(1, ms - t.elapsed())));
            pending += socket.readAll();
            QString text = Utf16LeText(pending);
            for (;;) {
                const QString plain = ScrambleText(text, key_);
                const qsizetype end = plain.indexOf(QLatin1Char(']'));
                if (end < 0) break;
                messages << plain.left(end);
                pending.remove(0, 2 * (end + 1));
                text = Utf16LeText(pending);
            }
        }
        return messages;
    }
    bool Closed(int ms = 3000) {
        QElapsedTimer t;
        t.start();
        while (socket.state() == QAbstractSocket::ConnectedState && t.elapsed() < ms) socket.waitForReadyRead(20);
        return socket.state() != QAbstractSocket::ConnectedState;
    }
    QTcpSocket socket;
    bool connected = false;
    QStringList messages;

private:
    std::u16string key_;
    QByteArray pending;
};

class RoomServiceTest : public ::testing::Test {
protected:
    void Start(QStringList extra = {}) {
        ASSERT_TRUE(server.Start(FELTMARK_SERVERS_PROGRAM, QStringList{"--room", "--room-port", "0", "--data", dir.path(),
                                                                       "--log", dir.path() + "/requests.log"} +
                                                               extra))
            << server.Output().toStdString();
        port = server.Port("room");
        ASSERT_GT(port, 0);
    }
    QString File(const QString& name) {
        QFile f(dir.path() + '/' + name);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QTemporaryDir dir;
    ServerProcess server;
    int port = 0;
};

TEST_F(RoomServiceTest, SigningInAnswersYourIdDressAndYourIpAndKeepsTheAccount) {
    Start();
    RoomPeer a(port);
    ASSERT_TRUE(a.connected);
    a.Send(QStringLiteral("GETCURRENTPLAYERS]"));  // before INTRODUCE: ignored
    EXPECT_TRUE(a.Read(1, 300).isEmpty());
    a.Introduce(QStringLiteral("111"), 1);
    const QStringList got = a.Read(3);
    ASSERT_EQ(got.size(), 3);
    EXPECT_EQ(got[0], QStringLiteral("YOURID^1^Player 1^^gb|en|English,fr|fr|Fran\u00e7ais,de|de|Deutsch,es|es|Espa\u00f1ol,"
                                     "it|it|Italiano,nl|nl|Nederlands,pl|pl|Polski^"));
    EXPECT_EQ(got[1], QStringLiteral("DRESS^2641920^14741728^Main Room^Liberation Sans^10"));
    EXPECT_EQ(got[2], QStringLiteral("YOURIP^127.0.0.1"));
    EXPECT_TRUE(server.WaitForOutput(QStringLiteral("GETCURRENTPLAYERS before INTRODUCE: ignored")));

    // Another identity in a room nobody named; the first one again keeps its id.
    RoomPeer b(port);
    b.Introduce(QStringLiteral("222"), 7);
    ASSERT_EQ(b.Read(3).size(), 3);
    EXPECT_TRUE(b.messages[0].startsWith(QStringLiteral("YOURID^2^Player 2^")));
    EXPECT_EQ(b.messages[1], QStringLiteral("DRESS^2641920^14741728^Room 7^Liberation Sans^10"));

    // The same identity signing in again replaces its first connection.
    RoomPeer again(port);
    again.Introduce(QStringLiteral("111"), 1);
    ASSERT_EQ(again.Read(3).size(), 3);
    EXPECT_TRUE(again.messages[0].startsWith(QStringLiteral("YOURID^1^Player 1^")));
    EXPECT_TRUE(a.Closed());
    EXPECT_FALSE(b.Closed(200));

    // The identities are kept only as their digests, and never logged.
    const QString accounts = File("accounts.txt");
    EXPECT_EQ(accounts.count(QLatin1Char('\n')), 2);
    EXPECT_FALSE(accounts.contains(QStringLiteral("^111^")));
    EXPECT_TRUE(accounts.startsWith(QStringLiteral("1^") +
                                    QCryptographicHash::hash("111", QCryptographicHash::Sha256).toHex() +
                                    QStringLiteral("^Player 1^^\n")));
    const QString log = File("requests.log");
    EXPECT_TRUE(log.contains(QStringLiteral("^7.0.0^*****^^1^")));
    EXPECT_FALSE(log.contains(QStringLiteral("^111^")));
    EXPECT_FALSE(log.contains(QStringLiteral("^222^")));
}

TEST_F(RoomServiceTest, ASignInWithoutAnIdentityIsClosed) {
    Start();
    RoomPeer a(port);
    a.Introduce(QString(), 1);
    EXPECT_TRUE(a.Closed());
    EXPECT_TRUE(a.messages.isEmpty());
}

TEST_F(RoomServiceTest, RoomsAndTheKeyAreOptions) {
    Start({"--room-key", QString::fromStdU16String(kOtherKey), "--room-name", "5=Baize Club"});
    RoomPeer a(port, kOtherKey);
    a.Introduce(QStringLiteral("333"), 5);
    ASSERT_EQ(a.Read(3).size(), 3);
    EXPECT_EQ(a.messages[1], QStringLiteral("DRESS^2641920^14741728^Baize Club^Liberation Sans^10"));
    // The program's own key means nothing to this room.
    RoomPeer b(port);
    b.Introduce(QStringLiteral("444"), 5);
    EXPECT_TRUE(b.Read(1, 500).isEmpty());
}

TEST(RoomServiceOptions, AKeyOfAnotherLengthIsRefused) {
    ServerProcess server;
    QTemporaryDir dir;
    EXPECT_FALSE(server.Start(FELTMARK_SERVERS_PROGRAM, {"--room", "--room-port", "0", "--data", dir.path(), "--room-key", "short"}));
    EXPECT_TRUE(server.Output().contains(QStringLiteral("26 characters")));
}

}  // namespace
