// Watching a game: the watch request, the watcher's datagrams kept apart by
// player (repeated, reordered and interleaved as the relay may pass them),
// the fetch of each new state and the players' upload on request. The relay
// and the game server are bare sockets of the test.
#include <QFile>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <gtest/gtest.h>
#include <string>

#include "foundation/log.h"
#include "foundation/support_address.h"
#include "online/link/datagram_receiving.h"
#include "online/link/datagram_sending.h"
#include "online/link/game_commands.h"
#include "online/link/game_server_client.h"
#include "protocol/game_state_datagram.h"
#include "online/link/link_dispatch.h"
#include "online/link/link_window.h"
#include "online/link/scripted_relay.h"
#include "online/link/spectating.h"
#include "online/room/room_state.h"
#include "online/room/room_window.h"
#include "platform/system/ansi.h"
#include "rules/rules_recorders.h"
#include "context/game_context.h"
#include "support/event_waits.h"
#include "support/test_folders.h"
#include "support/recording_window.h"
#include "support/recording_room_window.h"
#include "support/recording_game_commands.h"
#include "support/recording_link_window.h"

namespace {

class SpectatingTest : public ::testing::Test {
protected:
    SpectatingTest() {
        SetWindowServices(&window);
        InstallLinkWindow(&linkWindow);
        InstallRulesWindow(&ui);
        InstallRoomWindow(&roomWindow);
        InstallGameCommands(&commands);
        ResetLogForTests();
        WriteLog(QStringLiteral("test"), true);
        ctx.link.ServerIP = QStringLiteral("127.0.0.1");
        ctx.link.MyIndex = 9;
        ctx.link.UDPsocket = std::make_unique<platform::DatagramSocket>();
        ctx.link.UDPsocket->SetRemoteHost(QStringLiteral("127.0.0.1"));
        ctx.link.UDPsocket->SetRemotePort(relay.socket.localPort());
        ctx.link.UDPsocket->Bind(0);
        gameServer.bind(QHostAddress::LocalHost, 0);
        ctx.link.ArSocket.SetRemoteHost(QStringLiteral("127.0.0.1"));
        ctx.link.ArSocket.SetRemotePort(gameServer.localPort());
        ctx.link.ArSocket.Bind(0);
        ctx.referee.Players.assign(3, PlayerRecord{});
        ctx.referee.NumPlayers = 2;
        ctx.referee.Player(2).IsComputer = true;
        ui.currentMode = 110;
    }
    ~SpectatingTest() override {
        SetWindowServices(nullptr);
        InstallLinkWindow(nullptr);
        InstallRulesWindow(nullptr);
        InstallRoomWindow(nullptr);
        InstallGameCommands(nullptr);
        ResetLogForTests();
    }
    QStringList RelayGot(int count = 0) {
        Until([&] { return relay.Read() && relay.lines.size() - seen_ >= count; }, count == 0 ? 50 : kMustComeMs);
        relay.Read();
        const QStringList out = relay.lines.mid(seen_);
        seen_ = relay.lines.size();
        return out;
    }
    QList<QByteArray> GameServerGot(int count) {
        QList<QByteArray> out;
        Until([&] {
            while (gameServer.hasPendingDatagrams()) out << gameServer.receiveDatagram().data();
            return out.size() >= count;
        }, count == 0 ? 0 : kMustComeMs);
        return out;
    }
    static QString ReadLog() { return RunLogLines().join(QLatin1Char('\n')); }

    GameContext ctx;
    TestFolders folders;
    RecordingWindow window;
    RecordingLinkWindow linkWindow;
    RecordingRulesWindow ui;
    RecordingRoomWindow roomWindow;
    RecordingGameCommands commands;
    ScriptedRelay relay;
    QUdpSocket gameServer;

private:
    qsizetype seen_ = 0;
};

// Nothing is fetched yet: the game server's state may lack a shot struck
// before the relay passed anything on. The players tell of the state they
// serve on the relay's request, and that is fetched.
TEST_F(SpectatingTest, WatchingAsksTheRelayAndFetchesTheStateThePlayersTellOf) {
    ui.minimised = true;
    ctx.room.lobby = std::make_unique<LobbyState>();
    LobbyModel& lobby = ctx.room.lobby->model;
    lobby.SetStatusList({"Free", "Busy", "Away", "Playing", "Watching"});
    spectate(700, 1400, 55);
    EXPECT_EQ(RelayGot(1), QStringList{"WATCH^100^200^9^55"});
    EXPECT_TRUE(ctx.link.Spectating);
    EXPECT_EQ(ctx.referee.GameID, 55);
    EXPECT_EQ(ctx.referee.SpectateGameID, 55);
    EXPECT_EQ(ctx.link.IDGQue.ReadPointer, -1);
    EXPECT_FALSE(ctx.referee.Player(2).IsComputer);
    EXPECT_FALSE(linkWindow.TimerOn(GameServerTimer::getgametimer));
    EXPECT_TRUE(GameServerGot(0).isEmpty());
    EXPECT_EQ(lobby.StatusText(), QStringLiteral("Watching"));
    EXPECT_TRUE(linkWindow.calls.contains(QStringLiteral("RestoreMainWindow")));
    TakeRelayDatagram(QStringLiteral("FETCH^55^5"));
    EXPECT_TRUE(linkWindow.TimerOn(GameServerTimer::getgametimer));
    EXPECT_EQ(GameServerGot(1), QList<QByteArray>{"GETGAME^55"});
    // Player numbers that are no multiple of 7 are written as decimals.
    ctx.link.Spectating = false;
    spectate(701, 14, 56);
    EXPECT_EQ(RelayGot(1), QStringList{"WATCH^100.142857142857^2^9^56"});
}

TEST_F(SpectatingTest, WatchingIsRefusedDuringAGameAndForIdZero) {
    ctx.referee.CurrentGame.OpponentIndex = 3;
    spectate(700, 1400, 55);
    ctx.referee.CurrentGame.OpponentIndex = 0;
    spectate(700, 1400, 0);
    EXPECT_TRUE(RelayGot().isEmpty());
    EXPECT_FALSE(ctx.link.Spectating);
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(window.boxes[0].prompt, QStringLiteral("You can't spectate on one game whilst playing another"));
    EXPECT_EQ(window.plainMessages, QStringList{"Feltmark: game id was 0"});
}

TEST_F(SpectatingTest, EachPlayersDatagramsArePutBackInTheirOwnOrderOnceAndNeverAcknowledged) {
    spectate(700, 1400, 55);
    RelayGot(1);
    // The game's first state has come.
    ctx.link.GotSpectateGame = true;
    ctx.link.FetchingGame = false;
    // Player 4 from its number 57 on, player 5 from 12 on (its 14 before
    // its 13); a command of
    // player 4 spans two datagrams with player 5's in between; repeats and
    // a late one (behind what was delivered) are dropped.
    const QStringList arrivals = {
        QStringLiteral("5:12^NOMINATE^3]SAY^hi^Bob^0^0]#4.0042"),
        QStringLiteral("4:57^PP^1|2|3]SHO#5.0042"),
        QStringLiteral("5:14^IHITOFF]#4.0042"),
        QStringLiteral("5:13^PLAYNEXT]#4.0042"),
        QStringLiteral("4:58^OT^1^2]#5.0042"),
        QStringLiteral("4:57^PP^1|2|3]SHO#5.0042"),
        QStringLiteral("5:12^NOMINATE^3]SAY^hi^Bob^0^0]#4.0042"),
        QStringLiteral("4:60^SPIN^0|0]#5.0042"),
        QStringLiteral("4:59^CUEBALL^1]#5.0042"),
    };
    for (const QString& d : arrivals) TakeRelayDatagram(d);
    EXPECT_EQ(ctx.link.SpectatorSqn, arrivals.size());
    EXPECT_EQ(ui.menuEnabled.value(QStringLiteral("MnuWaitingRoom")), true);
    CQTimer_Timer();
    CQTimer_Timer();
    TakeRelayDatagram(QStringLiteral("4:56^LATE]#5.0042"));
    CQTimer_Timer();
    CQTimer_Timer();
    EXPECT_EQ(commands.run, (QStringList{"SAY^hi^Bob^0^0", "PP^1|2|3", "SHOOT^1^2", "CUEBALL^1", "SPIN^0|0", "NOMINATE^3",
                                         "PLAYNEXT", "IHITOFF"}));
    EXPECT_TRUE(RelayGot().isEmpty());
    EXPECT_TRUE(ReadLog().contains(QStringLiteral("Watched datagram 4:56 repeated or late (dropped)")));
}

TEST_F(SpectatingTest, AFetchNoticeFetchesTheWatchedIdAtOnceAndLogsAMismatch) {
    spectate(700, 1400, 55);
    RelayGot(1);
    ctx.link.GotGame = true;
    ctx.link.ggtry = 3;
    ctx.referee.GameID = 0;
    TakeRelayDatagram(QStringLiteral("FETCH^56^4"));
    EXPECT_EQ(ctx.referee.GameID, 55);
    EXPECT_FALSE(ctx.link.GotGame);
    EXPECT_EQ(ctx.link.ggtry, 1);
    EXPECT_TRUE(linkWindow.TimerOn(GameServerTimer::getgametimer));
    const QList<QByteArray> got = GameServerGot(1);
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0], QByteArray("GETGAME^55"));
    EXPECT_TRUE(ReadLog().contains(QStringLiteral("Spectate game ID's didn't match, please report to ") + SupportAddress()));
    TakeRelayDatagram(QStringLiteral("FETCH^55^4"));
    EXPECT_EQ(ReadLog().count(QStringLiteral("didn't match")), 1);
}

// A state is loaded where it belongs among the commands: after the strike
// of its announcer has been played to its end, before anything later runs.
TEST_F(SpectatingTest, AnAnnouncedStateIsFetchedWhenItsShotHasEndedAndTheNextCommandsWaitForIt) {
    const auto state = [] { return *MakeGameStateDatagram(55, QByteArray(700, 's')); };
    const auto ticks = [](int n) {
        for (int i = 0; i < n; ++i) CQTimer_Timer();
    };
    spectate(700, 1400, 55);
    RelayGot(1);
    const auto loads = [&] { return linkWindow.calls.filter(QStringLiteral("LoadState")).size(); };
    // Before the first state the watcher's table is not the game's: what
    // comes is dropped, and the first state player 5 serves and tells of is
    // taken while no strike has come.
    TakeRelayDatagram(QStringLiteral("4:7^PP^1|2|3]#5.0042"));
    ticks(2);
    EXPECT_TRUE(commands.run.isEmpty());
    TakeRelayDatagram(QStringLiteral("FETCH^55^5"));
    EXPECT_EQ(GameServerGot(1), QList<QByteArray>{"GETGAME^55"});
    TakeGameServerReply(state());
    EXPECT_EQ(loads(), 1);
    EXPECT_TRUE(ctx.link.GotSpectateGame);
    EXPECT_EQ(ctx.referee.IAmPlayer, 0);
    EXPECT_FALSE(ctx.link.FetchingGame);

    // Player 4 strikes; player 5's next commands come while the shot runs,
    // then player 4's announcement: fetched once the shot has ended, and
    // nothing runs until the state has come.
    TakeRelayDatagram(QStringLiteral("4:8^SHOOT^2]#5.0042"));
    ticks(2);
    EXPECT_EQ(commands.run, QStringList{"SHOOT^2"});
    ui.currentMode = 22;
    TakeRelayDatagram(QStringLiteral("5:3^PP^4|5|6]SHOOT^3]#4.0042"));
    TakeRelayDatagram(QStringLiteral("FETCH^55^4"));
    ticks(1);
    EXPECT_TRUE(GameServerGot(0).isEmpty());
    ui.currentMode = 110;
    ticks(2);
    EXPECT_EQ(GameServerGot(1), QList<QByteArray>{"GETGAME^55"});
    EXPECT_EQ(commands.run, QStringList{"SHOOT^2"});
    // Player 5's strike has come before the state: the server's newest may
    // be shot 3's, so the state is passed by and shot 3 is played.
    TakeGameServerReply(state());
    EXPECT_EQ(loads(), 1);
    EXPECT_EQ(ctx.link.Watched.StatesPassed(), 1);
    EXPECT_FALSE(ctx.link.FetchingGame);
    ticks(1);
    EXPECT_EQ(commands.run, (QStringList{"SHOOT^2", "PP^4|5|6", "SHOOT^3"}));

    // Announced by player 5, whose strike waits behind player 4's: fetched
    // after both have run.
    TakeRelayDatagram(QStringLiteral("4:9^SHOOT^4]#5.0042"));
    TakeRelayDatagram(QStringLiteral("5:4^SHOOT^5]#4.0042"));
    TakeRelayDatagram(QStringLiteral("FETCH^55^5"));
    EXPECT_TRUE(GameServerGot(0).isEmpty());
    ticks(1);
    EXPECT_EQ(commands.run.mid(3), (QStringList{"SHOOT^4", "SHOOT^5"}));
    EXPECT_EQ(GameServerGot(1), QList<QByteArray>{"GETGAME^55"});
    // Nothing later has come: this state is loaded where it belongs.
    TakeGameServerReply(state());
    EXPECT_EQ(loads(), 2);
    EXPECT_EQ(ctx.link.Watched.StatesPassed(), 1);
    // The next announced state never comes.
    TakeRelayDatagram(QStringLiteral("FETCH^55^5"));
    ticks(1);
    EXPECT_EQ(GameServerGot(1), QList<QByteArray>{"GETGAME^55"});
    // A state that never comes holds the commands only for the fetch's tries.
    TakeRelayDatagram(QStringLiteral("4:10^NOMINATE^3]#5.0042"));
    ticks(2);
    EXPECT_EQ(commands.run.size(), 5);
    for (int tick = 0; tick < 3; ++tick) GetGameTimer_Timer();
    EXPECT_FALSE(ctx.link.FetchingGame);
    ticks(1);
    EXPECT_EQ(commands.run.last(), QStringLiteral("NOMINATE^3"));
    // Player 5's announcement comes after player 4's next strike has run:
    // the table is newer than that state, which is not fetched.
    GameServerGot(0);
    TakeRelayDatagram(QStringLiteral("4:11^SHOOT^6]#5.0042"));
    ticks(2);
    EXPECT_EQ(commands.run.last(), QStringLiteral("SHOOT^6"));
    TakeRelayDatagram(QStringLiteral("FETCH^55^5"));
    ticks(1);
    EXPECT_TRUE(GameServerGot(0).isEmpty());
    EXPECT_EQ(ctx.link.Watched.FetchesPassed(), 1);
    EXPECT_TRUE(ReadLog().contains(QStringLiteral("Game state announced by 5 is older than the table")));
}

// A player that has sent nothing since watching began struck its last shot
// before it: the other player's strikes received came after that shot ended
// on the other's machine, which may run ahead. The state it announces at
// the shot's end is older than each of them, never loaded after one.
TEST_F(SpectatingTest, AStateToldOfByAPlayerNotYetHeardFromBelongsBeforeEveryStrikeReceived) {
    const auto ticks = [](int n) {
        for (int i = 0; i < n; ++i) CQTimer_Timer();
    };
    spectate(700, 1400, 55);
    RelayGot(1);
    // Player 4's strike has come but not run: the state is asked for at
    // once, and the strike having come, it is passed by.
    TakeRelayDatagram(QStringLiteral("4:7^PB^1^1|2|3^1^0]SHOOT^1]#5.0042"));
    TakeRelayDatagram(QStringLiteral("FETCH^55^5"));
    EXPECT_EQ(ctx.link.Watched.DueAfter(), -1);
    EXPECT_EQ(GameServerGot(1), QList<QByteArray>{"GETGAME^55"});
    TakeGameServerReply(*MakeGameStateDatagram(55, QByteArray(700, 's')));
    EXPECT_EQ(ctx.link.Watched.StatesPassed(), 1);
    EXPECT_FALSE(ctx.link.GotSpectateGame);
    ticks(2);
    EXPECT_TRUE(commands.run.isEmpty());
    // Player 4's next strike has run (dropped) before player 5 announces
    // again: that state is not even fetched.
    TakeRelayDatagram(QStringLiteral("4:8^SHOOT^1]#5.0042"));
    ticks(2);
    TakeRelayDatagram(QStringLiteral("FETCH^55^5"));
    ticks(1);
    EXPECT_TRUE(GameServerGot(0).isEmpty());
    EXPECT_EQ(ctx.link.Watched.FetchesPassed(), 1);
    EXPECT_TRUE(linkWindow.calls.filter(QStringLiteral("LoadState")).isEmpty());
}

// The game server answers each request with the state it holds when the
// request reaches it, in the order asked. A try of the last fetch still on
// its way when the next state is announced is answered with the state before
// it: that answer is not loaded as the announced one (the table would go a
// shot back while the next strike's positions hide it), the next answer is.
// The game server answers each request with the state it holds when the
// request reaches it, to the port the request came from. An answer to a try
// made before the next state was announced holds the state a shot older;
// still waiting to be read, or on its way, when the announced fetch starts,
// it is lost, and the answer to the new request is the one loaded.
TEST_F(SpectatingTest, AnAnswerToARequestMadeBeforeTheAnnouncementIsNotTakenForTheAnnouncedState) {
    ctx.link.ArSocket.DataArrival = [](int bytes) { ArSocket_DataArrival(bytes); };
    QList<QNetworkDatagram> asked;
    const auto ask = [&](int count) {
        Until([&] {
            while (gameServer.hasPendingDatagrams()) asked << gameServer.receiveDatagram();
            return asked.size() >= count;
        }, kMustComeMs);
        return asked.size();
    };
    const auto answer = [&](int request, char c) {
        const QNetworkDatagram& r = asked[request];
        gameServer.writeDatagram(*MakeGameStateDatagram(55, QByteArray(700, c)), r.senderAddress(), r.senderPort());
    };
    const auto loads = [&] { return linkWindow.calls.filter(QStringLiteral("LoadState")).size(); };
    const auto loadedAfter = [&](qsizetype before) {
        Until([&] { return loads() > before; }, kMustComeMs);
        const QStringList all = linkWindow.calls.filter(QStringLiteral("LoadState"));
        QFile f(all.isEmpty() ? QString() : all.last().section(QLatin1Char(' '), 1, 1));
        return std::to_string(all.size()) + ' ' + (f.open(QIODevice::ReadOnly) ? f.read(1).toStdString() : std::string());
    };
    const auto ticks = [](int n) {
        for (int i = 0; i < n; ++i) CQTimer_Timer();
    };

    // The first try goes out when player 5 tells of the state it serves;
    // player 4 strikes (the watcher has no state yet) and announces the
    // shot's state before the try's answer, the table before that strike, is
    // read.
    spectate(700, 1400, 55);
    RelayGot(1);
    TakeRelayDatagram(QStringLiteral("FETCH^55^5"));
    ASSERT_EQ(ask(1), 1);
    TakeRelayDatagram(QStringLiteral("4:7^SHOOT^2]#5.0042"));
    ticks(2);
    answer(0, 'a');
    TakeRelayDatagram(QStringLiteral("FETCH^55^4"));
    GetGameTimer_Timer();
    ASSERT_EQ(ask(3), 3);
    EXPECT_NE(asked[1].senderPort(), asked[0].senderPort());
    EXPECT_EQ(asked[2].senderPort(), asked[1].senderPort());
    answer(1, 'b');
    EXPECT_EQ(loadedAfter(0), "1 b");

    // Player 5 strikes and announces shot 3's state while the second try's
    // answer (shot 2's table) waits unread; another comes after the
    // announcement. The new request's answer is shot 3's.
    TakeRelayDatagram(QStringLiteral("5:3^SHOOT^3]#4.0042"));
    ticks(2);
    EXPECT_EQ(commands.run, QStringList{"SHOOT^3"});
    answer(2, 'b');
    TakeRelayDatagram(QStringLiteral("FETCH^55^5"));
    ASSERT_EQ(ask(4), 4);
    EXPECT_NE(asked[3].senderPort(), asked[2].senderPort());
    answer(2, 'b');
    answer(3, 'c');
    EXPECT_EQ(loadedAfter(1), "2 c");
    EXPECT_FALSE(ctx.link.FetchingGame);
    EXPECT_EQ(ctx.link.Watched.StatesPassed(), 0);
}

// The striker tells every ball's position just before its strike; a state
// loaded between the two (the first one here, before which commands are
// dropped) is told them again, and a strike makes them old.
TEST_F(SpectatingTest, PositionsToldBeforeTheNextStrikeAreToldAgainAfterAState) {
    const auto state = [] { return *MakeGameStateDatagram(55, QByteArray(700, 's')); };
    spectate(700, 1400, 55);
    RelayGot(1);
    TakeRelayDatagram(QStringLiteral("FETCH^55^5"));
    TakeRelayDatagram(QStringLiteral("4:7^PB^2^1|2|3^1^0]SHOOT^1]PB^2^4|5|6^1^0]POSITIONBALL^3^7|8|9^0^1]#5.0042"));
    CQTimer_Timer();
    EXPECT_TRUE(commands.run.isEmpty());
    TakeGameServerReply(state());
    // A strike came before the state, which is passed by: nothing is told.
    EXPECT_TRUE(commands.run.isEmpty());
    TakeRelayDatagram(QStringLiteral("FETCH^55^4"));
    CQTimer_Timer();
    TakeGameServerReply(state());
    EXPECT_EQ(commands.run, (QStringList{"PB^2^4|5|6^1^0", "POSITIONBALL^3^7|8|9^0^1"}));
}

// A player's first datagrams after the watcher has its state are the ball
// positions it tells before its strike, cut over several datagrams; the
// relay may pass the first of them behind the next. None may be lost, or the
// strike starts from the state's positions instead of those its striker sent.
// An old datagram sent again from further back starts nothing.
TEST_F(SpectatingTest, APlayersFirstDatagramsReachTheWatcherWholeInWhateverOrderTheRelayPassesThem) {
    const QStringList datagrams = {
        QStringLiteral("5:12^PB^1^1|2|3^1^0]PB^2^4|5#4.0042"),
        QStringLiteral("5:13^|6^1^0]PB^3^7|8|9^1^0]PB^4^1#4.0042"),
        QStringLiteral("5:14^0|11|12^0^1]SHOOT^1]#4.0042"),
        // Sent again from long before the watcher came.
        QStringLiteral("5:2^PB^1^0|0|0^1^0]#4.0042"),
    };
    const std::string told = "PB^1^1|2|3^1^0]PB^2^4|5|6^1^0]PB^3^7|8|9^1^0]PB^4^10|11|12^0^1]SHOOT^1";
    const auto run = [&] { return commands.run.join(QLatin1Char(']')).toStdString(); };
    const struct {
        const char* order;
        QList<int> arrivals;
    } cases[] = {
        {"in order", {0, 1, 2}},
        {"the first behind the second", {1, 0, 2}},
        {"the first two behind the third", {2, 0, 1}},
        {"the first behind the next two", {1, 2, 0}},
        {"twice, behind the second", {1, 0, 0, 2, 1}},
        {"an old one between", {1, 3, 0, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        spectate(700, 1400, 55);
        RelayGot(1);
        // Player 4's datagrams have come; the state has been loaded.
        TakeRelayDatagram(QStringLiteral("4:30^NOMINATE^3]#5.0042"));
        ctx.link.GotSpectateGame = true;
        ctx.link.FetchingGame = false;
        commands.run.clear();
        for (int k : c.arrivals) TakeRelayDatagram(datagrams[k]);
        CQTimer_Timer();
        CQTimer_Timer();
        EXPECT_EQ(run(), "NOMINATE^3]" + told);
    }
    // Once something of a player has been delivered, what comes from before
    // it is late and dropped.
    TakeRelayDatagram(datagrams[3]);
    TakeRelayDatagram(QStringLiteral("5:15^CUEBALL^1]#4.0042"));
    CQTimer_Timer();
    CQTimer_Timer();
    EXPECT_EQ(run(), "NOMINATE^3]" + told + "]CUEBALL^1");
}

TEST_F(SpectatingTest, APlayerAskedForTheGameDuringAShotServesItAtTheShotsEnd) {
    ui.currentMode = 22;
    TakeRelayDatagram(QStringLiteral("GAMEPLEASE^77"));
    EXPECT_EQ(ctx.referee.SpectateGameID, 77);
    EXPECT_TRUE(ui.savedStates.isEmpty());
    EXPECT_TRUE(GameServerGot(0).isEmpty());
}

// A player asked for the game while the opponent is on turn may not have
// the opponent's strike yet: its table, a shot behind the state the striker
// uploads when that shot ends, would replace it on the server.
TEST_F(SpectatingTest, APlayerAskedForTheGameWhileTheOpponentIsOnTurnLeavesItToTheStriker) {
    ctx.referee.IAmPlayer = 2;
    ctx.referee.CurrentPlayer = 1;
    TakeRelayDatagram(QStringLiteral("GAMEPLEASE^77"));
    EXPECT_EQ(ctx.referee.SpectateGameID, 77);
    EXPECT_TRUE(ui.savedStates.isEmpty());
    ctx.referee.CurrentPlayer = 2;
    folders.WriteDataFile(QStringLiteral("spectate.dat"), QByteArray(700, 'g'));
    TakeRelayDatagram(QStringLiteral("GAMEPLEASE^78"));
    EXPECT_EQ(ui.savedStates.size(), 1);
    const QList<QByteArray> got = GameServerGot(1);
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(ReadGameStateTrailer(got[0])->id, 78);
}

TEST_F(SpectatingTest, APlayerAskedForTheGameSavesUploadsAndTellsOfItUnderTheGivenId) {
    const QByteArray file(700, 'g');
    folders.WriteDataFile(QStringLiteral("spectate.dat"), file);
    TakeRelayDatagram(QStringLiteral("GAMEPLEASE^77"));
    EXPECT_EQ(ui.savedStates, QStringList{folders.dataFolder + QStringLiteral("spectate.dat")});
    EXPECT_EQ(ctx.referee.SpectateGameID, 77);
    const QList<QByteArray> got = GameServerGot(1);
    ASSERT_EQ(got.size(), 1);
    const std::optional<GameStateTrailer> t = ReadGameStateTrailer(got[0]);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->id, 77);
    EXPECT_EQ(UncompressGameState(t->stream, t->bound), file);
    EXPECT_EQ(RelayGot(1), QStringList{"FETCH^77^9"});
}

}  // namespace
