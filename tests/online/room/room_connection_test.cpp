// The main window's side of the room: the connected flag and its menus, the
// menu command, the socket's close and error, and the lobby's life: leaving,
// unloading, the status list and the two requests.
#include "foundation/hive.h"
#include "foundation/interaction_modes.h"
#include "foundation/translation.h"
#include "online/link/link_state.h"
#include "online/room/lobby_life.h"
#include "online/room/room_connection.h"
#include "online/room/room_presence.h"
#include "online/room/room_protocol.h"
#include "platform/system/clock.h"
#include "room_fixture.h"

namespace {

// Runs the room's main-window functions against a game context whose windows only record. Each
// test sets the context by hand, makes one call such as SetConnectedForGame, MnuWaitingRoom_Click
// or Leave, then checks the flags, the recorded window calls and the messages waiting in RoomQue.
// ConnectedLobby sets up a lobby without opening a socket, so tests about the connection itself
// call ConnectToScripted after it. Queued() reads RoomQue without emptying it, so a test with
// several steps clears the queue between them or expects the earlier lines too.
class RoomConnectionTest : public RoomFixture {
protected:
    // A loaded, connected lobby as Connect leaves it.
    void ConnectedLobby() {
        // Loading has to come first: Model() dereferences the loaded lobby's model.
        LoadLobbyWindow();
        Model().SetStatusList({"Free", "Busy", "Away", "Playing", "Watching"});
        Model().SetStatusIndex(0);
        // Set directly rather than through SetConnectedForGame, which would also switch the menus
        // and could queue a status line.
        ctx.room.ConnectedToRoom = true;
    }
};

TEST_F(RoomConnectionTest, TheMenusFollowTheGameAndTheFlag) {
    struct Row {
        const char* name;
        bool breakshot, gameover, computer;
        int16_t conceded;
        bool legs, room, concede;
    };
    // In each row legs and concede are opposites: conceding is offered just where the legs can't
    // be changed. The waiting room is shut only while two people play and the opponent is still
    // there.
    const Row rows[] = {
        {"at the break", true, false, false, 0, true, true, false},
        {"two people playing", false, false, false, 0, false, false, true},
        {"against the computer", false, false, true, 0, false, true, true},
        {"after the game", false, true, false, 0, true, true, false},
        {"opponent gone", false, false, false, 1, false, true, true},
    };
    for (const Row& r : rows) {
        // Each pass writes all four inputs, so no row inherits a value from the one before.
        ctx.referee.Breakshot = r.breakshot;
        ctx.referee.gameover = r.gameover;
        ctx.referee.Player(2).IsComputer = r.computer;
        ctx.referee.CurrentGame.OpponentConceded = r.conceded;
        SetConnectedForGame(true);
        EXPECT_TRUE(ctx.room.ConnectedToRoom);
        EXPECT_EQ(ui.menuEnabled.value("mnulegs"), r.legs) << r.name;
        EXPECT_EQ(ui.menuEnabled.value("MnuWaitingRoom"), r.room) << r.name;
        EXPECT_EQ(ui.menuEnabled.value("mnuConcede"), r.concede) << r.name;
    }
    // True leaves the game type alone; False outside an on-line game restores
    // the stored one, but not during one.
    Hive().SetValue(QStringLiteral("GameType"), QStringLiteral("4"));
    // Differs from the stored 4, so a restore would show.
    ctx.referee.CurrentGame.GameType = 1;
    SetConnectedForGame(true);
    EXPECT_EQ(ctx.referee.CurrentGame.GameType, 1);
    // A non-zero opponent index marks an on-line game: the False call then leaves type 1 alone.
    // Back at 0, the same call brings in the stored 4.
    ctx.referee.CurrentGame.OpponentIndex = 9;
    SetConnectedForGame(false);
    EXPECT_EQ(ctx.referee.CurrentGame.GameType, 1);
    ctx.referee.CurrentGame.OpponentIndex = 0;
    SetConnectedForGame(false);
    EXPECT_FALSE(ctx.room.ConnectedToRoom);
    EXPECT_EQ(ctx.referee.CurrentGame.GameType, 4);
    // The link answers from here.
    GameLink().SetConnectedForGame(true);
    EXPECT_TRUE(GameLink().ConnectedToRoom());
}

TEST_F(RoomConnectionTest, TheMenuCommandClosesTheWelcomeBoxAndShowsALoadedConnectedLobbyAgain) {
    ConnectedLobby();
    // With two boxes, closing one (1 left) can be told from closing them all (0 left).
    roomWindow.welcomeBoxes = 2;
    // Both are switched off beforehand, so finding them on afterwards proves that the command did
    // it.
    ctx.room.lobby->CanChallenge = false;
    Model().SetStatusEnabled(false);
    MnuWaitingRoom_Click();
    EXPECT_EQ(ctx.modes.mode, kBallInHand);
    EXPECT_EQ(roomWindow.welcomeBoxes, 1);  // the last one found is closed
    EXPECT_TRUE(roomWindow.visible);
    EXPECT_TRUE(ctx.room.lobby->CanChallenge);
    EXPECT_TRUE(Model().StatusEnabled());
    // The status goes out before the request for players; index 0 of the list is "Free", hence
    // ^Free^0.
    EXPECT_EQ(Lines(Queued()), Lines({"STATUS^Free^0]", "GETCURRENTPLAYERS]"}));
    EXPECT_TRUE(roomWindow.calls.endsWith(QStringLiteral("PaintLobby")));
    EXPECT_FALSE(roomWindow.calls.contains(QStringLiteral("ShowRooms")));
}

TEST_F(RoomConnectionTest, TheMenuCommandAsksForANameOrOpensTheRoomChooser) {
    // A name of blanks only counts as no name.
    ui.iam = QStringLiteral("  ");
    MnuWaitingRoom_Click();
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(window.boxes[0].title, QStringLiteral("No Name set"));
    EXPECT_EQ(window.boxes[0].prompt,
              QStringLiteral("Please set a 'nickname' on the 'Internet Play','My Account' screen, and try again."));
    EXPECT_FALSE(roomWindow.calls.contains(QStringLiteral("ShowRooms")));
    ui.iam = QStringLiteral("Ann");
    MnuWaitingRoom_Click();
    // The boxes were not cleared, so a count still at 1 means the second click raised no message.
    EXPECT_EQ(window.boxes.size(), 1u);
    EXPECT_TRUE(roomWindow.calls.contains(QStringLiteral("ShowRooms")));
    EXPECT_FALSE(ctx.room.ConnectedToRoom);
}

TEST_F(RoomConnectionTest, TheMenuCommandEndsAnOnLineGameWithDisconFirstAndWaitsAtMostTwoSeconds) {
    // Test time moves only when the code under test advances this clock, so the two-second wait
    // can be measured exactly and costs no real time.
    platform::FixedClock clock;
    platform::SetClock(&clock);
    ctx.referee.CurrentGame.OpponentIndex = 7;
    ctx.referee.StartingPlayer = 2;
    // A link that sends nothing: the wait ends by itself.
    const double start = clock.MonotonicSeconds();
    MnuWaitingRoom_Click();
    EXPECT_EQ(ctx.link.GameDataBuffer, QStringLiteral("DISCON]"));
    // The tolerance covers a step or two of the 10 ms by which the room advances the clock.
    EXPECT_NEAR(clock.MonotonicSeconds() - start, 2.0, 0.02);
    EXPECT_EQ(ctx.referee.CurrentGame.OpponentIndex, 0);
    EXPECT_EQ(ctx.referee.StartingPlayer, 0);
    // A link that sends at once: no wait.
    ctx.link.GameDataBuffer.clear();
    ctx.referee.CurrentGame.OpponentIndex = 7;
    // Runs within each DoEvents and empties the buffer as a sending link would, so the wait ends
    // on its first look.
    window.script = [&] { ctx.link.GameDataBuffer.clear(); };
    const double again = clock.MonotonicSeconds();
    MnuWaitingRoom_Click();
    EXPECT_LT(clock.MonotonicSeconds() - again, 0.05);
    // The clock is local to this test and has to be taken out before it is destroyed.
    platform::SetClock(nullptr);
}

TEST_F(RoomConnectionTest, PlayingChosenByHandBecomesAwayAndIsSentOnce) {
    ConnectedLobby();
    // Index 3 is "Playing", which a player can't choose by hand; the click moves it to 2, "Away",
    // and sends that.
    Model().SetStatusIndex(3);
    StatusCombo_Click();
    EXPECT_EQ(Model().StatusIndex(), 2);
    EXPECT_EQ(Lines(Queued()), "STATUS^Away^2]");
    ctx.room.RoomQue.clear();
    ctx.room.ConnectedToRoom = false;  // not connected: nothing
    StatusCombo_Click();
    EXPECT_TRUE(ctx.room.RoomQue.isEmpty());
}

TEST_F(RoomConnectionTest, LeavingToPlayKeepsTheRoomLeavingForGoodLeavesAFreshHiddenLobby) {
    ConnectedLobby();
    ConnectToScripted();
    // Kept only to compare addresses while the lobby should be the same one; it must not be used
    // after Leave(false), which replaces the lobby.
    LobbyState* first = ctx.room.lobby.get();
    Leave(true);
    EXPECT_EQ(Lines(Queued()), "STATUS^Playing^3]");
    EXPECT_FALSE(Model().StatusEnabled());
    EXPECT_TRUE(roomWindow.minimised);
    EXPECT_EQ(ctx.room.lobby.get(), first);
    EXPECT_EQ(ctx.room.RoomSocket.State(), platform::sckConnected);

    // Marks the old lobby: a count of 0 afterwards shows a new one, which an address could not
    // prove, since memory may be reused.
    ctx.room.lobby->PlayerCount = 3;
    roomWindow.calls.clear();
    Leave(false);
    EXPECT_EQ(ctx.room.RoomSocket.State(), platform::sckStreamClosed);
    // The old lobby is unloaded before the new one is loaded, and the new one ends hidden.
    EXPECT_EQ(Lines(roomWindow.calls), Lines({"MinimiseLobby", "UnloadLobby", "LoadLobby", "HideLobby"}));
    ASSERT_TRUE(ctx.room.lobby);
    EXPECT_EQ(ctx.room.lobby->PlayerCount, 0);
    EXPECT_FALSE(ctx.room.ConnectedToRoom);
    // The status line stays queued for a connection that is gone.
    EXPECT_EQ(Lines(Queued()), Lines({"STATUS^Playing^3]", "STATUS^Playing^3]"}));
}

// The end of a room game gives the player back the status chosen before it,
// in every lobby and in the status list, once.
TEST_F(RoomConnectionTest, TheEndOfARoomGameSendsTheChosenStatusAgain) {
    ConnectedLobby();
    Model().SetStatusIndex(1);  // Busy
    Leave(true);
    // Drops the "Playing" line that Leave(true) queued, so what follows shows only what
    // SetConnectedForGame sends.
    ctx.room.RoomQue.clear();
    RefereeState& ref = ctx.referee;
    ref.Breakshot = false;
    ref.gameover = false;
    SetConnectedForGame(true);  // the game starts
    EXPECT_FALSE(Model().StatusEnabled());
    EXPECT_TRUE(Queued().isEmpty());

    ref.gameover = true;
    SetConnectedForGame(true);  // the game is over
    EXPECT_TRUE(Model().StatusEnabled());
    EXPECT_EQ(Lines(Queued()), "STATUS^Busy^1]");
    ctx.room.RoomQue.clear();
    // The status list is already enabled again, so a repeated call has nothing to give back.
    SetConnectedForGame(true);
    EXPECT_TRUE(Queued().isEmpty());

    // Without the room nothing is sent.
    Model().SetStatusEnabled(false);
    SetConnectedForGame(false);
    EXPECT_FALSE(Model().StatusEnabled());
    EXPECT_TRUE(Queued().isEmpty());
}

TEST_F(RoomConnectionTest, LeavingForGoodDuringAGameInPlayIsRefusedAndTheLobbyOnlyHides) {
    ConnectedLobby();
    ctx.referee.CurrentGame.OpponentIndex = 4;
    LobbyState* first = ctx.room.lobby.get();
    Leave(false);
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(window.boxes[0].title, QStringLiteral("Leaving ?"));
    EXPECT_EQ(ctx.room.lobby.get(), first);
    EXPECT_FALSE(roomWindow.calls.contains(QStringLiteral("UnloadLobby")));
    EXPECT_FALSE(roomWindow.visible);
    // At the break, after the game or while the program ends it closes.
    for (int i = 0; i < 3; ++i) {
        // Each pass makes exactly one of the three conditions true: the break for 0, the finished
        // game for 1, the program's end for 2.
        ctx.referee.Breakshot = i == 0;
        ctx.referee.gameover = i == 1;
        roomWindow.programEnding = i == 2;
        EXPECT_TRUE(UnloadLobbyWindow()) << i;
        // The next pass needs a lobby to unload.
        LoadLobbyWindow();
    }
}

TEST_F(RoomConnectionTest, UnloadingWhileTheProgramEndsTouchesNeitherSocketNorMenus) {
    ConnectedLobby();
    ConnectToScripted();
    roomWindow.programEnding = true;
    EXPECT_TRUE(UnloadLobbyWindow());
    EXPECT_FALSE(ctx.room.lobby);
    EXPECT_EQ(ctx.room.RoomSocket.State(), platform::sckConnected);
    EXPECT_TRUE(ctx.room.ConnectedToRoom);
    // Empty means no menu was set at all, neither on nor off.
    EXPECT_TRUE(ui.menuEnabled.isEmpty());
}

TEST_F(RoomConnectionTest, RefreshingEmptiesTheListAndAsksAgain) {
    ConnectedLobby();
    ctx.room.lobby->PlayerCount = 2;
    // 130 entries shrink to the 101 of an emptied list, so the size is reset as well as the count.
    ctx.room.lobby->RoomPlayers.resize(130);
    ctx.room.lobby->grid.SetRows(3);
    RefreshPlayers();
    EXPECT_EQ(ctx.room.lobby->PlayerCount, 0);
    EXPECT_EQ(ctx.room.lobby->RoomPlayers.size(), 101u);
    EXPECT_EQ(ctx.room.lobby->grid.Rows(), 1);
    EXPECT_EQ(Lines(Queued()), "GETCURRENTPLAYERS]");
}

TEST_F(RoomConnectionTest, TheServersCloseLeavesTheRoomAndAnErrorStopsTheSender) {
    ConnectedLobby();
    ConnectToScripted();
    // Something must be waiting for the emptying of RoomQue to show: REFRESH is missing from the
    // queue checked below.
    QRoomData(QStringLiteral("REFRESH]"));
    server.Last()->disconnectFromHost();
    ASSERT_TRUE(Until([&] { return !window.boxes.empty(); }));
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(window.boxes[0].title, QStringLiteral("Connection was closed"));
    EXPECT_EQ(window.boxes[0].prompt,
              QStringLiteral("The server closed the room connection - you are still connected to your opponent"));
    EXPECT_TRUE(window.boxes[0].options.Critical);
    EXPECT_EQ(window.boxes[0].options.yesop, 3);
    EXPECT_FALSE(ctx.room.ConnectedToRoom);
    EXPECT_EQ(Lines(Queued()), "STATUS^Playing^3]");  // RoomQue emptied, then Leave queued
    EXPECT_TRUE(roomWindow.calls.endsWith(QStringLiteral("HideLobby")));

    // A refused connection: the sender stops; the flag stays.
    window.boxes.clear();
    ctx.room.ConnectedToRoom = true;
    // Listening on port 0 yields a free port; once the listener is closed nobody answers there, so
    // the connection is refused.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const int port = closed.serverPort();
    closed.close();
    ctx.room.RoomSocket.SetRemotePort(port);
    ctx.room.RoomSocket.Connect();
    ASSERT_TRUE(Until([&] { return !window.boxes.empty(); }));
    EXPECT_EQ(window.boxes[0].title, QStringLiteral("Network Error"));
    // Only the first sentence passes through xlate; the second is expected word for word.
    EXPECT_EQ(window.boxes[0].prompt.toStdString(),
              xlate(QStringLiteral("You have lost your connection to the room - and will not see new messages until "
                                   "you reconnect]]")).toStdString() +
                  "Any game in progress may well survive - please be patient, you will be reconnected if possible");
    EXPECT_EQ(window.boxes[0].options.yesop, 21);
    EXPECT_TRUE(window.boxes[0].options.Critical);
    EXPECT_FALSE(roomWindow.sendDataOn);
    EXPECT_TRUE(ctx.room.ConnectedToRoom);
    // Our own close is told to nobody.
    window.boxes.clear();
    // Also sets the socket's port back from the refused one to the scripted server's.
    ConnectToScripted();
    ctx.room.RoomSocket.Close();
    // Gives a late close or error event the chance to arrive before the check that no box
    // appeared.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.boxes.empty());
    EXPECT_TRUE(LogLines().contains(QStringLiteral("roomsocket_connect")));
}

}  // namespace
