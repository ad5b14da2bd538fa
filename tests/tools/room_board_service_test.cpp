// The servers program's room boards, challenges, live scores and room pages,
// run as a process on 127.0.0.1 and spoken to by bare room peers and plain
// HTTP.
#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "support/room_peer.h"
#include "support/server_process.h"
#include "support/udp_peer.h"

namespace {

class RoomBoardServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The players these tests name by the ids 1 to 5, known beforehand
        // (a new identity's account would start at 6).
        QFile accounts(dir.path() + QStringLiteral("/accounts.txt"));
        ASSERT_TRUE(accounts.open(QIODevice::WriteOnly));
        for (int id = 1; id <= 5; ++id) {
            const QByteArray guid = QByteArray::number(id * 111);
            accounts.write(QByteArray::number(id) + '^' + QCryptographicHash::hash(guid, QCryptographicHash::Sha256).toHex() +
                           "^Player " + QByteArray::number(id) + "^^\n");
        }
        accounts.close();
        QFile rights(dir.path() + QStringLiteral("/rights.txt"));
        ASSERT_TRUE(rights.open(QIODevice::WriteOnly));
        rights.write("1^SHRED\n3^GAG\n");
        rights.close();
        ASSERT_TRUE(server.Start(FELTMARK_SERVERS_PROGRAM,
                                 {"--room", "--room-port", "0", "--web", "--web-port", "0", "--result", "--result-port",
                                  "0", "--data", dir.path()}))
            << server.Output().toStdString();
        port = server.Port("room");
    }
    // Signs a peer in and reads its sign-in answers (the board and the live
    // scores the last); the rights granted with them (a GRANT line for each
    // right the player holds) are set aside.
    void SignIn(RoomPeer& peer, const char* guid, int room) {
        peer.Introduce(QString::fromLatin1(guid), room);
        ASSERT_GE(peer.Read(6).size(), 6);
        peer.Read(8, 300);
        peer.messages.removeIf([](const QString& m) { return m.startsWith(QStringLiteral("GRANT^")); });
        ASSERT_EQ(peer.messages.size(), 5);
    }
    QByteArray Get(const QString& path) {
        QTcpSocket s;
        s.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(server.Port("web")));
        if (!s.waitForConnected(3000)) return {};
        s.write("GET " + path.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        QByteArray reply;
        while (s.waitForReadyRead(3000)) reply += s.readAll();
        return reply;
    }
    // The first message starting with prefix that came since the last one
    // taken (those before it are passed over); "" when none comes.
    QString next(RoomPeer& p, const QString& prefix = QString()) {
        for (int n = static_cast<int>(p.messages.size()) + 1;; ++n) {
            for (int& i = taken[&p]; i < p.messages.size();)
                if (p.messages[i++].startsWith(prefix)) return p.messages[i - 1];
            if (p.Read(n, 3000).size() < n) return QString();
        }
    }
    QHash<RoomPeer*, int> taken;
    QTemporaryDir dir;
    ServerProcess server;
    int port = 0;
};

TEST_F(RoomBoardServiceTest, PostsGoToTheirRoomOnlyAndLaterSignInsGetTheBoard) {
    RoomPeer ann(port), bob(port), far(port);
    SignIn(ann, "111", 1);  // id 1, may shred
    SignIn(bob, "222", 1);
    SignIn(far, "333", 2);  // id 3, gagged
    EXPECT_EQ(ann.messages[3], QStringLiteral("NOTICEBOARD^<H1>Main Room</H1>"));
    EXPECT_EQ(ann.messages[4], QStringLiteral("LIVESCORES^<TABLE class=\"scores\"><TR><TD>No games in progress</TD></TR></TABLE>"));
    ann.Read(6);  // Bob's PLAYER line

    bob.Send(QStringLiteral("POSTMESSAGE^<p>Hello~ <b>all</b>|<script>x()</script></p>^fr]"));
    ASSERT_EQ(bob.Read(6).size(), 6);
    const QString post = bob.messages[5];
    EXPECT_TRUE(post.startsWith(QStringLiteral("BOARDMESSAGE^<DIV id=\"p1\" class=\"post\"><B>Player 2</B> <SMALL>"))) << post.toStdString();
    EXPECT_TRUE(post.contains(QStringLiteral("<SPAN id=\"t1\"><P>Hello~ <B>all</B>|</P></SPAN>"))) << post.toStdString();
    EXPECT_TRUE(post.contains(QStringLiteral("href=\"SHRED?p1\"")));
    EXPECT_TRUE(post.contains(QStringLiteral("href=\"TL?t1!fr\"")));
    EXPECT_FALSE(post.contains(QStringLiteral("script")));
    ASSERT_EQ(ann.Read(7).size(), 7);
    EXPECT_EQ(ann.messages[6], post);
    EXPECT_EQ(far.Read(6, 300).size(), 5);  // not in room 2

    // A gagged player's post goes nowhere.
    far.Send(QStringLiteral("POSTMESSAGE^<p>shout</p>^en]"));
    EXPECT_EQ(far.Read(6, 300).size(), 5);

    // A later sign-in gets the board with the post.
    RoomPeer cid(port);
    SignIn(cid, "444", 1);
    EXPECT_EQ(cid.messages[3], QStringLiteral("NOTICEBOARD^<H1>Main Room</H1>") + post.mid(13));

    // Shredding: refused without the right, done with it, told to the room.
    bob.Send(QStringLiteral("SHRED^p1]"));
    EXPECT_TRUE(server.WaitForOutput(QStringLiteral("SHRED without the right from 2")));
    ann.Send(QStringLiteral("SHRED^p1]"));
    ASSERT_GE(bob.Read(8).size(), 8);
    EXPECT_EQ(bob.messages.last(), QStringLiteral("SHRED^p1"));
    ann.Send(QStringLiteral("SHRED^p1]"));  // gone already: nothing more
    RoomPeer dee(port);
    SignIn(dee, "555", 1);
    EXPECT_EQ(dee.messages[3], QStringLiteral("NOTICEBOARD^<H1>Main Room</H1>"));
    EXPECT_EQ(bob.Read(10, 300).size(), 9);  // Dee's PLAYER line only
}

TEST_F(RoomBoardServiceTest, TheLastHundredPostsAreKept) {
    RoomPeer ann(port);
    SignIn(ann, "111", 1);
    for (int i = 1; i <= 101; ++i) ann.Send(QStringLiteral("POSTMESSAGE^post %1^en]").arg(i));
    ASSERT_EQ(ann.Read(5 + 101, 10000).size(), 5 + 101);
    RoomPeer bob(port);
    SignIn(bob, "222", 1);
    const QString board = bob.messages[3];
    EXPECT_FALSE(board.contains(QStringLiteral("id=\"p1\"")));
    EXPECT_TRUE(board.contains(QStringLiteral("id=\"p2\"")));
    EXPECT_TRUE(board.contains(QStringLiteral("id=\"p101\"")));
}

TEST_F(RoomBoardServiceTest, AcceptedChallengesShowInTheLiveScoresUntilAPlayerLeaves) {
    RoomPeer ann(port), bob(port);
    SignIn(ann, "111", 1);
    SignIn(bob, "222", 1);
    ann.Read(6);
    // Bob accepts Ann's challenge.
    ann.Send(QStringLiteral("CHALLENGE^2^2^3^1^0^0^0^snooker7.scn^517^18]"));
    ASSERT_EQ(bob.Read(6).size(), 6);
    bob.Send(QStringLiteral("CHALLENGEACCEPTED^Player 2^2^1^ 1^en^en^1^5^2]"));
    ASSERT_EQ(ann.Read(8).size(), 8);
    EXPECT_EQ(ann.messages[6],
              QStringLiteral("LIVESCORES^<TABLE class=\"scores\"><TR><TD><A href=\"spectate!7!14!1\">Player 1 v Player 2</A>"
                             "</TD><TD id=\"g1\">0 - 0</TD></TR></TABLE>"));
    bob.Send(QStringLiteral("STATUS^Playing^3]"));  // still playing
    ASSERT_EQ(ann.Read(9).size(), 9);
    EXPECT_EQ(ann.messages[8], QStringLiteral("STATUS^2^Playing^3"));
    // The players' scores, as the result service hears them, go to the room
    // in the order of the pair (Ann first), whichever number each plays as.
    UdpPeer scores;
    scores.Send(server.Port("result"), QStringLiteral("NEWSCORES^1^2^12^40^1^0^1^15^0^1^120^0^0^0^^]"));
    ASSERT_EQ(ann.Read(10).size(), 10);
    EXPECT_EQ(ann.messages[9], QStringLiteral("SCOREUPDATE^g1^12 - 40"));
    scores.Send(server.Port("result"), QStringLiteral("NEWSCORES^2^1^30^7^1^0^1^15^0^1^120^0^0^0^^]"));
    ASSERT_EQ(ann.Read(11).size(), 11);
    EXPECT_EQ(ann.messages[10], QStringLiteral("SCOREUPDATE^g1^7 - 30"));
    scores.Send(server.Port("result"), QStringLiteral("NEWSCORES^1^3^1^1^1^0^1^15^0^1^120^0^0^0^^]"));  // no such game
    bob.socket.disconnectFromHost();
    ASSERT_EQ(ann.Read(13).size(), 13);
    EXPECT_EQ(ann.messages[11], QStringLiteral("PLAYERLEFT^2"));
    EXPECT_TRUE(ann.messages[12].contains(QStringLiteral("No games in progress")));
}

// Room game ids stay below the game service's own ids (the states uploaded
// for a room game's watchers must never meet an id given to someone else):
// after the last room id the count starts again.
TEST_F(RoomBoardServiceTest, RoomGameIdsStartAgainBelowTheGameServiceIds) {
    // Eight pairs of new players (ids 6 to 21 in the order they sign in)
    // play 126 games each, a new game ending their last.
    constexpr int kPairs = 8, kRounds = 126;
    std::vector<std::unique_ptr<RoomPeer>> peers;
    for (int i = 0; i < 2 * kPairs; ++i) {
        peers.push_back(std::make_unique<RoomPeer>(port));
        SignIn(*peers.back(), QByteArray::number(1000 + i).constData(), 1);
    }
    QList<int> ids;
    for (int round = 0; round < kRounds; ++round) {
        for (int p = 0; p < kPairs; ++p)
            peers[2 * p]->Send(QStringLiteral("CHALLENGE^%1^2^3^1^0^0^0^snooker7.scn^517^18]").arg(7 + 2 * p));
        for (int p = 0; p < kPairs; ++p) {
            RoomPeer& bob = *peers[2 * p + 1];
            ASSERT_FALSE(next(bob, QStringLiteral("CHALLENGEFROM^")).isEmpty()) << "round " << round;
            bob.Send(QStringLiteral("CHALLENGEACCEPTED^Player %1^%1^1^ 1^en^en^%2^5^2]").arg(7 + 2 * p).arg(6 + 2 * p));
        }
        for (int p = 0; p < kPairs; ++p) {
            const QString accepted = next(*peers[2 * p], QStringLiteral("CHALLENGEACCEPTED^"));
            ASSERT_FALSE(accepted.isEmpty()) << "round " << round;
            ids << accepted.section(QLatin1Char('^'), -1).toInt();
        }
    }
    ASSERT_EQ(ids.size(), kPairs * kRounds);
    for (int id : ids) EXPECT_TRUE(id >= 1 && id <= 999) << id;
    // Ids are given in turn, each running game keeping its own.
    for (int round = 1; round < kRounds; ++round) {
        QList<int> running = ids.mid(round * kPairs, kPairs);
        std::sort(running.begin(), running.end());
        EXPECT_EQ(std::adjacent_find(running.begin(), running.end()), running.end()) << "round " << round;
    }
}

// The two programs tell the room of a frame's end one after the other: the
// first to show another status may at once challenge the second, who still
// shows Playing, to a new game; the game ends when neither plays.
TEST_F(RoomBoardServiceTest, AFrameEndedOnOneSideLetsItsPlayersStartANewGame) {
    RoomPeer ann(port), bob(port);
    SignIn(ann, "111", 1);  // id 1
    SignIn(bob, "222", 1);  // id 2
    ann.Send(QStringLiteral("CHALLENGE^2^2^3^1^0^0^0^snooker7.scn^517^18]"));
    next(bob, QStringLiteral("CHALLENGEFROM"));
    bob.Send(QStringLiteral("CHALLENGEACCEPTED^Player 2^2^1^ 1^en^en^1^5^2]"));
    next(ann, QStringLiteral("CHALLENGEACCEPTED"));
    ann.Send(QStringLiteral("STATUS^Playing^3]"));
    bob.Send(QStringLiteral("STATUS^Playing^3]"));
    next(ann, QStringLiteral("STATUS^2^Playing"));
    ann.Send(QStringLiteral("STATUS^Free^0]"));  // Ann's frame is over
    next(bob, QStringLiteral("STATUS^1^Free"));
    ann.Send(QStringLiteral("CHALLENGE^2^2^3^1^0^0^0^snooker7.scn^517^18]"));
    EXPECT_FALSE(next(bob, QStringLiteral("CHALLENGEFROM^1^")).isEmpty()) << "the new game's challenge was declined";
    ann.Send(QStringLiteral("WITHDRAWCHALLENGE^^2]"));
    next(bob, QStringLiteral("WITHDRAWCHALLENGE"));
    // Bob's frame is over too: the game has ended, a third player sees it gone.
    RoomPeer cid(port);
    SignIn(cid, "333", 1);
    taken[&cid] = static_cast<int>(cid.messages.size());
    bob.Send(QStringLiteral("STATUS^Free^0]"));
    EXPECT_TRUE(next(cid, QStringLiteral("LIVESCORES^")).contains(QStringLiteral("No games in progress")));
}

TEST_F(RoomBoardServiceTest, ChallengesPassOnlyWithinAPendingChallenge) {
    RoomPeer ann(port), bob(port), cid(port), far(port);
    SignIn(ann, "111", 1);  // id 1
    SignIn(bob, "222", 1);  // id 2
    SignIn(cid, "333", 1);  // id 3
    SignIn(far, "444", 2);  // id 4, another room
    ann.Read(7);
    bob.Read(6);
    taken[&ann] = static_cast<int>(ann.messages.size());
    taken[&bob] = static_cast<int>(bob.messages.size());
    taken[&cid] = static_cast<int>(cid.messages.size());
    // To a free player of the room: the challenger's name, country and
    // language added, the league the game's family, the stake as it came.
    ann.Send(QStringLiteral("CHALLENGE^2^4^3^1^0^1^0^pool7.scn^517^18]"));
    EXPECT_EQ(next(bob, QStringLiteral("CHALLENGEFROM")), QStringLiteral("CHALLENGEFROM^1^Player 1^^^4^3^1^0^1^0^2^pool7.scn^517^18"));
    // Absent, in another room, busy or oneself: declined with reason 6.
    for (const char* to : {"9", "4", "1"}) {
        ann.Send(QStringLiteral("CHALLENGE^%1^2^3^1^0^0^0^s.scn^1^30]").arg(QString::fromLatin1(to)));
        EXPECT_EQ(next(ann, QStringLiteral("CHALLENGEDECLINED")), QStringLiteral("CHALLENGEDECLINED^No reason^%1^6").arg(QString::fromLatin1(to)));
    }
    cid.Send(QStringLiteral("STATUS^Away^2]"));
    next(ann, QStringLiteral("STATUS^3"));
    ann.Send(QStringLiteral("CHALLENGE^3^2^3^1^0^0^0^s.scn^1^30]"));
    EXPECT_EQ(next(ann, QStringLiteral("CHALLENGEDECLINED")), QStringLiteral("CHALLENGEDECLINED^No reason^3^6"));
    // Answers outside a pending challenge go nowhere: Cid was never challenged.
    cid.Send(QStringLiteral("CHALLENGEACCEPTED^Player 3^3^1^ 1^en^en^1^1^2]"));
    cid.Send(QStringLiteral("CHALLENGEDECLINED^No reason^1^6]"));
    ann.Read(static_cast<int>(ann.messages.size()) + 1, 500);
    EXPECT_EQ(ann.messages.size(), taken[&ann]) << ann.messages.last().toStdString();
    // The pending one's answers pass: the decline, then a withdrawal of a newer one.
    bob.Send(QStringLiteral("CHALLENGEDECLINED^Sorry, busy^1^8]"));
    EXPECT_EQ(next(ann, QStringLiteral("CHALLENGEDECLINED")), QStringLiteral("CHALLENGEDECLINED^Sorry, busy^2^8"));
    ann.Send(QStringLiteral("CHALLENGE^2^7^1^0^0^0^0^s.scn^5^30]"));
    EXPECT_FALSE(next(bob, QStringLiteral("CHALLENGEFROM^1^")).isEmpty());
    ann.Send(QStringLiteral("WITHDRAWCHALLENGE^^2]"));
    EXPECT_EQ(next(bob, QStringLiteral("WITHDRAWCHALLENGE")), QStringLiteral("WITHDRAWCHALLENGE^^2"));
    ann.Send(QStringLiteral("WITHDRAWCHALLENGE^^2]"));
    // Accepted: rebuilt for the challenger (8 the coin flag, 11 the room's
    // game id); the acceptor learns the id.
    ann.Send(QStringLiteral("CHALLENGE^2^7^1^0^0^0^0^s.scn^5^30]"));
    next(bob, QStringLiteral("CHALLENGEFROM"));
    bob.Send(QStringLiteral("CHALLENGEACCEPTED^Player 2^2^2^ 1^gb^en^1^1^7]"));
    EXPECT_EQ(next(ann, QStringLiteral("CHALLENGEACCEPTED")), QStringLiteral("CHALLENGEACCEPTED^Player 2^2^2^ 1^gb^en^1^1^7^1"));
    EXPECT_EQ(next(bob, QStringLiteral("GAMEID")), QStringLiteral("GAMEID^1"));
    // A challenger who leaves withdraws; a challenged player who leaves declines.
    RoomPeer dan(port);
    SignIn(dan, "555", 1);  // id 5
    next(bob, QStringLiteral("PLAYER^"));
    bob.Send(QStringLiteral("STATUS^Free^0]"));
    next(dan, QStringLiteral("STATUS^2^Free"));
    dan.Send(QStringLiteral("CHALLENGE^2^7^1^0^0^0^0^s.scn^5^30]"));
    EXPECT_FALSE(next(bob, QStringLiteral("CHALLENGEFROM^5^")).isEmpty());
    dan.socket.disconnectFromHost();
    EXPECT_EQ(next(bob, QStringLiteral("WITHDRAWCHALLENGE")), QStringLiteral("WITHDRAWCHALLENGE^^2"));
    cid.Send(QStringLiteral("STATUS^Free^0]"));
    next(ann, QStringLiteral("STATUS^3^Free"));
    ann.Send(QStringLiteral("CHALLENGE^3^7^1^0^0^0^0^s.scn^5^30]"));
    EXPECT_FALSE(next(cid, QStringLiteral("CHALLENGEFROM^1^")).isEmpty());
    cid.socket.disconnectFromHost();
    EXPECT_EQ(next(ann, QStringLiteral("CHALLENGEDECLINED")), QStringLiteral("CHALLENGEDECLINED^Player 3 left the room^3^6"));
}

TEST_F(RoomBoardServiceTest, ARoomsPagesLieUnderItsWebBase) {
    const QByteArray board = Get(QStringLiteral("/rooms/1//noticeboard.htm"));
    EXPECT_TRUE(board.startsWith("HTTP/1.1 200"));
    EXPECT_TRUE(board.contains("<body><p>&nbsp;</p></body>"));
    EXPECT_TRUE(board.contains(".post {"));
    EXPECT_TRUE(Get(QStringLiteral("/rooms/2/scores7.htm")).contains("<body><p>Live scores</p></body>"));
    // The compose and smiley pages are the web root's.
    const QByteArray compose = Get(QStringLiteral("/rooms/1/compose.htm"));
    EXPECT_TRUE(compose.startsWith("HTTP/1.1 200"));
    EXPECT_EQ(compose.mid(compose.indexOf("\r\n\r\n")), Get(QStringLiteral("/compose.htm")).mid(compose.indexOf("\r\n\r\n")));
    EXPECT_TRUE(Get(QStringLiteral("/rooms/1/smileys.htm")).startsWith("HTTP/1.1 200"));
    EXPECT_TRUE(Get(QStringLiteral("/rooms/x/scores7.htm")).startsWith("HTTP/1.1 404"));
    EXPECT_TRUE(Get(QStringLiteral("/rooms/1/../accounts.txt")).startsWith("HTTP/1.1 404"));
}

}  // namespace
