// The lobby window after signing in to the servers program's room service
// (with its web pages) and the relay program, both processes stopped by their
// ids, with two more players in the room: the window shown with its status
// list, the room's pages and the player list (flags, shields, a selected
// yellow row, a Busy row, sorted by name). With FELTMARK_SHOTS set to a
// folder the lobby's picture is saved there (lobby.png), for a person to
// look at.
#include <QComboBox>
#include <QTimer>
#include <QCryptographicHash>
#include <QFile>
#include <functional>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "foundation/hive.h"
#include "online/link/result_socket.h"
#include "online/lobby/lobby_grid_view.h"
#include "online/lobby/waiting.h"
#include "online/room/player_list.h"
#include "online/room/room_login.h"
#include "online/room/room_state.h"
#include "support/room_peer.h"
#include "support/server_process.h"
#include "window_picture_fixture.h"

namespace {

using LobbyPictureTest = WindowPictureTest;

TEST_F(LobbyPictureTest, TheSignedInLobby) {
    QTemporaryDir data;
    // Three known players with their countries (the accounts keep digests).
    QFile accounts(data.path() + QStringLiteral("/accounts.txt"));
    ASSERT_TRUE(accounts.open(QIODevice::WriteOnly));
    const auto key = [](const char* guid) { return QCryptographicHash::hash(guid, QCryptographicHash::Sha256).toHex(); };
    accounts.write("1^" + key("5550123") + "^Ann^gb^en\n2^" + key("200") + "^Bruno^fr^fr\n3^" + key("300") +
                   "^Clara^de^de\n");
    accounts.close();
    ServerProcess servers, relay;
    ASSERT_TRUE(servers.Start(QStringLiteral(FELTMARK_SERVERS_PROGRAM),
                              {"--web", "--web-port", "0", "--room", "--room-port", "0", "--data", data.path()}))
        << servers.Output().toStdString();
    ASSERT_TRUE(relay.Start(QStringLiteral(FELTMARK_RELAY_PROGRAM), {"--port", "0"})) << relay.Output().toStdString();
    Holder holder({}, ProgramDir());
    Hive().SetValue(QStringLiteral("WebServer"), QStringLiteral("http://127.0.0.1:%1/").arg(servers.Port("web")));
    Hive().SetValue(QStringLiteral("RelayPort"), QString::number(relay.Port("relay")));
    Start(holder, 2);
    // After the load step, which reads the installation's own identity.
    holder.Game().link.ServerIP = QStringLiteral("127.0.0.1");
    holder.Game().link.myGUID = QStringLiteral("5550123");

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

    EXPECT_TRUE(LogText().contains("Connected to room on attempt 1"));
    LobbyState& list = *Room().lobby;
    const char* titles[] = {"", "", "Name", "Town", "Status", "Comments", ""};
    for (int c = 0; c < 7; ++c) list.grid.SetText(0, c, QString::fromLatin1(titles[c]));

    // Two more players come in; one is busy.
    RoomPeer bruno(servers.Port("room")), clara(servers.Port("room"));
    bruno.Introduce(QStringLiteral("200"), 1);
    clara.Introduce(QStringLiteral("300"), 1);
    const auto wait = [&](const std::function<bool()>& done) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10000 && !done()) {
            holder.DoEvents();
            clock.Advance(0.01);
        }
        return done();
    };
    // The room's words are read in the welcome question's mode.
    ASSERT_TRUE(wait([&] { return list.PlayerCount == 3; })) << list.PlayerCount << " mode " << holder.mode();
    EXPECT_EQ(Room().ConnectedToRoom, true);
    clara.Send(QStringLiteral("STATUS^Busy^1]"));
    ASSERT_TRUE(wait([&] { return list.grid.Text(FindGridRowById(list, 3), 4) == QLatin1String("Busy"); }));
    list.SelectedPlayerID = 2;
    HighlightSelectedPlayer(list);
    SortGridByColumn(list, 2);
    EXPECT_EQ(list.grid.Text(0, 2), QStringLiteral("> Name"));
    EXPECT_EQ(list.grid.At(FindGridRowById(list, 2), 0).backColour, kSelectedRowColour);
    EXPECT_EQ(list.grid.At(FindGridRowById(list, 3), 0).backColour, kBusyRowColour);
    EXPECT_EQ(list.grid.At(FindGridRowById(list, 1), 0).backColour, kOwnRowColour);
    EXPECT_EQ(list.grid.At(1, 2).picture, QStringLiteral("flags\\gb.gif"));
    EXPECT_EQ(lobby->grid->rowCount(), 3);
    lobby->resize(900, 650);
    for (int i = 0; i < 50; ++i) holder.DoEvents();
    Save(lobby->grab().toImage(), "lobby.png");
}

}  // namespace
