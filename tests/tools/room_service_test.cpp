// The servers program's room service run as a process on 127.0.0.1, spoken
// to by bare TCP peers that frame and scramble as the program does: signing
// in, the accounts it keeps, one connection per identity, the rooms, its key
// and what its log keeps back.
#include <QCryptographicHash>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QMessageAuthenticationCode>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "online/link/news_socket.h"
#include "online/link/result_socket.h"
#include "protocol/scramble_text.h"
#include "support/room_peer.h"
#include "support/server_process.h"

namespace {

// The fields of a result line after its word.
constexpr int ResultFields = 17;

const std::u16string kOtherKey = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ";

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
    const QStringList got = a.Read(6);
    ASSERT_EQ(got.size(), 6);
    EXPECT_EQ(got[0], QStringLiteral("YOURID^6^Player 6^^gb|en|English,fr|fr|Fran\u00e7ais,de|de|Deutsch,es|es|Espa\u00f1ol,"
                                     "it|it|Italiano,nl|nl|Nederlands,pl|pl|Polski^"));
    EXPECT_EQ(got[1], QStringLiteral("DRESS^2641920^14741728^Main Room^Liberation Sans^10"));
    EXPECT_EQ(got[2], QStringLiteral("YOURIP^127.0.0.1"));
    // The room's board and its running games follow.
    EXPECT_EQ(got[3], QStringLiteral("NOTICEBOARD^<H1>Main Room</H1>"));
    EXPECT_TRUE(got[4].startsWith(QStringLiteral("LIVESCORES^")));
    EXPECT_EQ(got[5], QStringLiteral("GRANT^PAY"));  // every player may pay beans
    EXPECT_TRUE(server.WaitForOutput(QStringLiteral("GETCURRENTPLAYERS before INTRODUCE: ignored")));

    // Another identity in a room nobody named; the first one again keeps its id.
    RoomPeer b(port);
    b.Introduce(QStringLiteral("222"), 7);
    ASSERT_EQ(b.Read(6).size(), 6);
    EXPECT_TRUE(b.messages[0].startsWith(QStringLiteral("YOURID^7^Player 7^")));
    EXPECT_EQ(b.messages[1], QStringLiteral("DRESS^2641920^14741728^Room 7^Liberation Sans^10"));

    // The same identity signing in again replaces its first connection.
    RoomPeer again(port);
    again.Introduce(QStringLiteral("111"), 1);
    ASSERT_EQ(again.Read(6).size(), 6);
    EXPECT_TRUE(again.messages[0].startsWith(QStringLiteral("YOURID^6^Player 6^")));
    EXPECT_TRUE(a.Closed());
    EXPECT_FALSE(b.Closed(200));

    // The identities are kept only as their digests, and never logged.
    const QString accounts = File("accounts.txt");
    EXPECT_EQ(accounts.count(QLatin1Char('\n')), 2);
    EXPECT_FALSE(accounts.contains(QStringLiteral("^111^")));
    EXPECT_TRUE(accounts.startsWith(QStringLiteral("6^") +
                                    QCryptographicHash::hash("111", QCryptographicHash::Sha256).toHex() +
                                    QStringLiteral("^Player 6^^^False^0\n")));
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
    ASSERT_EQ(a.Read(6).size(), 6);
    EXPECT_EQ(a.messages[1], QStringLiteral("DRESS^2641920^14741728^Baize Club^Liberation Sans^10"));
    // The program's own key means nothing to this room.
    RoomPeer b(port);
    b.Introduce(QStringLiteral("444"), 5);
    EXPECT_TRUE(b.Read(1, 500).isEmpty());
}

TEST_F(RoomServiceTest, TheRosterListsTheRoomFollowsStatusAndTellsOfDepartures) {
    const QByteArray secret(32, 's');
    QFile secretFile(dir.path() + "/secret.key");
    ASSERT_TRUE(secretFile.open(QIODevice::WriteOnly) && secretFile.write(secret.toHex() + '\n') > 0);
    secretFile.close();
    Start();
    RoomPeer a(port), b(port), elsewhere(port);
    a.Introduce(QStringLiteral("111"), 1);
    ASSERT_EQ(a.Read(6).size(), 6);
    elsewhere.Introduce(QStringLiteral("333"), 2);
    ASSERT_EQ(elsewhere.Read(6).size(), 6);
    b.Introduce(QStringLiteral("222"), 1);
    ASSERT_EQ(b.Read(6).size(), 6);
    // The newcomer's line reaches the room's other, not another room.
    ASSERT_EQ(a.Read(7).size(), 7);
    QStringList line = a.messages[6].split(QLatin1Char('^'));
    ASSERT_EQ(line.size(), 27);
    EXPECT_EQ(line[0], QStringLiteral("PLAYER"));
    EXPECT_EQ(line[1], QStringLiteral("Player 8"));
    // A digest of the account's key under the servers' secret: neither the
    // identity nor a plain digest of it.
    const QByteArray stored = QCryptographicHash::hash("222", QCryptographicHash::Sha256).toHex();
    EXPECT_EQ(line[13], QString::fromLatin1(
                            QMessageAuthenticationCode::hash(stored, secret, QCryptographicHash::Sha256).toHex()));
    EXPECT_EQ(line[14], QStringLiteral("7.0.0"));
    EXPECT_EQ(line[23], QStringLiteral("8"));
    EXPECT_EQ(line[24], QStringLiteral("9"));
    EXPECT_TRUE(QDateTime::fromString(line[5], Qt::ISODate).isValid());
    EXPECT_EQ(elsewhere.Read(7, 300).size(), 6);

    // The room's players, the asker too; the room's recent sign-ins.
    b.Send(QStringLiteral("GETCURRENTPLAYERS]"));
    ASSERT_EQ(b.Read(8).size(), 8);
    EXPECT_TRUE(b.messages[6].startsWith(QStringLiteral("PLAYER^Player ")));
    EXPECT_TRUE(b.messages[7].startsWith(QStringLiteral("PLAYER^Player ")));
    EXPECT_NE(b.messages[6].section('^', 23, 23), b.messages[7].section('^', 23, 23));
    b.Send(QStringLiteral("GETRECENTPLAYERS]"));
    ASSERT_EQ(b.Read(10).size(), 10);
    EXPECT_TRUE(b.messages[8].startsWith(QStringLiteral("RECENTPLAYER^6^Player 6^")));
    EXPECT_TRUE(b.messages[9].startsWith(QStringLiteral("RECENTPLAYER^8^Player 8^")));

    // A status goes to the whole room.
    b.Send(QStringLiteral("STATUS^Busy^1]"));
    ASSERT_EQ(b.Read(11).size(), 11);
    EXPECT_EQ(b.messages[10], QStringLiteral("STATUS^8^Busy^1"));
    ASSERT_EQ(a.Read(8).size(), 8);
    EXPECT_EQ(a.messages[7], QStringLiteral("STATUS^8^Busy^1"));
    // A departure goes to the others.
    b.socket.disconnectFromHost();
    ASSERT_EQ(a.Read(9).size(), 9);
    EXPECT_EQ(a.messages[8], QStringLiteral("PLAYERLEFT^8"));
    EXPECT_EQ(elsewhere.Read(7, 300).size(), 6);
}

// A PLAYER line's rating (field 17) is the account's ranking points as the
// results stand when it is sent: 1000, moved by the quoted stake of each game
// played for points (15 at equal strength, one less or more per 20 points
// between the players).
TEST_F(RoomServiceTest, PlayerLinesCarryTheAccountsRating) {
    const auto result = [](int winner, int loser, int game) {
        QStringList f{QStringLiteral("REPORTWIN"), QString::number(winner), QString::number(loser)};
        for (int i = 3; i <= ResultFields; ++i) f << QString::number(i == 3 ? game : i == 12 ? 1 : 0);  // for points
        return f.join(QLatin1Char('^')) + QStringLiteral("]\n");
    };
    const auto write = [&](const QString& lines) {
        QFile f(dir.path() + QStringLiteral("/results.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(lines.toUtf8());
    };
    write(result(7, 6, 1) + result(7, 6, 2));
    Start();
    RoomPeer a(port), b(port);
    a.Introduce(QStringLiteral("111"), 1);  // id 6
    ASSERT_EQ(a.Read(6).size(), 6);
    b.Introduce(QStringLiteral("222"), 1);  // id 7
    ASSERT_EQ(b.Read(6).size(), 6);
    ASSERT_EQ(a.Read(7).size(), 7);
    EXPECT_EQ(a.messages[6].section('^', 23, 23), QStringLiteral("7"));
    EXPECT_EQ(a.messages[6].section('^', 16, 16), QStringLiteral("1029"));

    write(result(7, 6, 1) + result(7, 6, 2) + result(6, 7, 3));
    b.Send(QStringLiteral("GETCURRENTPLAYERS]"));
    ASSERT_EQ(b.Read(8).size(), 8);
    QMap<QString, QString> ratings;
    for (int i = 6; i < 8; ++i) ratings[b.messages[i].section('^', 23, 23)] = b.messages[i].section('^', 16, 16);
    EXPECT_EQ(ratings, (QMap<QString, QString>{{"6", "988"}, {"7", "1012"}}));
}

TEST(RoomServiceOptions, AKeyOfAnotherLengthIsRefused) {
    ServerProcess server;
    QTemporaryDir dir;
    EXPECT_FALSE(server.Start(FELTMARK_SERVERS_PROGRAM, {"--room", "--room-port", "0", "--data", dir.path(), "--room-key", "short"}));
    EXPECT_TRUE(server.Output().contains(QStringLiteral("26 characters")));
}

}  // namespace
