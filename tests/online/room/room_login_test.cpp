// Entering a room on the program's fixed clock: the room link's port, the
// two connection attempts and their timing, the login line and the order of
// the three requests, against a scripted relay and room server.
#include <QRegularExpression>

#include "foundation/hive.h"
#include "online/link/link_state.h"
#include "online/room/room_login.h"
#include "online/room/room_protocol.h"
#include "protocol/wire_messages.h"
#include "online/room/room_words.h"
#include "platform/system/clock.h"
#include "lobby_model_log.h"
#include "room_fixture.h"

namespace {

class RoomLoginTest : public RoomFixture {
protected:
    RoomLoginTest() {
        platform::SetClock(&clock);
        ctx.link.ServerIP = QStringLiteral("127.0.0.1");
        ctx.link.myGUID = QStringLiteral("4711");
        ctx.room.RoomID = 3;
        ctx.referee.CurrentGame.Level = 4;
        ctx.referee.CurrentGame.GameType = 2;
        ctx.referee.CurrentGame.Venue = QStringLiteral("snooker7.scn");
        Hive().SetValue(QStringLiteral("RelayPort"), QString::number(relay.socket.localPort()));
        // Events run freely until the room connection is made; then only once
        // the wanted time of its attempt has passed (0: never).
        window.letEventsRun = false;
        window.script = [this] {
            relay.Answer();
            const int made = server.Accept();
            if (made != seenConnections) {
                seenConnections = made;
                // The room lets the clock move 10 ms before it lets events run.
                attemptStart = clock.MonotonicSeconds() - 0.01;
            }
            const double wait = made == 0 ? 0 : made <= static_cast<int>(acceptAfter.size()) ? acceptAfter[made - 1] : 0;
            if (made == 0 || (wait > 0 && clock.MonotonicSeconds() - attemptStart >= wait - 1e-9)) {
                QCoreApplication::processEvents();
            }
        };
    }
    ~RoomLoginTest() override { platform::SetClock(nullptr); }

    platform::FixedClock clock;
    AnsweringRelay relay;
    std::vector<double> acceptAfter{0.5};
    int seenConnections = 0;
    double attemptStart = 0;
};

TEST_F(RoomLoginTest, AServerAcceptingAfterHalfASecondConnectsOnTheFirstAttemptAndGetsTheLoginInOrder) {
    // What the lobby's model announces goes into one list with the window's calls.
    roomWindow.loaded = [this] { LogLobbyModel(Model(), roomWindow.calls); };
    Connect(QStringLiteral("http://w/room"), QStringLiteral("127.0.0.1:") + QString::number(server.Port()));
    EXPECT_EQ(ctx.link.MyIndex, 5);  // the relay was joined first
    EXPECT_EQ(ctx.room.RoomPort, server.Port());
    EXPECT_EQ(ctx.room.RoomAddress, QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(ctx.room.ConnectedToRoom);
    EXPECT_TRUE(LogLines().contains(QStringLiteral("Connected to room on attempt 1 in 0.5 seconds")));
    EXPECT_EQ(server.Accept(), 1);
    EXPECT_TRUE(roomWindow.sendDataOn);

    // Everything waits in RoomQue for the sender, scrambled one by one.
    window.letEventsRun = true;
    SendData_Timer();
    ASSERT_TRUE(Until([&] { return server.Received().size() == 3; }));
    const QStringList sent = server.Received();
    const QString local = ctx.room.RoomSocket.LocalIP();
    EXPECT_EQ(local, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(Lines(sent), Lines({QStringLiteral("INTRODUCE^^^^^^") + local + QStringLiteral("^^^7.0.0^4711^^3^") +
                                      QString::number(ctx.link.UDPsocket->LocalPort()) +
                                      QStringLiteral("^4^2^^^snooker7.scn]"),
                                  "GETRECENTPLAYERS]", "GETCURRENTPLAYERS]"}));
    QStringList fields = sent[0].chopped(1).split(QLatin1Char('^'));
    EXPECT_EQ(fields.size(), 19);
    // The log shows the line without the identity that signs the player in.
    fields[10] = QStringLiteral("*****");
    EXPECT_TRUE(LogLines().contains(QStringLiteral("Introducing") + fields.join(QLatin1Char('^')) + QLatin1Char(']')));
    EXPECT_FALSE(LogLines().join(QLatin1Char('\n')).contains(QStringLiteral("4711")));

    // The lobby: hidden and captioned first, its pages, the status list, shown.
    EXPECT_EQ(Lines(roomWindow.calls.filter(QRegularExpression("^(HideLobby|Caption Loading|Navigate|ShowLobby)"))),
              Lines({"HideLobby", "Caption Loading", "Navigate NoticeBoard http://w/room/noticeboard.htm",
                     "Navigate LiveScores http://w/roomscores7.htm", "Navigate MyMessage http://w/roomcompose.htm",
                     "Navigate SmileyBrowser http://w/roomsmileys.htm", "ShowLobby"}));
    EXPECT_EQ(Model().StatusList(), QStringList({"Free", "Busy", "Away", "Playing", "Watching"}));
    EXPECT_EQ(Model().StatusIndex(), 0);
    EXPECT_FALSE(ui.menuEnabled.value(QStringLiteral("MnuWaitingRoom"), true));
    EXPECT_TRUE(ctx.room.lobby->CanChallenge);
    EXPECT_EQ(ctx.room.lobby->NoticeBoardURL, QStringLiteral("http://w/room/noticeboard.htm"));
}

// A new player enters the room before the room has told the id: the relay
// is joined as user 0, and the room's word with the id signs on again under
// it (the relay pairs players by that id); the same id again changes nothing.
TEST_F(RoomLoginTest, TheIdTheRoomTellsSignsOnWithTheRelayAgain) {
    ctx.link.UserID = 0;
    Connect(QStringLiteral("b/"), QStringLiteral("127.0.0.1:") + QString::number(server.Port()));
    ASSERT_EQ(ctx.link.MyIndex, 5);
    EXPECT_EQ(Lines(relay.heard), "ID^0^Ann^1");
    window.letEventsRun = true;
    auto yourId = [](const QString& line) {
        QStringList p;
        ParseCommaList(line, p);
        ReadRoomWord(p);
    };
    yourId(QStringLiteral("YOURID^42^Bob"));
    EXPECT_EQ(ctx.link.UserID, 42);
    EXPECT_EQ(ctx.link.MyIndex, 5);
    EXPECT_EQ(Lines(relay.heard), Lines({"ID^0^Ann^1", "ID^42^Ann^1"}));
    yourId(QStringLiteral("YOURID^42^Bob"));
    EXPECT_EQ(relay.heard.size(), 2);
}

TEST_F(RoomLoginTest, TheSecondAttemptIsTimedOnItsOwn) {
    acceptAfter = {0, 0.7};  // the first attempt never hears back
    Connect(QStringLiteral("b/"), QStringLiteral("127.0.0.1:") + QString::number(server.Port()));
    EXPECT_EQ(server.Accept(), 2);
    EXPECT_TRUE(LogLines().contains(QStringLiteral("Connected to room on attempt 2 in 0.7 seconds")));
}

TEST_F(RoomLoginTest, NeitherAttemptConnectingLeavesTheLoginWaitingSilently) {
    acceptAfter = {0, 0};
    Connect(QStringLiteral("b/"), QStringLiteral("127.0.0.1:") + QString::number(server.Port()));
    EXPECT_EQ(server.Accept(), 2);
    EXPECT_TRUE(ctx.room.ConnectedToRoom);
    EXPECT_TRUE(LogLines().filter(QStringLiteral("Connected to room")).isEmpty());
    EXPECT_TRUE(window.boxes.empty());
    // The login waits in RoomQue: INTRODUCE, recent, current.
    EXPECT_TRUE(ctx.room.RoomQue.startsWith(ScrambleText(IntroduceLine())));
    EXPECT_TRUE(ctx.room.RoomQue.endsWith(ScrambleText(QStringLiteral("GETRECENTPLAYERS]")) +
                                          ScrambleText(QStringLiteral("GETCURRENTPLAYERS]"))));
}

TEST_F(RoomLoginTest, TheRoomLinkSetsThePort) {
    struct Row {
        QString url;
        int remotePort;  // the socket's
        int roomPort;    // RoomPort afterwards (it starts at 99)
        bool connected;  // reached the connecting steps
    };
    const Row rows[] = {
        {"127.0.0.1:4000", 4000, 4000, true},
        {"127.0.0.1", 8002, 99, true},
        {"127.0.0.1:abc", 0, 0, true},
        {"127.0.0.1:40000", 40000, 40000, true},
        {"127.0.0.1:70000", -1, 99, false},
        {"127.0.0.1:-1", -1, 99, false},
    };
    acceptAfter = {0, 0};
    for (const Row& r : rows) {
        ctx.room.RoomPort = 99;
        ctx.room.ConnectedToRoom = false;
        ctx.room.RoomSocket.SetRemotePort(-1);
        roomWindow.calls.clear();
        Connect(QStringLiteral("b/"), r.url);
        EXPECT_EQ(ctx.room.RoomSocket.RemotePort(), r.remotePort) << r.url.toStdString();
        EXPECT_EQ(ctx.room.RoomPort, r.roomPort) << r.url.toStdString();
        EXPECT_EQ(ctx.room.ConnectedToRoom, r.connected) << r.url.toStdString();
        // The silent failure leaves the lobby hidden.
        EXPECT_EQ(roomWindow.calls.contains(QStringLiteral("ShowLobby")), r.connected) << r.url.toStdString();
    }
}

TEST_F(RoomLoginTest, AnEmptyRoomLinkPreparesTheLobbyButJoinsNothing) {
    Connect(QStringLiteral("b/"), QString());
    EXPECT_EQ(Model().StatusList().size(), 5);
    EXPECT_EQ(Model().StatusText(), QStringLiteral("Free"));
    for (const char* pane : {"NoticeBoard", "LiveScores", "MyMessage", "SmileyBrowser"})
        EXPECT_FALSE(Model().PanePage(QString::fromLatin1(pane)).isEmpty()) << pane;
    EXPECT_FALSE(ctx.link.UDPsocket);
    EXPECT_EQ(ctx.room.RoomSocket.State(), platform::sckStreamClosed);
    EXPECT_FALSE(ctx.room.ConnectedToRoom);
    EXPECT_TRUE(ctx.room.RoomQue.isEmpty());
}

TEST_F(RoomLoginTest, ThePreferredGameIsTrimmedAndEscaped) {
    roomWindow.preferredGame = QStringLiteral("  a^b]  ");
    const QStringList fields = IntroduceLine().chopped(1).split(QLatin1Char('^'));
    ASSERT_EQ(fields.size(), 19);
    EXPECT_EQ(fields[4], QStringLiteral("a~b|"));
    roomWindow.preferredGame.clear();
    EXPECT_TRUE(IntroduceLine().startsWith(QStringLiteral("INTRODUCE^^^^^^")));
}

}  // namespace
