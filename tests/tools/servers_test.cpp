// The servers program run as a process on 127.0.0.1: the web service's
// files, its refusals, the request log and the test rules.
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/server_process.h"
#include "support/test_folders.h"
#include "support/udp_peer.h"

namespace {

struct Exchange {
    bool connected = false;
    bool closed = false;  // the server closed the connection
    QByteArray reply;
};

// Sends request and reads until the server closes or waitMs pass.
Exchange Ask(int port, const QByteArray& request, int waitMs = 3000) {
    Exchange e;
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(port));
    e.connected = s.waitForConnected(3000);
    if (!e.connected) return e;
    s.write(request);
    s.waitForBytesWritten(1000);
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < waitMs && s.state() == QAbstractSocket::ConnectedState) {
        s.waitForReadyRead(static_cast<int>(std::max<qint64>(1, waitMs - t.elapsed())));
        e.reply += s.readAll();
    }
    e.reply += s.readAll();
    e.closed = s.state() != QAbstractSocket::ConnectedState;
    return e;
}

QByteArray Get(const QByteArray& target) { return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"; }

QByteArray Body(const QByteArray& reply) { return reply.mid(reply.indexOf("\r\n\r\n") + 4); }

class ServersTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = dir.path() + "/data";
        WriteTestFile(data + "/web/page.html", "<html>a page</html>");
        WriteTestFile(data + "/web/sub/index.html", "sub index");
        WriteTestFile(data + "/secret.txt", "outside web");
        QFile::link(data + "/secret.txt", data + "/web/link.txt");
        rules = dir.path() + "/rules.txt";
        WriteTestFile(rules,
                  "# test rules\n"
                  "web\tGET /slow\tdelay\t600\n"
                  "web\tGET /quiet\tsilence\n"
                  "web\tGET /gone\tdrop\n"
                  "*\tGET /canned\treply\tHTTP/1.0 200 OK\\r\\n\\r\\ncanned\n");
        log = dir.path() + "/requests.log";
        ASSERT_TRUE(server.Start(FELTMARK_SERVERS_PROGRAM,
                                 {"--web", "--web-port", "0", "--data", data, "--log", log, "--rules", rules}))
            << server.Output().toStdString();
        port = server.Port("web");
        ASSERT_GT(port, 0);
    }

    QTemporaryDir dir;
    QString data, rules, log;
    ServerProcess server;
    int port = 0;
};

TEST_F(ServersTest, ServesFilesUnderWebOnlyAndAnswers404Otherwise) {
    struct Case {
        QByteArray request;
        QByteArray status;
        QByteArray body;
    } cases[] = {
        {Get("/page.html"), "HTTP/1.1 200 OK", "<html>a page</html>"},
        {Get("/page.html?user=1&x=../../secret.txt"), "HTTP/1.1 200 OK", "<html>a page</html>"},
        {Get("/sub/"), "HTTP/1.1 200 OK", "sub index"},
        {Get("/missing.html"), "HTTP/1.1 404 Not Found", ""},
        {Get("/../secret.txt"), "HTTP/1.1 404 Not Found", ""},
        {Get("/sub/../../secret.txt"), "HTTP/1.1 404 Not Found", ""},
        {Get("/%2e%2e/secret.txt"), "HTTP/1.1 404 Not Found", ""},
        {Get("/..%5csecret.txt"), "HTTP/1.1 404 Not Found", ""},
        {Get("/link.txt"), "HTTP/1.1 404 Not Found", ""},
        {"POST /page.html HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc", "HTTP/1.1 200 OK", "<html>a page</html>"},
        {"PUT /page.html HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc", "HTTP/1.1 404 Not Found", ""},
        {Get("/PAGE.Html"), "HTTP/1.1 200 OK", "<html>a page</html>"},
        {Get("//sub//index.html"), "HTTP/1.1 200 OK", "sub index"},
    };
    for (const Case& c : cases) {
        const Exchange e = Ask(port, c.request);
        SCOPED_TRACE(c.request.toStdString());
        ASSERT_TRUE(e.connected);
        EXPECT_TRUE(e.closed);
        EXPECT_TRUE(e.reply.startsWith(c.status + "\r\n")) << e.reply.toStdString();
        if (!c.body.isEmpty()) {
            EXPECT_EQ(Body(e.reply), c.body);
        }
        EXPECT_FALSE(e.reply.contains("outside web"));
    }
}

// The room list: each room's link made of the Host the page was asked by; the
// room service does not run here, so its port is the option's default.
// The Help menu's pages answer from the first start: the help (how to aim,
// strike, spin and place the white, and the rules) and the front page.
TEST_F(ServersTest, TheHelpAndFrontPagesAreWrittenAtTheFirstStart) {
    const Exchange help = Ask(port, Get("/help.htm"));
    ASSERT_TRUE(help.reply.startsWith("HTTP/1.1 200")) << help.reply.left(200).toStdString();
    for (const char* part : {"Aiming and striking", "Spin", "Placing the white", "Keys", "push-out", "Miss",
                             "Free ball", "Respots", "9 Ball", "Pool"})
        EXPECT_TRUE(Body(help.reply).contains(part)) << part;
    const Exchange front = Ask(port, Get("/"));
    ASSERT_TRUE(front.reply.startsWith("HTTP/1.1 200")) << front.reply.left(200).toStdString();
    EXPECT_TRUE(Body(front.reply).contains("href=\"help.htm\""));
}

TEST_F(ServersTest, TheRoomListLinksByTheAskingHostAndRefusesAHostItCannotTrust) {
    struct Case {
        QByteArray host;  // the header line, empty: none
        QByteArray status;
        QByteArray link;
    } cases[] = {
        {"Host: 127.0.0.1:8080", "HTTP/1.1 200 OK", "<a href=\"http://127.0.0.1:8080/rooms/1/!127.0.0.1:8002!1\">Main Room</a>"},
        {"Host: rooms.lan", "HTTP/1.1 200 OK", "<a href=\"http://rooms.lan/rooms/1/!rooms.lan:8002!1\">Main Room</a>"},
        {"Host: [::1]:9", "HTTP/1.1 200 OK", "<a href=\"http://[::1]:9/rooms/1/![::1]:8002!1\">Main Room</a>"},
        {"", "HTTP/1.1 400 Bad Request", ""},
        {"Host: a\"><b>x</b>", "HTTP/1.1 400 Bad Request", ""},
        {"Host: -x", "HTTP/1.1 400 Bad Request", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host.toStdString());
        const Exchange e = Ask(port, "GET /rooms.aspx HTTP/1.1\r\n" + (c.host.isEmpty() ? QByteArray() : c.host + "\r\n") + "\r\n");
        EXPECT_TRUE(e.reply.startsWith(c.status + "\r\n")) << e.reply.toStdString();
        EXPECT_TRUE(Body(e.reply).contains(c.link)) << e.reply.toStdString();
        EXPECT_FALSE(e.reply.contains("<b>x"));
    }
}

TEST_F(ServersTest, RequestsArriveWholeWhenSentInPieces) {
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(port));
    ASSERT_TRUE(s.waitForConnected(3000));
    s.write("GET /page.ht");
    s.waitForBytesWritten(1000);
    EXPECT_FALSE(s.waitForReadyRead(200));
    s.write("ml HTTP/1.1\r\n\r\n");
    QByteArray reply;
    while (s.waitForReadyRead(3000)) reply += s.readAll();
    EXPECT_EQ(Body(reply), "<html>a page</html>");
}

TEST_F(ServersTest, LogsEveryRequestWithBytesTextAndSource) {
    Ask(port, Get("/page.html"));
    Ask(port, Get("/missing.html"));
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_GE(lines.size(), 3);
    const QList<QByteArray> fields = lines[0].split('\t');
    ASSERT_EQ(fields.size(), 6);
    EXPECT_EQ(fields[1], "web");
    EXPECT_TRUE(fields[2].startsWith("127.0.0.1:"));
    EXPECT_EQ(fields[3].toInt(), Get("/page.html").size());
    EXPECT_EQ(QByteArray::fromHex(fields[4]), Get("/page.html"));
    EXPECT_EQ(fields[5], "GET /page.html HTTP/1.1\\r\\nHost: 127.0.0.1\\r\\n\\r\\n");
    EXPECT_TRUE(lines[1].contains("GET /missing.html"));
}

// An installation's identity is a password in all but name: the log keeps
// neither its text nor its bytes, whichever form or query carries it.
TEST_F(ServersTest, TheLogMasksEveryInstallationIdentity) {
    auto post = [](const QByteArray& form) {
        return "POST /support/miniprofile2.aspx HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " +
               QByteArray::number(form.size()) + "\r\n\r\n" + form;
    };
    const QByteArray requests[] = {
        post("HisID=17&myID=5&lan=ENG&gt=0&lvl=3&HisGUID=his%26secret&myGUID=my-secret"),
        post("myguid=my-secret&hisguid=his-secret"),
        Get("/login.asp?GUID=sign-in-secret&lan=en"),
        Get("/account.asp?x=1&g=account-secret"),
    };
    for (const QByteArray& r : requests) Ask(port, r);
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_GE(lines.size(), 4);
    for (const QByteArray& line : lines) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() < 6) continue;
        const QByteArray logged = fields[5] + QByteArray::fromHex(fields[4]);
        EXPECT_FALSE(logged.contains("secret")) << line.toStdString();
    }
    EXPECT_TRUE(lines[0].contains("lvl=3&HisGUID=*****&myGUID=*****")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains("myguid=*****&hisguid=*****")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].contains("?GUID=*****&lan=en")) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].contains("x=1&g=*****")) << lines[3].toStdString();
}

TEST_F(ServersTest, RulesReplyDropDelayAndSilence) {
    const Exchange canned = Ask(port, Get("/canned"));
    EXPECT_EQ(canned.reply, "HTTP/1.0 200 OK\r\n\r\ncanned");

    const Exchange gone = Ask(port, Get("/gone"));
    EXPECT_TRUE(gone.closed);
    EXPECT_TRUE(gone.reply.isEmpty());

    // Delayed: nothing at first, then the usual answer (a 404 for this path).
    const Exchange early = Ask(port, Get("/slow"), 300);
    EXPECT_TRUE(early.reply.isEmpty());
    EXPECT_FALSE(early.closed);
    const Exchange late = Ask(port, Get("/slow"), 5000);
    EXPECT_TRUE(late.reply.startsWith("HTTP/1.1 404 Not Found"));

    // Silence: the connection stays open and nothing comes.
    const Exchange quiet = Ask(port, Get("/quiet"), 1200);
    EXPECT_TRUE(quiet.reply.isEmpty());
    EXPECT_FALSE(quiet.closed);

    // The rules file is read again when it changes.
    WriteTestFile(rules, "web\tGET /page\treply\tchanged\n");
    EXPECT_EQ(Ask(port, Get("/page.html")).reply, "changed");
}

TEST(ServersProgram, RefusesABrokenRulesFileAndATakenPort) {
    QTemporaryDir dir;
    WriteTestFile(dir.path() + "/rules.txt", "web\tGET /\tbounce\n");
    ServerProcess broken;
    EXPECT_FALSE(broken.Start(FELTMARK_SERVERS_PROGRAM,
                              {"--web", "--web-port", "0", "--data", dir.path(), "--rules", dir.path() + "/rules.txt"}));
    EXPECT_TRUE(broken.Output().contains("rules line 1: unknown action \"bounce\"")) << broken.Output().toStdString();

    ServerProcess first, second;
    ASSERT_TRUE(first.Start(FELTMARK_SERVERS_PROGRAM, {"--web", "--web-port", "0", "--data", dir.path()}));
    const QString taken = QString::number(first.Port("web"));
    EXPECT_FALSE(second.Start(FELTMARK_SERVERS_PROGRAM, {"--web", "--web-port", taken, "--data", dir.path()}));
    EXPECT_TRUE(second.Output().contains("web cannot listen on 127.0.0.1:" + taken)) << second.Output().toStdString();
}

}  // namespace

namespace {

// The news service: a new installation number for each "SERIAL^", and for
// "ID^" GUID the user id of that installation's account, made when new.
TEST(NewsService, GivesRandomIdentitiesAndEachGuidItsUserId) {
    QTemporaryDir dir;
    const QString data = dir.path() + "/data";
    // Accounts keep the digest of an identity, never the identity; a new
    // one takes the next id from 6 (1 to 5 name the computer's levels).
    const auto key = [](const char* guid) { return QCryptographicHash::hash(guid, QCryptographicHash::Sha256).toHex(); };
    WriteTestFile(data + "/accounts.txt", "1^" + key("G-OLD") + "^Ann^gb^en\nnot an account\n");
    ServerProcess server;
    ASSERT_TRUE(server.Start(FELTMARK_SERVERS_PROGRAM, {"--news", "--news-port", "0", "--data", data, "--log", dir.path() + "/requests.log"}))
        << server.Output().toStdString();
    const int port = server.Port("news");
    UdpPeer a, b;
    struct Ask {
        UdpPeer* peer;
        const char* line;
        const char* reply;
    } asks[] = {
        {&a, "ID^G-OLD", "ID^1"},
        {&a, "ID^G-NEW", "ID^6"},
        {&b, "ID^G-OTHER", "ID^7"},
        {&b, "ID^G-NEW", "ID^6"},
    };
    // Installation identities are drawn at random: whole numbers the game
    // reads exactly (below 2^53), never one after another.
    QList<quint64> identities;
    for (UdpPeer* peer : {&a, &b, &a}) {
        peer->Send(port, QStringLiteral("SERIAL^00-11-22-33-44-55^123^7.0.0"));
        const QString reply = peer->Expect(QString());
        ASSERT_TRUE(reply.startsWith(QStringLiteral("SN^")) && reply.endsWith(QLatin1Char(']'))) << reply.toStdString();
        bool whole = false;
        const quint64 n = reply.mid(3).chopped(1).toULongLong(&whole);
        EXPECT_TRUE(whole && n >= 1 && n < (quint64{1} << 53)) << reply.toStdString();
        EXPECT_FALSE(identities.contains(n));
        if (!identities.isEmpty()) {
            EXPECT_GT(qAbs(static_cast<qint64>(n - identities.back())), 1000);
        }
        identities << n;
    }
    for (const Ask& ask : asks) {
        ask.peer->Send(port, QString::fromUtf8(ask.line));
        EXPECT_EQ(ask.peer->Expect(QString()), QString::fromUtf8(ask.reply)) << ask.line;
    }
    // Broken requests get no answer.
    a.Send(port, QStringLiteral("ID^"));
    a.Send(port, QStringLiteral("ID^a^b"));
    EXPECT_TRUE(a.Quiet().isEmpty());

    QFile accounts(data + "/accounts.txt");
    ASSERT_TRUE(accounts.open(QIODevice::ReadOnly));
    // The identities never reach the request log.
    QFile log(dir.path() + "/requests.log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray logged = log.readAll();
    EXPECT_TRUE(logged.contains("ID^*****"));
    EXPECT_FALSE(logged.contains("G-NEW") || logged.contains("G-OLD") || logged.contains("G-OTHER"));
    EXPECT_EQ(accounts.readAll(), "1^" + key("G-OLD") + "^Ann^gb^en\nnot an account\n6^" + key("G-NEW") +
                                      "^Player 6^^^False^0\n7^" + key("G-OTHER") + "^Player 7^^^False^0\n");
}

// The news the game shows: each status line gets the player's rank (from the
// recorded results) before the next news item and the count of installations
// heard in the last minute; a player's waiting message goes once, to the
// installation of that player's account only, whatever user id a line claims.
TEST(NewsService, TellsEachPlayerItsNewsRankAndMessageOnce) {
    QTemporaryDir dir;
    const QString data = dir.path() + "/data";
    const auto key = [](const char* guid) { return QCryptographicHash::hash(guid, QCryptographicHash::Sha256).toHex(); };
    WriteTestFile(data + "/accounts.txt", "7^" + key("G-ANN") + "^Ann^gb^en\n8^" + key("G-BOB") + "^Bob^gb^en\n");
    WriteTestFile(data + "/news.txt", "First item\n\nSecond item\n");
    // Ann (7) beat Bob (8) twice and 9 beat Ann, all for points: Ann 1015,
    // then 1029 (quoted +14 against Bob's 985), then 1013 (-16 against 9):
    // 9 (1016) first, Ann second, Bob (971) third.
    const QByteArray report = "^100^50^40^30^600^1^1^ 0^Club.tbl^1^7.0.0^ 0^0^0^0]";
    WriteTestFile(data + "/results.txt", "REPORTWIN^7^8" + report + "\nREPORTWIN^7^8^101" + report.mid(4) +
                                         "\nREPORTWIN^9^7" + report + "\n");
    WriteTestFile(data + "/messages/7.txt", "Hello Ann\nSee you]later\n");
    WriteTestFile(data + "/messages/8.txt", "For Bob only\n");
    ServerProcess server;
    ASSERT_TRUE(server.Start(FELTMARK_SERVERS_PROGRAM, {"--news", "--news-port", "0", "--data", data, "--log", dir.path() + "/requests.log"}))
        << server.Output().toStdString();
    const int port = server.Port("news");
    UdpPeer ann, bob, stranger;

    ann.Send(port, QStringLiteral("SN^G-ANN^00-11-22-33-44-55^English.txt^7^2^3]"));
    EXPECT_EQ(ann.Receive(2000, 3), QStringList({"YOURANK^2^1013", "NEWS^First item^^1", "MESSAGE^Hello Ann]See you]later"}));
    EXPECT_FALSE(QFile::exists(data + "/messages/7.txt"));
    // A claimed user id is not an account: the stranger's line reads no one's rank or message.
    stranger.Send(port, QStringLiteral("SN^G-STRANGER^66-77-88-99-AA-BB^^8^2^3]"));
    EXPECT_EQ(stranger.Receive(2000, 1), QStringList({"NEWS^Second item^^2"}));
    EXPECT_TRUE(stranger.Quiet().isEmpty());
    EXPECT_TRUE(QFile::exists(data + "/messages/8.txt"));
    // The message went once; the items go round.
    ann.Send(port, QStringLiteral("SN^G-ANN^00-11-22-33-44-55^English.txt^7^2^3]"));
    EXPECT_EQ(ann.Receive(2000, 2), QStringList({"YOURANK^2^1013", "NEWS^First item^^2"}));
    EXPECT_TRUE(ann.Quiet().isEmpty());

    // A strike counts the installation and brings its waiting message; the
    // user id request brings the rank and the message too.
    bob.Send(port, QStringLiteral("ST^G-BOB^4200^]"));
    EXPECT_EQ(bob.Receive(2000, 1), QStringList({"MESSAGE^For Bob only"}));
    WriteTestFile(data + "/messages/8.txt", "Again]\n");
    bob.Send(port, QStringLiteral("ID^G-BOB"));
    EXPECT_EQ(bob.Receive(2000, 3), QStringList({"ID^8", "YOURANK^3^971", "MESSAGE^Again]"}));
    bob.Send(port, QStringLiteral("ST^G-BOB^4200^]"));
    EXPECT_TRUE(bob.Quiet().isEmpty());

    // Three installations heard; one leaves.
    stranger.Send(port, QStringLiteral("UN^]"));
    ann.Send(port, QStringLiteral("SN^G-ANN^00-11-22-33-44-55^English.txt^7^2^3]"));
    EXPECT_EQ(ann.Expect("NEWS^"), QStringLiteral("NEWS^Second item^^2"));

    // No identity reaches the log.
    QFile log(dir.path() + "/requests.log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray logged = log.readAll();
    EXPECT_TRUE(logged.contains("ST^*****^4200^]"));
    EXPECT_FALSE(logged.contains("G-ANN") || logged.contains("G-BOB") || logged.contains("G-STRANGER"));
}

// A player's rating moves only in games for points, and by the stake the
// result service quoted before the game: the winner gains its win quote, the
// loser pays its loss quote (30 less its win quote); a computer plays at the
// strength of its level.
TEST(ResultService, TheRatingFollowsForPointsAndChargesTheQuotedStake) {
    QTemporaryDir dir;
    const QString data = dir.path() + "/data";
    const auto key = [](const char* guid) { return QCryptographicHash::hash(guid, QCryptographicHash::Sha256).toHex(); };
    WriteTestFile(data + "/accounts.txt", "7^" + key("G-ANN") + "^Ann^gb^en\n8^" + key("G-BOB") + "^Bob^gb^en\n");
    ServerProcess server;
    ASSERT_TRUE(server.Start(FELTMARK_SERVERS_PROGRAM,
                             {"--result", "--result-port", "0", "--news", "--news-port", "0", "--data", data}))
        << server.Output().toStdString();
    const int results = server.Port("result"), news = server.Port("news");
    UdpPeer ann, bob;
    const auto points = [&](UdpPeer& peer, const char* guid) {
        peer.Send(news, QStringLiteral("ID^") + QString::fromLatin1(guid));
        const QString rank = peer.Expect(QStringLiteral("YOURANK^"));
        peer.Quiet();
        return rank.section(QLatin1Char('^'), 2).toInt();
    };
    struct Case {
        const char* what;
        const char* stakes;  // asked by Ann before the game
        const char* quote;
        int winner, loser;
        bool forPoints;
        int ann, bob;
    };
    const Case cases[] = {
        {"for fun, Ann beats Bob", "STAKES^7^8^1^0^0^0]", "WOULDWIN^15^1^False^False", 7, 8, false, 1000, 1000},
        {"for points, Bob beats Ann at even strength", "STAKES^7^8^1^0^0^0]", "WOULDWIN^15^1^False^False", 8, 7,
         true, 985, 1015},
        {"for points, Ann beats the Master (+25/-5)", "STAKES^7^5^1^5^1^0]", "WOULDWIN^25^1^False^False", 7, 5, true,
         1010, 1015},
        {"for points, the Master beats Ann (+24/-6)", "STAKES^7^5^1^5^1^0]", "WOULDWIN^24^1^False^False", 5, 7, true,
         1004, 1015},
        {"for fun, the Master beats Ann", "STAKES^7^5^1^5^1^0]", "WOULDWIN^24^1^False^False", 5, 7, false, 1004,
         1015},
    };
    // Both players' programs have been heard by the news service from this
    // host, as a running program is, so their results are taken from here.
    points(ann, "G-ANN");
    points(bob, "G-BOB");
    int duration = 600;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ann.Send(results, QString::fromLatin1(c.stakes));
        EXPECT_EQ(ann.Receive(), QStringList{QString::fromLatin1(c.quote)});
        ann.Send(results, QStringLiteral("REPORTWIN^%1^%2^1^0^0^0^%3^1^1^ 0^Club.tbl^%4^7.0.0^ 0^0^0^0]")
                              .arg(c.winner)
                              .arg(c.loser)
                              .arg(duration++)
                              .arg(c.forPoints ? 1 : 0));
        EXPECT_EQ(ann.Receive(), QStringList{"ACK"});
        EXPECT_EQ(points(ann, "G-ANN"), c.ann);
        EXPECT_EQ(points(bob, "G-BOB"), c.bob);
    }
}

}  // namespace
