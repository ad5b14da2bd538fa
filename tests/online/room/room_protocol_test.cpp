// The room protocol's byte path: queueing and its checks, the sender, the
// arrival loop cutting the stream into messages, and the drain that hands
// them to the reader, against a scripted room server.
#include <QCoreApplication>

#include "foundation/interaction_modes.h"
#include "online/room/room_protocol.h"
#include "room_fixture.h"
#include "protocol/utf16le_text.h"

namespace {

class RoomProtocolTest : public RoomFixture {
protected:
    // Each arrival event, counted, before the room's handler.
    void CountArrivals() {
        ctx.room.RoomSocket.DataArrival = [this](qint64 n) {
            ++arrivals;
            RoomSocket_DataArrival(n);
        };
    }
    int arrivals = 0;
};

TEST_F(RoomProtocolTest, QueueingChecksTheTerminatorAndQueuesEveryMessageScrambledOnItsOwn) {
    struct Row {
        QString data;
        bool unterminated;
        bool premature;
    };
    const Row rows[] = {
        {"GETCURRENTPLAYERS]", false, false},
        {"ABC", true, true},
        {"A]B]", false, true},
        {"A]B", true, true},
    };
    QString expected;
    for (const Row& r : rows) {
        ResetLogForTests();
        QRoomData(r.data);
        expected += ScrambleText(r.data);
        EXPECT_EQ(Reports().contains(QStringLiteral("tried to send unterminated string ") + r.data), r.unterminated)
            << r.data.toStdString();
        EXPECT_EQ(Reports().contains(QStringLiteral("String contained premature terminator:") + r.data), r.premature)
            << r.data.toStdString();
    }
    EXPECT_EQ(ctx.room.RoomQue, expected);
}

TEST_F(RoomProtocolTest, MessagesQueuedUnconnectedLeaveTogetherInOneSendOnceConnected) {
    QRoomData(QStringLiteral("GETRECENTPLAYERS]"));
    QRoomData(QStringLiteral("STATUS^Free^0]"));
    SendData_Timer();  // not connected: they wait
    EXPECT_FALSE(ctx.room.RoomQue.isEmpty());
    ConnectToScripted();
    SendData_Timer();
    EXPECT_TRUE(ctx.room.RoomQue.isEmpty());
    ASSERT_TRUE(Until([&] { return server.Received().size() == 2; }));
    EXPECT_EQ(Lines(server.Received()), Lines({"GETRECENTPLAYERS]", "STATUS^Free^0]"}));
    // The bytes are the scrambled code units, low byte first, as queued.
    EXPECT_EQ(server.pending, Utf16LeBytes(ScrambleText("GETRECENTPLAYERS]") + ScrambleText("STATUS^Free^0]")));
    SendData_Timer();  // nothing more to send
    EXPECT_EQ(server.Received().size(), 2);
}

TEST_F(RoomProtocolTest, CodeUnitsTravelUnconverted) {
    // A lone surrogate and a code that scrambles to zero cross as they are.
    const QString odd = QString(QChar(0xD800)) + QChar(MessageKey[2]) + QStringLiteral("]");
    ConnectToScripted();
    QRoomData(odd);
    SendData_Timer();
    ASSERT_TRUE(Until([&] { return !server.Received().isEmpty(); }));
    EXPECT_EQ(server.Received().value(0), odd);
    server.Write(ScriptedRoomServer::Wire({odd}));
    ASSERT_TRUE(Until([&] { return !ctx.room.WRInQue.isEmpty(); }));
    EXPECT_EQ(ctx.room.WRInQue, odd);
}

TEST_F(RoomProtocolTest, TheArrivalLoopTakesOnlyWholeMessagesEachUnscrambledFromItsOwnStart) {
    CountArrivals();
    ConnectToScripted();
    // Two messages in one arrival.
    server.Write(ScriptedRoomServer::Wire({"YOURID^7^Ann]", "REFRESH]"}));
    ASSERT_TRUE(Until([&] { return arrivals > 0; }));
    EXPECT_EQ(ctx.room.WRInQue, QStringLiteral("YOURID^7^Ann]REFRESH]"));
    EXPECT_EQ(ctx.room.RoomSocket.BytesWaiting(), 0);

    // One message over two arrivals, the first ending on an odd byte.
    const QByteArray whole = ScriptedRoomServer::Wire({"DRESS^1^2^Main Room^Arial^10]"});
    arrivals = 0;
    server.Write(whole.left(9));
    ASSERT_TRUE(Until([&] { return arrivals > 0; }));
    EXPECT_EQ(ctx.room.WRInQue, QStringLiteral("YOURID^7^Ann]REFRESH]"));
    EXPECT_EQ(ctx.room.RoomSocket.BytesWaiting(), 9);
    arrivals = 0;
    server.Write(whole.mid(9));
    ASSERT_TRUE(Until([&] { return arrivals > 0; }));
    EXPECT_EQ(ctx.room.WRInQue, QStringLiteral("YOURID^7^Ann]REFRESH]DRESS^1^2^Main Room^Arial^10]"));
    EXPECT_EQ(ctx.room.RoomSocket.BytesWaiting(), 0);
}

TEST_F(RoomProtocolTest, TheDrainHandsOnCompleteMessagesInOrderSkippingEmptyOnesAndKeepsTheTail) {
    ui.currentMode = kPickCueBall;
    ctx.room.WRInQue = QStringLiteral("YOURID^7^Ann]]REFRESH]DRESS,1,2]STATUS^9^Fr");
    ProcessWRInQue();
    EXPECT_EQ(Lines(reader.messages), Lines({"YOURID|7|Ann", "REFRESH", "DRESS|1|2"}));
    EXPECT_EQ(ctx.room.WRInQue, QStringLiteral("STATUS^9^Fr"));
}

TEST_F(RoomProtocolTest, MessagesWaitUntilTheModeTheLobbyOrTheQueueSizeLetsThemThrough) {
    struct Row {
        const char* name;
        int32_t mode;
        bool lobbyActive;
        qsizetype length;  // of the queued message, "]" included
        bool handed;
    };
    const Row rows[] = {
        {"running shot", kRunningShot, false, 10, false},
        {"computer thinking", 33, false, 10, false},
        {"aiming", kPickCueBall, false, 10, true},
        {"ball in hand", kBallInHand, false, 10, true},
        {"opponent playing", kOpponentPlaying, false, 10, true},
        {"welcome", kWelcome, false, 10, true},
        {"lobby in front", kRunningShot, true, 10, true},
        {"exactly 32000", kRunningShot, false, 32000, false},
        {"32001", kRunningShot, false, 32001, true},
    };
    for (const Row& r : rows) {
        reader.messages.clear();
        ui.currentMode = r.mode;
        ctx.room.lobby = std::make_unique<LobbyState>();
        roomWindow.lobbyActive = r.lobbyActive;
        ctx.room.WRInQue = QStringLiteral("X") + QString(r.length - 2, QLatin1Char('a')) + QStringLiteral("]");
        ProcessWRInQue();
        EXPECT_EQ(reader.messages.size(), r.handed ? 1 : 0) << r.name;
        EXPECT_EQ(ctx.room.WRInQue.isEmpty(), r.handed) << r.name;
    }
    // A message that waited in mode 22 goes through once the mode is 1.
    reader.messages.clear();
    ui.currentMode = kRunningShot;
    roomWindow.lobbyActive = false;
    ctx.room.WRInQue = QStringLiteral("REFRESH]");
    ProcessWRInQue();
    EXPECT_TRUE(reader.messages.isEmpty());
    ui.currentMode = kPickCueBall;
    ProcessWRInQue();
    EXPECT_EQ(Lines(reader.messages), "REFRESH");
}

TEST_F(RoomProtocolTest, TheRoomsOwnTimerHandsOnArrivedWordsInOrderWithNoGameLinkTicking) {
    // No main window here, so no game-command tick: the room's input timer
    // alone hands the words on, once the mode lets them through.
    ui.currentMode = kRunningShot;
    ConnectToScripted();
    server.Write(ScriptedRoomServer::Wire({"YOURID^7^Ann]", "REFRESH]"}));
    ASSERT_TRUE(Until([&] { return ctx.room.WRInQue.count(QLatin1Char(']')) == 2; }));
    EXPECT_TRUE(ctx.room.RoomInputTimer.isActive());
    EXPECT_EQ(ctx.room.RoomInputTimer.interval(), kRoomInputMs);
    server.Write(ScriptedRoomServer::Wire({"DRESS^1^2]"}));
    ASSERT_TRUE(Until([&] { return ctx.room.WRInQue.count(QLatin1Char(']')) == 3; }));
    EXPECT_TRUE(reader.messages.isEmpty());
    // The words that waited go with no new arrival, oldest first.
    ui.currentMode = kPickCueBall;
    ASSERT_TRUE(Until([&] { return reader.messages.size() == 3; }));
    EXPECT_EQ(Lines(reader.messages), Lines({"YOURID|7|Ann", "REFRESH", "DRESS|1|2"}));
    // Nothing is left: the timer stops, and the next arrival starts it again.
    EXPECT_FALSE(ctx.room.RoomInputTimer.isActive());
    server.Write(ScriptedRoomServer::Wire({"GAMEID^9]"}));
    ASSERT_TRUE(Until([&] { return reader.messages.size() == 4; }));
    EXPECT_EQ(reader.messages.last(), QStringLiteral("GAMEID|9"));
    EXPECT_FALSE(ctx.room.RoomInputTimer.isActive());
}

TEST_F(RoomProtocolTest, NoDrainStartsInsideAnotherAndNothingIsHandedOnTwice) {
    ui.currentMode = kPickCueBall;
    ctx.room.WRInQue = QStringLiteral("A]B]");
    // The reader lets events run: the input timer drains again meanwhile,
    // and a new message arrives.
    reader.inside = [&] {
        ctx.room.WRInQue += QStringLiteral("C]");
        ProcessWRInQue();
    };
    ProcessWRInQue();
    EXPECT_EQ(Lines(reader.messages), Lines({"A", "B"}));
    EXPECT_EQ(ctx.room.WRInQue, QStringLiteral("C]C]"));
    reader.inside = nullptr;
    ProcessWRInQue();
    EXPECT_EQ(Lines(reader.messages), Lines({"A", "B", "C", "C"}));
}

TEST_F(RoomProtocolTest, AFaultInTheDrainIsShownAndTheMessagesHandedOnAreNotHandedAgain) {
    ui.currentMode = kPickCueBall;
    ctx.room.WRInQue = QStringLiteral("A]BAD]C]");
    reader.inside = [&] {
        if (reader.messages.last() == QLatin1String("BAD")) RaiseError(QStringLiteral("Type mismatch"), 13);
    };
    ProcessWRInQue();
    EXPECT_TRUE(Reports().contains(QStringLiteral("Type mismatch in ProcessWRInQue at 3")));
    EXPECT_EQ(ctx.room.WRInQue, QStringLiteral("C]"));
    reader.inside = nullptr;
    ProcessWRInQue();
    EXPECT_EQ(Lines(reader.messages), Lines({"A", "BAD", "C"}));
}

}  // namespace
