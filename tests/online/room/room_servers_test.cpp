// The program's room code against the servers program and the relay program
// started as processes (stopped by their process ids): signing in, the
// server's three answers in one arrival, a refused sign-in, the service
// going away and a port where nothing listens. Real time; every wait bounded.
#include <QCryptographicHash>

#include "online/link/link_state.h"
#include "online/room/player_list.h"
#include "online/room/room_login.h"
#include "online/room/room_protocol.h"
#include "lobby_fixture.h"
#include "room_fixture.h"
#include "room_servers_fixture.h"
#include "support/room_peer.h"

namespace {

TEST_F(RoomServersTest, SigningInBringsTheServersThreeAnswersInOneArrivalHandedOnInOrder) {
    Connect(QStringLiteral("http://127.0.0.1:8080/"), RoomLink());
    EXPECT_GT(ctx.link.MyIndex, 0);
    ASSERT_TRUE(Until([&] { return reader.messages.size() >= 8; }, 10000)) << Lines(reader.messages);
    // The answers to INTRODUCE come in one arrival (the answers to the
    // two requests that left with it may join them).
    EXPECT_GE(perArrival.value(0), 3);
    EXPECT_TRUE(reader.messages[0].startsWith(QStringLiteral("YOURID|6|Player 6||gb|en|English,"))) << Lines(reader.messages);
    EXPECT_EQ(reader.messages[1], QStringLiteral("DRESS|2641920|14741728|Main Room|Liberation Sans|10"));
    EXPECT_EQ(reader.messages[2], QStringLiteral("YOURIP|127.0.0.1"));
    EXPECT_EQ(reader.messages[3], QStringLiteral("NOTICEBOARD|<H1>Main Room</H1>"));
    EXPECT_TRUE(reader.messages[4].startsWith(QStringLiteral("LIVESCORES|")));
    // Every player may pay beans.
    EXPECT_EQ(reader.messages[5], QStringLiteral("GRANT|PAY"));
    EXPECT_TRUE(reader.messages[6].startsWith(QStringLiteral("RECENTPLAYER|6|Player 6|")));
    EXPECT_TRUE(reader.messages[7].startsWith(QStringLiteral("PLAYER|Player 6|")));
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
    // A board page already shown: the room's board is written at once.
    RecordingPaneControls controls;
    controls.Load(QStringLiteral("NoticeBoard"), QStringLiteral("b//noticeboard.htm"),
                  QStringLiteral("<html><body><h1>Noticeboard</h1></body></html>"));
    const ScopedLobbyControls installed(&controls);
    ctx.link.myGUID = QStringLiteral("100");
    RoomPeer b(servers.Port("room")), c(servers.Port("room")), d(servers.Port("room"));
    b.Introduce(QStringLiteral("200"), 1);
    c.Introduce(QStringLiteral("300"), 1);
    d.Introduce(QStringLiteral("400"), 1);
    for (RoomPeer* peer : {&b, &c, &d}) ASSERT_GE(peer->Read(3).size(), 3);
    Connect(QStringLiteral("b/"), RoomLink());
    Model().SetStatusList({"Free", "Busy", "Away", "Playing", "Watching"});
    LobbyState* lobby = ctx.room.lobby.get();
    ASSERT_TRUE(Until([&] { return lobby->PlayerCount == 4; }, 10000)) << lobby->PlayerCount;
    EXPECT_EQ(lobby->grid.Rows(), 5);
    EXPECT_EQ(ctx.link.UserID, 9);  // the fourth identity the service met (ids start at 6)
    const int own = FindGridRowById(*lobby, ctx.link.UserID);
    ASSERT_GT(own, 0);
    EXPECT_EQ(lobby->grid.At(own, 0).backColour, kOwnRowColour);

    c.Send(QStringLiteral("STATUS^Busy^1]"));
    const int32_t cId = c.messages[0].split(QLatin1Char('^')).value(1).toInt();
    ASSERT_GE(FindPlayerById(*lobby, cId), 0);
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
