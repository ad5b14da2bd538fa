// The program's room code against the servers program and the relay program
// started as processes (stopped by their process ids): signing in, the
// server's three answers in one arrival, a refused sign-in, the service
// going away and a port where nothing listens. Real time; every wait bounded.
#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QTimer>

#include "foundation/hive.h"
#include "foundation/interaction_modes.h"
#include "online/link/link_state.h"
#include "online/room/player_list.h"
#include "online/room/room_login.h"
#include "online/room/room_protocol.h"
#include "room_fixture.h"
#include "support/room_peer.h"
#include "support/server_process.h"

namespace {

class RoomServersTest : public RoomFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(servers.Start(FELTMARK_SERVERS_PROGRAM, {"--room", "--room-port", "0", "--data", dir.path(), "--log",
                                                             dir.path() + "/requests.log"}))
            << servers.Output().toStdString();
        ASSERT_TRUE(relay.Start(FELTMARK_RELAY_PROGRAM, {"--port", "0"})) << relay.Output().toStdString();
        Hive().SetValue(QStringLiteral("RelayPort"), QString::number(relay.Port("relay")));
        ctx.link.ServerIP = QStringLiteral("127.0.0.1");
        ctx.link.myGUID = QStringLiteral("918273645");
        ctx.room.RoomID = 1;
        ui.currentMode = kPickCueBall;
        // The main window's two timers.
        QObject::connect(&sender, &QTimer::timeout, [] { SendData_Timer(); });
        QObject::connect(&drain, &QTimer::timeout, [] { ProcessWRInQue(); });
        sender.start(300);
        drain.start(100);
        ctx.room.RoomSocket.DataArrival = [this](qint64 n) {
            const qsizetype before = ctx.room.WRInQue.count(QLatin1Char(']'));
            RoomSocket_DataArrival(n);
            perArrival << ctx.room.WRInQue.count(QLatin1Char(']')) - before;
        };
    }
    void TearDown() override {
        servers.Stop();
        relay.Stop();
    }
    QString RoomLink() const { return QStringLiteral("127.0.0.1:") + QString::number(servers.Port("room")); }
    QString RequestLog() const { return FileText(dir.path() + "/requests.log"); }

    QTemporaryDir dir;
    ServerProcess servers;
    ServerProcess relay;
    QTimer sender, drain;
    QList<qsizetype> perArrival;
};

TEST_F(RoomServersTest, SigningInBringsTheServersThreeAnswersInOneArrivalHandedOnInOrder) {
    Connect(QStringLiteral("http://127.0.0.1:8080/"), RoomLink());
    EXPECT_GT(ctx.link.MyIndex, 0);
    ASSERT_TRUE(Until([&] { return reader.messages.size() >= 5; }, 10000)) << Lines(reader.messages);
    // The three answers to INTRODUCE come in one arrival (the answers to the
    // two requests that left with it may join them).
    EXPECT_GE(perArrival.value(0), 3);
    EXPECT_TRUE(reader.messages[0].startsWith(QStringLiteral("YOURID|1|Player 1||gb|en|English,"))) << Lines(reader.messages);
    EXPECT_EQ(reader.messages[1], QStringLiteral("DRESS|2641920|14741728|Main Room|Liberation Sans|10"));
    EXPECT_EQ(reader.messages[2], QStringLiteral("YOURIP|127.0.0.1"));
    EXPECT_TRUE(reader.messages[3].startsWith(QStringLiteral("RECENTPLAYER|1|Player 1|")));
    EXPECT_TRUE(reader.messages[4].startsWith(QStringLiteral("PLAYER|Player 1|")));
    // The server got the login in order and never wrote the identity down.
    ASSERT_TRUE(Until([&] { return RequestLog().contains(QStringLiteral("GETCURRENTPLAYERS]")); }));
    const QString log = RequestLog();
    EXPECT_LT(log.indexOf(QStringLiteral("INTRODUCE^")), log.indexOf(QStringLiteral("GETRECENTPLAYERS]")));
    EXPECT_LT(log.indexOf(QStringLiteral("GETRECENTPLAYERS]")), log.indexOf(QStringLiteral("GETCURRENTPLAYERS]")));
    EXPECT_FALSE(log.contains(ctx.link.myGUID));
    QFile accounts(dir.path() + "/accounts.txt");
    ASSERT_TRUE(accounts.open(QIODevice::ReadOnly));
    EXPECT_FALSE(accounts.readAll().contains(ctx.link.myGUID.toUtf8()));

    // The service goes away: the room is left for a fresh, hidden lobby.
    servers.Stop();
    ASSERT_TRUE(Until([&] { return !window.boxes.empty(); }));
    EXPECT_EQ(window.boxes.back().title, QStringLiteral("Connection was closed"));
    EXPECT_FALSE(ctx.room.ConnectedToRoom);
    EXPECT_TRUE(roomWindow.calls.endsWith(QStringLiteral("HideLobby")));
    EXPECT_TRUE(roomWindow.calls.contains(QStringLiteral("UnloadLobby")));
}

TEST_F(RoomServersTest, ASignInWithoutAnIdentityIsClosedByTheServer) {
    ctx.link.myGUID.clear();
    Connect(QStringLiteral("b/"), RoomLink());
    ASSERT_TRUE(Until([&] { return !window.boxes.empty(); }, 10000));
    EXPECT_EQ(window.boxes.back().title, QStringLiteral("Connection was closed"));
    EXPECT_TRUE(reader.messages.isEmpty());
}

TEST_F(RoomServersTest, APortWhereNothingListensGivesTheNetworkError) {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const QString link = QStringLiteral("127.0.0.1:") + QString::number(probe.serverPort());
    probe.close();
    Connect(QStringLiteral("b/"), link);
    ASSERT_TRUE(Until([&] { return !window.boxes.empty(); }));
    EXPECT_EQ(window.boxes.back().title, QStringLiteral("Network Error"));
    EXPECT_EQ(window.boxes.back().options.yesop, 21);
    EXPECT_TRUE(reader.messages.isEmpty());
}

TEST_F(RoomServersTest, TheLobbyListsTheRoomAndFollowsStatusAndDepartures) {
    InstallRoomReader(nullptr);  // the lobby's own reader
    ctx.link.myGUID = QStringLiteral("100");
    RoomPeer b(servers.Port("room")), c(servers.Port("room")), d(servers.Port("room"));
    b.Introduce(QStringLiteral("200"), 1);
    c.Introduce(QStringLiteral("300"), 1);
    d.Introduce(QStringLiteral("400"), 1);
    for (RoomPeer* peer : {&b, &c, &d}) ASSERT_GE(peer->Read(3).size(), 3);
    Connect(QStringLiteral("b/"), RoomLink());
    roomWindow.SetStatusList({"Free", "Busy", "Away", "Playing", "Watching"});
    LobbyState* lobby = ctx.room.lobby.get();
    ASSERT_TRUE(Until([&] { return lobby->PlayerCount == 4; }, 10000)) << lobby->PlayerCount;
    EXPECT_EQ(lobby->grid.Rows(), 5);
    EXPECT_EQ(ctx.link.UserID, 4);  // the fourth identity the service met
    const int own = FindGridRowById(*lobby, ctx.link.UserID);
    ASSERT_GT(own, 0);
    EXPECT_EQ(lobby->grid.At(own, 0).backColour, kOwnRowColour);

    c.Send(QStringLiteral("STATUS^Busy^1]"));
    const int32_t cId = lobby->RoomPlayers[FindPlayerByGuid(*lobby, QString::fromLatin1(
        QCryptographicHash::hash("300", QCryptographicHash::Sha256).toHex()))].ID;
    ASSERT_TRUE(Until([&] {
        const int row = FindGridRowById(*lobby, cId);
        return row > 0 && lobby->grid.Text(row, 4) == QLatin1String("Busy");
    }));
    EXPECT_EQ(lobby->grid.At(FindGridRowById(*lobby, cId), 0).backColour, kBusyRowColour);

    d.socket.disconnectFromHost();
    ASSERT_TRUE(Until([&] { return lobby->PlayerCount == 3; }));
    EXPECT_EQ(lobby->grid.Rows(), 4);
}

}  // namespace
