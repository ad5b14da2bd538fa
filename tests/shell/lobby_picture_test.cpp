// The lobby window after signing in to the servers program's room service
// (with its web pages) and the relay program, both processes stopped by their
// ids: the window shown with its status list and the room's pages, its
// caption the relay's greeting. With FELTMARK_SHOTS set to a folder the
// lobby's picture is saved there (lobby.png), for a person to look at.
#include <QComboBox>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "foundation/hive.h"
#include "online/link/result_socket.h"
#include "online/lobby/waiting.h"
#include "online/room/room_login.h"
#include "online/room/room_state.h"
#include "support/server_process.h"
#include "window_picture_fixture.h"

namespace {

using LobbyPictureTest = WindowPictureTest;

TEST_F(LobbyPictureTest, TheSignedInLobby) {
    QTemporaryDir data;
    ServerProcess servers, relay;
    ASSERT_TRUE(servers.Start(QStringLiteral(FELTMARK_SERVERS_PROGRAM),
                              {"--web", "--web-port", "0", "--room", "--room-port", "0", "--data", data.path()}))
        << servers.Output().toStdString();
    ASSERT_TRUE(relay.Start(QStringLiteral(FELTMARK_RELAY_PROGRAM), {"--port", "0"})) << relay.Output().toStdString();
    Holder holder({}, ProgramDir());
    Hive().SetValue(QStringLiteral("WebServer"), QStringLiteral("http://127.0.0.1:%1/").arg(servers.Port("web")));
    Hive().SetValue(QStringLiteral("RelayPort"), QString::number(relay.Port("relay")));
    holder.Game().link.ServerIP = QStringLiteral("127.0.0.1");
    holder.Game().link.myGUID = QStringLiteral("5550123");
    Show(holder);

    // As the room chooser does for room 1.
    Room().RoomID = 1;
    Connect(WebServerAddress(), QStringLiteral("127.0.0.1:%1").arg(servers.Port("room")));
    waiting* lobby = holder.Lobby();
    ASSERT_TRUE(lobby);
    EXPECT_TRUE(lobby->isVisible());
    EXPECT_TRUE(Room().ConnectedToRoom);
    EXPECT_TRUE(lobby->windowTitle().startsWith(QStringLiteral("Connected to Vantor on socket ")));
    ASSERT_EQ(lobby->StatusCombo->count(), 5);
    EXPECT_EQ(lobby->StatusCombo->currentText(), QStringLiteral("Free"));

    // The server's answers reach the room's reader on the game-command tick.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000 && !LogText().contains("room word YOURIP")) {
        holder.DoEvents();
        clock.Advance(0.01);
    }
    const QByteArray log = LogText();
    EXPECT_TRUE(log.contains("Connected to room on attempt 1"));
    EXPECT_LT(log.indexOf("room word YOURID"), log.indexOf("room word DRESS"));
    EXPECT_LT(log.indexOf("room word DRESS"), log.indexOf("room word YOURIP"));
    lobby->resize(900, 650);
    for (int i = 0; i < 50; ++i) holder.DoEvents();
    Save(lobby->grab().toImage(), "lobby.png");
}

}  // namespace
