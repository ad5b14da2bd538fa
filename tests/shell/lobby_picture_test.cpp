// The lobby window after signing in to the servers program's room service
// (with its web pages) and the relay program, both processes stopped by their
// ids, with two more players in the room: the window shown with its status
// list, the room's pages and the player list (flags, shields, a selected
// yellow row, a Busy row, sorted by name). With FELTMARK_SHOTS set to a
// folder the lobby's picture is saved there (lobby.png), for a person to
// look at.
#include <QComboBox>
#include <functional>
#include <gtest/gtest.h>

#include "foundation/hive.h"
#include "online/lobby/lobby_grid_view.h"
#include "online/lobby/waiting.h"
#include "online/room/player_list.h"
#include "online/room/room_state.h"
#include "lobby_session.h"

namespace {

using LobbyPictureTest = LobbySessionTest;

TEST_F(LobbyPictureTest, TheSignedInLobby) {
    ASSERT_NO_FATAL_FAILURE(StartServers());
    Holder holder({}, ProgramDir());
    EnterRoom(holder);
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
    OthersComeIn();
    const auto wait = [&](const std::function<bool()>& done) { return Wait(holder, done); };
    // The room's words are read in the welcome question's mode.
    ASSERT_TRUE(wait([&] { return list.PlayerCount == 3; })) << list.PlayerCount << " mode " << holder.mode();
    EXPECT_EQ(Room().ConnectedToRoom, true);
    clara->Send(QStringLiteral("STATUS^Busy^1]"));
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
