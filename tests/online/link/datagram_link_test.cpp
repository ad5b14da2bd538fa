// The game link's datagrams on the program's fixed clock, ticked every 0.1 s:
// cutting, resending, acknowledging, the failing link, the receiving side's
// order and the ring of commands, the keep-alive and the shot clock. The
// relay is a bare socket of the test; what arrives from it is handed to the
// link's arrival handler.
#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>

#include "foundation/hive.h"
#include "foundation/interaction_modes.h"
#include "foundation/log.h"
#include "foundation/support_address.h"
#include "online/link/datagram_receiving.h"
#include "online/link/datagram_sending.h"
#include "online/link/game_commands.h"
#include "online/link/identity.h"
#include "online/link/keep_alive.h"
#include "online/link/link_dispatch.h"
#include "online/link/link_queues.h"
#include "online/link/link_window.h"
#include "online/link/news_socket.h"
#include "online/link/relay_socket.h"
#include "online/link/scripted_relay.h"
#include "platform/system/clock.h"
#include "platform/system/file_paths.h"
#include "rules/rules_recorders.h"
#include "rules/shot_control_state.h"
#include "rules/start_game.h"
#include "context/game_context.h"
#include "support/test_folders.h"
#include "support/udp_peer.h"
#include "support/recording_window.h"
#include "support/recording_game_commands.h"
#include "support/recording_link_window.h"
#include "support/joined_lines.h"

namespace {

// A box asked for, as "title|buttons|prompt".
class DatagramLinkTest : public ::testing::Test {
protected:
    // The body runs after the members below are built, so the relay already has a port to read and
    // each global hook points at a live object. The indices set here recur in the expected texts:
    // own index 3, opponent 7, game 42.
    DatagramLinkTest() {
        SetWindowServices(&window);
        InstallLinkWindow(&linkWindow);
        InstallRulesWindow(&ui);
        InstallGameCommands(&commands);
        platform::SetClock(&clock);
        ResetLogForTests();
        WriteLog(QStringLiteral("test"), true);
        ctx.link.ServerIP = QStringLiteral("127.0.0.1");
        ctx.link.MyIndex = 3;
        Game().OpponentIndex = 7;
        Game().GameNumber = 42;
        ctx.link.UDPsocket = std::make_unique<platform::DatagramSocket>();
        ctx.link.UDPsocket->SetRemoteHost(QStringLiteral("127.0.0.1"));
        ctx.link.UDPsocket->SetRemotePort(relay.socket.localPort());
        // Port 0 lets the system pick a free port, so runs don't collide on a fixed one.
        ctx.link.UDPsocket->Bind(0);
        // Datagrams sent to this socket reach the link through here, but only once Qt's events are
        // run. Most tests skip that path and call TakeRelayDatagram themselves.
        ctx.link.UDPsocket->DataArrival = [](int n) { UDPsocket_DataArrival(n); };
        ui.currentMode = kPickCueBall;
    }
    // The hooks are taken out in the destructor's body because the members they point at are
    // destroyed right after it. A pointer left in place would dangle into the next test.
    ~DatagramLinkTest() override {
        SetWindowServices(nullptr);
        InstallLinkWindow(nullptr);
        InstallRulesWindow(nullptr);
        InstallGameCommands(nullptr);
        platform::SetClock(nullptr);
        ResetLogForTests();
    }

    ChallengeInfo& Game() { return ctx.referee.CurrentGame; }
    // The clock moves before the timer handler runs, so whatever a tick sends is stamped 0.1 s
    // later than the time read just before the call.
    void Tick() {
        clock.Advance(0.1);
        CQTimer_Timer();
    }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) Tick();
    }
    // What the link sent since the last call, waiting (a bounded while) for
    // at least count datagrams.
    QStringList Sent(int count = 0) {
        // Up to 200 rounds of 5 ms give a slow loopback about a second. Falling short is not
        // reported here; the caller's own check on the list shows it.
        for (int i = 0; i < 200 && relay.lines.size() - seen_ < count; ++i) {
            relay.socket.waitForReadyRead(5);
            relay.Read();
        }
        // When nothing is expected, the longer wait gives a wrongly sent datagram time to show up.
        // Otherwise a short extra wait picks up surplus ones, so that a size check can catch them.
        relay.socket.waitForReadyRead(count == 0 ? 20 : 1);
        relay.Read();
        // Handing out only what lies past the mark keeps each check to the traffic since the last
        // call. Anything a test leaves uncollected turns up in its next call.
        const QStringList out = relay.lines.mid(seen_);
        seen_ = relay.lines.size();
        return out;
    }
    static QString ReadLog() {
        QFile f(platform::FindFile(CurrentLogFileName()));
        f.open(QIODevice::ReadOnly);
        return QString::fromLatin1(f.readAll());
    }

    // Members are destroyed in reverse order, so the context, with the link's socket and queues
    // inside it, outlives the recorders, the clock and the relay.
    GameContext ctx;
    TestFolders folders;
    RecordingWindow window;
    RecordingLinkWindow linkWindow;
    RecordingRulesWindow ui;
    RecordingGameCommands commands;
    platform::FixedClock clock;
    ScriptedRelay relay;

private:
    // Number of relay lines already handed out by Sent.
    qsizetype seen_ = 0;
};

// ------------------------------------------------------------------ sending

TEST_F(DatagramLinkTest, ACommandOf450CharactersLeavesInOneTickAsThreeNumberedChunks) {
    // 6 characters of "SHOOT^", 443 of filling and the closing "]" make 450, which cuts into
    // chunks of 200, 200 and 50.
    const QString command = QStringLiteral("SHOOT^") + QString(443, QLatin1Char('x')) + QLatin1Char(']');
    ASSERT_EQ(command.size(), 450);
    GameLink().QGameData(command);
    Tick();
    const QStringList sent = Sent(3);
    ASSERT_EQ(sent.size(), 3) << Lines(sent);
    // The trailer names the receiver and the game: opponent 7, then game 42 padded to four digits.
    // The header before the text holds the sender's index 3 and the sequence number.
    const QString trailer = QStringLiteral("#7.0042");
    EXPECT_EQ(sent[0], QStringLiteral("3:0^") + command.left(200) + trailer);
    EXPECT_EQ(sent[1], QStringLiteral("3:1^") + command.mid(200, 200) + trailer);
    EXPECT_EQ(sent[2], QStringLiteral("3:2^") + command.mid(400) + trailer);
    EXPECT_TRUE(ctx.link.GameDataBuffer.isEmpty());
    // Numbers 0, 1 and 2 are used, so the write pointer stands on the next free one.
    EXPECT_EQ(ctx.link.ODGQue.WritePointer, 3);
    // The bar shows with the three outstanding from the next tick on.
    EXPECT_TRUE(linkWindow.buffMeterShown);
    Tick();
    ASSERT_FALSE(linkWindow.bars.empty());
    // The bar shows the outstanding count plus one over 21: three waiting give 4/21.
    EXPECT_DOUBLE_EQ(linkWindow.bars.back().fraction, 4 / 21.0);
    EXPECT_EQ(linkWindow.bars.back().colour, QColor(0, 200, 20));
}

TEST_F(DatagramLinkTest, NothingGoesWithoutAnOpponentAndTheTickLeavesTheRoomsInputToTheRoom) {
    // The room drains its input on a timer of its own: a waiting room word
    // stays where it is however the link ticks (the mode would let it through).
    ctx.room.WRInQue = QStringLiteral("GAMEID^77]");
    // Index 0 stands for no opponent: the queued command must stay unsent, and the meter must stay
    // hidden.
    Game().OpponentIndex = 0;
    ctx.link.GameDataBuffer = QStringLiteral("YOULOSE]");
    Tick();
    EXPECT_TRUE(Sent().isEmpty());
    EXPECT_FALSE(linkWindow.buffMeterShown);

    // With an opponent the link's datagram goes on the next tick.
    Game().OpponentIndex = 7;
    Tick();
    EXPECT_EQ(Sent(1).size(), 1);
    EXPECT_EQ(ctx.room.WRInQue, QStringLiteral("GAMEID^77]"));
    // Still 0, so the waiting GAMEID word was not acted on, in addition to being left in the
    // queue.
    EXPECT_EQ(Game().RoomGameID, 0);
}

TEST_F(DatagramLinkTest, TwentyUnacknowledgedHoldTheBufferOnARedBarUntilAcknowledgementsCome) {
    // 4000 characters fill exactly 20 datagrams of 200, the most that may be unacknowledged at
    // once.
    GameLink().QGameData(QString(20 * 200, QLatin1Char('a')));
    Tick();
    Tick();
    ASSERT_EQ(Sent(20).size(), 20);
    GameLink().QGameData(QStringLiteral("NEXT]"));
    Tick();
    EXPECT_TRUE(Sent().isEmpty());
    EXPECT_EQ(ctx.link.GameDataBuffer, QStringLiteral("NEXT]"));
    EXPECT_EQ(ctx.link.UnackedCount, 20);
    // While sending is held, the bar measures the waiting text instead of the datagrams: 5
    // characters of "NEXT]" plus 100, over 32,000.
    EXPECT_DOUBLE_EQ(linkWindow.bars.back().fraction, (5 + 100) / 32000.0);
    EXPECT_EQ(linkWindow.bars.back().colour, QColor(255, 0, 0));

    // One acknowledgement brings the count down to 19, which is enough for the waiting command to
    // go as number 20 on the next tick.
    TakeRelayDatagram(QStringLiteral("ACKDG0]#3"));
    Tick();
    EXPECT_EQ(Sent(1), QStringList{"3:20^NEXT]#7.0042"});
    EXPECT_EQ(linkWindow.bars.back().colour, QColor(0, 200, 20));
    // 20/21 is 19 outstanding plus one, so the bar was drawn from the count before this tick's own
    // datagram was added.
    EXPECT_DOUBLE_EQ(linkWindow.bars.back().fraction, 20 / 21.0);

    // Above 32,000 waiting characters the link is given up.
    ctx.link.GameDataBuffer = QString(32000, QLatin1Char('b'));
    Tick();
    EXPECT_EQ(Game().OpponentIndex, 7);
    ctx.link.GameDataBuffer += QLatin1Char('c');
    Tick();
    EXPECT_EQ(Game().OpponentIndex, 0);
    EXPECT_TRUE(ctx.link.GameDataBuffer.isEmpty());
    EXPECT_EQ(Lines(Boxes(window)), Lines({QStringLiteral("Connection error|0|Connection failure - The connection to the opponent was "
                                                          "lost for too long - you may continue your break and report a "
                                                          "win if enough points are scored.")}));
}

TEST_F(DatagramLinkTest, ResendsAfter3_3_4_4_5SecondsWarnsAt11And26AndGivesUpAt101) {
    // The same timeline is run twice because the texts, the concession and the menu depend on
    // whose turn it is when the link fails.
    for (const bool onTurn : {true, false}) {
        SCOPED_TRACE(onTurn);
        window.boxes.clear();
        ctx.link.PoorConnectionWarned = ctx.link.NoResponseWarned = false;
        Game().OpponentIndex = 7;
        Game().OpponentConceded = 0;
        ui.menuEnabled.clear();
        // Clears the slots left by the previous round and restarts the numbering, so that both
        // rounds expect the datagram "3:0^".
        ResetODGQue();
        ctx.referee.IAmPlayer = 1;
        ctx.referee.CurrentPlayer = onTurn ? 1 : 2;
        ctx.link.GameDataBuffer = QStringLiteral("SHOOT^1]");
        // The tick advances the clock by 0.1 before it sends, so this is the moment the datagram
        // first leaves.
        const double first = clock.MonotonicSeconds() + 0.1;
        Tick();
        Sent(1);
        std::vector<double> resends;
        // The limits add up to 2 x 3 + 2 x 4 + 97 x 5 = 499 s, plus up to a tick for each resend.
        // 6000 steps of 0.1 s leave room for that and still end the loop if the link never gives
        // up.
        for (int t = 0; t < 6000 && Game().OpponentIndex != 0; ++t) {
            clock.Advance(0.1);
            const int16_t before = ctx.link.ODGQue.Slots[0].Retries;
            ResendDatagrams(5);
            // A changed retry count is the sign that this call resent the datagram, so its time is
            // noted.
            if (ctx.link.ODGQue.Slots[0].Retries != before) {
                resends.push_back(clock.MonotonicSeconds() - first);
                // Boxes given by each resend so far.
                const size_t n = resends.size(), boxes = window.boxes.size();
                if (n == 10 || n == 11 || n == 25 || n == 26) {
                    // No box after ten resends, the first at the eleventh, still one at the
                    // twenty-fifth, and two more together at the twenty-sixth make three.
                    EXPECT_EQ(boxes, n == 10 ? 0u : n == 26 ? 3u : 1u) << n;
                }
                if (n == 100) {
                    // The hundredth resend still keeps the opponent; the next one gives up.
                    EXPECT_EQ(Game().OpponentIndex, 7);
                }
            }
        }
        ASSERT_EQ(resends.size(), 101u);
        // Each resend comes on the first tick past its age limit: 3 s for
        // the first two, 4 s for the next two, then 5 s.
        for (size_t i = 0; i < resends.size(); ++i) {
            const double limit = i < 2 ? 3 : i < 4 ? 4 : 5;
            // The allowed gap runs from 0.01 s under the limit to 0.11 s over it: one tick of
            // lateness plus rounding in the summed clock.
            EXPECT_NEAR(resends[i] - (i ? resends[i - 1] : 0), limit + 0.05, 0.06) << i;
        }
        EXPECT_EQ(Game().OpponentIndex, 0);
        // Every resend is the datagram unchanged.
        const QStringList again = Sent(101);
        EXPECT_EQ(again.size(), 101);
        // The filter must leave all 101, so no resend got a new number or altered text.
        EXPECT_EQ(again.filter(QStringLiteral("3:0^SHOOT^1]#7.0042")).size(), 101);

        const QString poor = QStringLiteral("Poor Connection|680|Your opponent is not responding.. please pause play, "
                                            "you may want to check your Internet/Wireless connection . . .");
        const QString lost = QStringLiteral("Connection error|680|Unusable/Lost connection - You have been disconnected "
                                            "from your opponent - you may complete your break if it's your turn");
        const QStringList pair =
            onTurn ? QStringList{"|680|you may complete your break - a win will be reported at the end of your break if "
                                 "sufficient points are scored.",
                                 "|680|There has been no response from you opponent for some time... they may not be "
                                 "there anymore.."}
                   : QStringList{"|680|It's not your turn.. shortly you will be given the option to abandon the game.. "
                                 "and claim a win if you have large lead.",
                                 "|680|There has been no response from you opponent for some time... They may not be "
                                 "there anymore.."};
        EXPECT_EQ(Lines(Boxes(window)), Lines(QStringList{poor} + pair + QStringList{lost}));
        // The opponent counts as having conceded, and the waiting room's menu entry is enabled,
        // only when the link fails on the player's own turn. In the other round both must stay
        // off.
        EXPECT_EQ(Game().OpponentConceded != 0, onTurn);
        EXPECT_EQ(ui.menuEnabled.value(QStringLiteral("MnuWaitingRoom"), false), onTurn);
    }
}

TEST_F(DatagramLinkTest, AnAcknowledgedDatagramIsNeverSentAgainAndStaleAcknowledgementsMarkNothing) {
    ctx.link.GameDataBuffer = QStringLiteral("A]");
    Tick();
    ctx.link.GameDataBuffer = QStringLiteral("B]");
    Tick();
    Sent(2);
    // From here slot 0 is acknowledged and slot 1, holding "B]", is the one still in flight.
    TakeRelayDatagram(QStringLiteral("ACKDG0]#3"));
    // An acknowledgement of a number the slot does not hold (602 lives in
    // slot 1 too) or of a slot not in flight marks nothing.
    TakeRelayDatagram(QStringLiteral("ACKDG602]#3"));
    TakeRelayDatagram(QStringLiteral("ACKDG5]#3"));
    EXPECT_EQ(ctx.link.ODGQue.Slots[1].AckedAt, 0);
    // Far past each age limit, so a datagram still held as unacknowledged would go out. The call
    // returns 1, and the relay sees "B]" alone.
    clock.Advance(1000);
    EXPECT_EQ(ResendDatagrams(5), 1);
    EXPECT_EQ(Sent(1), QStringList{"3:1^B]#7.0042"});
    EXPECT_EQ(ctx.link.ODGQue.Slots[0].Retries, 0);
    // A bad acknowledgement is a fault of the handler.
    for (const char* bad : {"ACKDG1]", "ACKDGx]#3"}) {
        const QString text = QString::fromUtf8(bad);
        EXPECT_ANY_THROW(TakeRelayDatagram(text)) << bad;
    }
}

TEST_F(DatagramLinkTest, AReentrantResendOnlyLogsAWarning) {
    // The warning box lets events run, and with them a second tick.
    struct ReentrantWindow : RecordingWindow {
        long MyMsgBox(const QString& p, long b, const QString& t, const MsgBoxOptions& o) override {
            // Runs the resend again from inside the box that the outer resend has opened, and
            // keeps what it returned.
            inner = ResendDatagrams(5);
            return RecordingWindow::MyMsgBox(p, b, t, o);
        }
        int32_t inner = -1;
    } reentrant;
    SetWindowServices(&reentrant);
    ctx.link.GameDataBuffer = QStringLiteral("A]");
    Tick();
    // With ten resends already counted, the next is the eleventh, the one that opens the first
    // warning box. Moving the clock 10 s makes it due.
    ctx.link.ODGQue.Slots[0].Retries = 10;
    clock.Advance(10);
    ResendDatagrams(5);
    // 0 shows that the inner call ran and turned back; -1 would mean the box never opened.
    EXPECT_EQ(reentrant.inner, 0);
    EXPECT_TRUE(ReadLog().contains(QStringLiteral("WARN:ResendDatagrams was re-entrant")));
    // The local window ends with this test's body, before the fixture's destructor runs, so the
    // hook must point at the fixture's window again.
    SetWindowServices(&window);
}

TEST_F(DatagramLinkTest, AcknowledgementsOfLateDatagramsTakeTheWarningsBackOnce) {
    ctx.link.GameDataBuffer = QStringLiteral("A]");
    Tick();
    // Eight resends mark the datagram as late without waiting for them on the clock.
    ctx.link.ODGQue.Slots[0].Retries = 8;
    ctx.link.PoorConnectionWarned = true;
    TakeRelayDatagram(QStringLiteral("ACKDG0]#3"));
    // The second, identical acknowledgement must not bring up the good news again: the slot is
    // already settled and the warning withdrawn.
    TakeRelayDatagram(QStringLiteral("ACKDG0]#3"));
    EXPECT_EQ(Lines(Boxes(window)), Lines({QStringLiteral("Phew|627|Connection appears to be restored - please play on")}));
    // The old warning is closed first. The new box's own title is then cleared too, so two of the
    // same kind can't stand together.
    EXPECT_EQ(Lines(window.clearedMessages), Lines({"Poor Connection", "Phew"}));
    EXPECT_FALSE(ctx.link.PoorConnectionWarned);

    window.boxes.clear();
    window.clearedMessages.clear();
    ctx.link.GameDataBuffer = QStringLiteral("B]");
    Tick();
    ctx.link.ODGQue.Slots[1].Retries = 30;
    ctx.link.NoResponseWarned = ctx.link.PoorConnectionWarned = true;
    // Set as if the link had already been given up for lost. The late acknowledgement must take
    // the concession back along with both warnings.
    Game().OpponentConceded = -1;
    TakeRelayDatagram(QStringLiteral("ACKDG1]#3"));
    EXPECT_EQ(Lines(Boxes(window)), Lines({QStringLiteral("It's a miracle|627|Connection appears to be restored - please play on")}));
    EXPECT_EQ(Lines(window.clearedMessages), Lines({"Lost Connection", "Too Long", "It's a miracle"}));
    EXPECT_FALSE(ctx.link.NoResponseWarned || ctx.link.PoorConnectionWarned);
    EXPECT_EQ(Game().OpponentConceded, 0);
}

TEST_F(DatagramLinkTest, CuttingWaitsWhileTheDatagram601NumbersBackIsStillInFlight) {
    ctx.link.GameDataBuffer = QStringLiteral("A]");
    Tick();
    // 600 datagrams later, the first still waits for its acknowledgement:
    // the receiver would not store the next one, so it is not cut yet.
    ctx.link.ODGQue.WritePointer = 600;
    ctx.link.GameDataBuffer = QStringLiteral("B]C]");
    Tick();
    // Two short commands share one datagram, since the text is cut by length and not at "]".
    // Number 600 may still go because its slot, 600, is free.
    EXPECT_EQ(Sent(2), (QStringList{"3:0^A]#7.0042", "3:600^B]C]#7.0042"}));
    ctx.link.GameDataBuffer = QStringLiteral("D]");
    // The next number is 601, and 601 modulo 601 is slot 0, where the unacknowledged "A]" still
    // sits. The text stays in the buffer until that slot is released.
    Tick();
    EXPECT_TRUE(Sent().isEmpty());
    EXPECT_EQ(ctx.link.GameDataBuffer, QStringLiteral("D]"));
    TakeRelayDatagram(QStringLiteral("ACKDG0]#3"));
    Tick();
    EXPECT_EQ(Sent(1), QStringList{"3:601^D]#7.0042"});
    EXPECT_EQ(Game().OpponentIndex, 7);
    EXPECT_TRUE(window.boxes.empty());
}

TEST_F(DatagramLinkTest, SequenceNumbersWrapAfter32453OnBothSides) {
    // The numbers 0 to 32453 are 32,454 in all, which is 54 x 601. The last one therefore falls in
    // slot 600 and the wrapped 0 in slot 0, so the ring runs on without a jump.
    ctx.link.ODGQue.WritePointer = 32453;
    ctx.link.GameDataBuffer = QString(250, QLatin1Char('w'));
    Tick();
    const QStringList sent = Sent(2);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_TRUE(sent[0].startsWith(QStringLiteral("3:32453^")));
    EXPECT_TRUE(sent[1].startsWith(QStringLiteral("3:0^")));
    TakeRelayDatagram(QStringLiteral("ACKDG0]#3"));
    EXPECT_GT(ctx.link.ODGQue.Slots[0].AckedAt, 0);

    ctx.link.IDGQue.ReadPointer = 32452;
    // Handed over backwards across the wrap: 0, then 32453, then 32452. They must still run as A,
    // B, C, with the read pointer ending on 1.
    for (const char* d : {"7:0^C]#3.0042", "7:32453^B]#3.0042", "7:32452^A]#3.0042"}) TakeRelayDatagram(QString::fromUtf8(d));
    ProcessIDGQue();
    Tick();
    EXPECT_EQ(commands.run, (QStringList{"A", "B", "C"}));
    EXPECT_EQ(ctx.link.IDGQue.ReadPointer, 1);
}

// ---------------------------------------------------------------- receiving

TEST_F(DatagramLinkTest, DatagramsArriveOutOfOrderAndAreDeliveredInOrderOnce) {
    // Commands join the ring in one tick and run in the next.
    TakeRelayDatagram(QStringLiteral("7:0^ZERO]#3.0042"));
    TakeRelayDatagram(QStringLiteral("7:2^TWO]#3.0042"));
    Ticks(2);
    EXPECT_EQ(commands.run, QStringList{"ZERO"});
    TakeRelayDatagram(QStringLiteral("7:2^TWO]#3.0042"));  // a repeat: acknowledged again, stored once
    Ticks(2);
    EXPECT_EQ(commands.run, QStringList{"ZERO"});
    // The text itself contains "^", ":", "#" and ".", the marks of header and trailer, and must
    // come through whole. Its arrival also releases "TWO", which was held back for the missing
    // number 1.
    TakeRelayDatagram(QStringLiteral("7:1^ONE^a:b#c.d]#3.0042"));
    Ticks(2);
    TakeRelayDatagram(QStringLiteral("7:1^ONE^a:b#c.d]#3.0042"));  // after delivery: acknowledged, not stored
    Ticks(2);
    EXPECT_EQ(commands.run, (QStringList{"ZERO", "ONE^a:b#c.d", "TWO"}));
    // Five arrivals, five acknowledgements, repeats included. A repeat suggests the earlier
    // acknowledgement was lost, and without a new one the sender would go on resending.
    EXPECT_EQ(Sent(5), (QStringList{"ACKDG0]#7", "ACKDG2]#7", "ACKDG2]#7", "ACKDG1]#7", "ACKDG1]#7"}));
}

TEST_F(DatagramLinkTest, TheAcknowledgementNamesTheSenderAndACommandMayStraddleTwoDatagrams) {
    // The two indices are swapped against the fixture, so an acknowledgement that named the wrong
    // side would show.
    Game().OpponentIndex = 3;
    ctx.link.MyIndex = 7;
    TakeRelayDatagram(QStringLiteral("3:15^X]#7.0042"));
    EXPECT_EQ(Sent(1), QStringList{"ACKDG15]#3"});

    ResetODGQue();
    TakeRelayDatagram(QStringLiteral("3:0^PB^5^1.0,2.0"));  // no trailer: reported, dropped
    // The same number is accepted now, which shows that the datagram without a trailer did not
    // take up slot 0.
    TakeRelayDatagram(QStringLiteral("3:0^PB^5^1.0,#7.0042"));
    Tick();
    EXPECT_TRUE(commands.run.isEmpty());
    // There is no "]" yet, so the piece waits here and nothing runs until the next datagram
    // completes the command.
    EXPECT_EQ(ctx.link.ReassemblyBuffer, QStringLiteral("PB^5^1.0,"));
    TakeRelayDatagram(QStringLiteral("3:1^2.0]#7.0042"));
    Ticks(2);
    EXPECT_EQ(commands.run, QStringList{"PB^5^1.0,2.0"});
    EXPECT_TRUE(ErrorFormText().contains(QStringLiteral("Datagram missing trailer 3:0^PB^5^1.0,2.0")));
}

TEST_F(DatagramLinkTest, ChatRunsAtOnceDuringAShotWhileTheShotWaitsForTheRing) {
    ui.currentMode = kRunningShot;
    TakeRelayDatagram(QStringLiteral("7:0^SHOOT^1^2]SAY^hello^Bob^1^0]CHARS^12]#3.0042"));
    Tick();
    // The chat commands overtake the SHOOT that came before them in the same datagram; only the
    // shot is held back.
    EXPECT_EQ(commands.run, (QStringList{"SAY^hello^Bob^1^0", "CHARS^12"}));
    Tick();
    EXPECT_EQ(commands.run.size(), 2);
    // Once the mode allows it, the held command runs on the next tick.
    ui.currentMode = kOpponentPlaying;
    Tick();
    EXPECT_EQ(commands.run.last(), QStringLiteral("SHOOT^1^2"));

    // A command that starts a shot stops the tick's run: the rest waits.
    struct Striking : RecordingGameCommands {
        void ProcessGameCommand(const QStringList& f) override {
            RecordingGameCommands::ProcessGameCommand(f);
            // The command word stands at index 1 of the field list, not 0. Changing the mode here
            // imitates a strike that starts the balls moving.
            if (f.value(1) == QLatin1String("SHOOT")) ui->currentMode = kRunningShot;
        }
        RecordingRulesWindow* ui = nullptr;
    } striking;
    // Must be set before any SHOOT arrives, since the handler writes through this pointer.
    striking.ui = &ui;
    InstallGameCommands(&striking);
    TakeRelayDatagram(QStringLiteral("7:1^SHOOT^3]PB^1]PB^2]#3.0042"));
    Ticks(2);
    // All three commands were in the ring, but the first changed the mode, so the same tick must
    // not go on to the other two.
    EXPECT_EQ(striking.run, QStringList{"SHOOT^3"});
    ui.currentMode = kOpponentPlaying;
    Tick();
    EXPECT_EQ(striking.run, (QStringList{"SHOOT^3", "PB^1", "PB^2"}));

    // While the last shot is judged (its verdict lets events run) the
    // opponent's next strike waits too; its chat does not.
    ctx.referee.JudgingShot = true;
    TakeRelayDatagram(QStringLiteral("7:2^PB^4]SAY^soon^Bob^1^0]#3.0042"));
    Ticks(2);
    EXPECT_EQ(striking.run.last(), QStringLiteral("SAY^soon^Bob^1^0"));
    ctx.referee.JudgingShot = false;
    Tick();
    EXPECT_EQ(striking.run.last(), QStringLiteral("PB^4"));
}

TEST_F(DatagramLinkTest, RelayLinesThatAreNotGameDatagrams) {
    struct Row {
        const char* d;
        const char* run;     // command run at once, "" none
        const char* report;  // text reported, "" none
    } rows[] = {
        {"INFO^Wil is now spectating.<br>", "INFO^Wil is now spectating.<br>", ""},
        {"SAY^hi^Wil^1^1]", "SAY^hi^Wil^1^1]", ""},
        {"]", "", "Probe char arrived"},
        {"]5", "", "Datagram SQN: missing ]5"},
        {"1234567:0^X]#3.0042", "", "Datagram SQN: missing 1234567:0^X]#3.0042"},
        {"8:0^X]#3.0042", "", "received data from player 8 whilst connected to player 7"},
        {"7:0X]#3.0042", "", "Datagram missing header"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.d);
        commands.run.clear();
        TakeRelayDatagram(QString::fromUtf8(r.d));
        EXPECT_EQ(commands.run.join(QString()), QString::fromUtf8(r.run));
        // Rows without a report text check only what was run.
        if (*r.report) {
            EXPECT_TRUE(ErrorFormText().contains(QString::fromUtf8(r.report)));
        }
    }
    // Another game's datagram (the last one's traffic) is neither stored nor acknowledged.
    TakeRelayDatagram(QStringLiteral("7:0^OLD]#3.0041"));
    // Nothing was collected from the relay earlier in this test, so the empty list also proves
    // that none of the rows above was acknowledged.
    EXPECT_TRUE(Sent().isEmpty());
    Tick();
    EXPECT_TRUE(commands.run.isEmpty());
}

TEST_F(DatagramLinkTest, WhatIsStoredStaysWithin600AheadAndAFullRingWaitsInTheBuffer) {
    // The read pointer is at 0, so 601 would fall in slot 0 again. 600 is the furthest number that
    // still has a slot of its own.
    TakeRelayDatagram(QStringLiteral("7:601^FAR]#3.0042"));
    EXPECT_TRUE(Sent().isEmpty());  // would overwrite undelivered slot 0: dropped unacknowledged
    TakeRelayDatagram(QStringLiteral("7:600^EDGE]#3.0042"));
    EXPECT_EQ(Sent(1), QStringList{"ACKDG600]#7"});
    EXPECT_EQ(ctx.link.IDGQue.Slots[600].Text, QStringLiteral("EDGE]"));

    // 700 commands arrive while a shot runs: 600 fill the ring, the rest wait.
    ResetODGQue();
    ui.currentMode = kRunningShot;
    QString many;
    for (int i = 0; i < 700; ++i) many += QStringLiteral("C^%1]").arg(i);
    // The text is put straight into the slot because it is far longer than one datagram; only the
    // splitting into commands is under test.
    ctx.link.IDGQue.Slots[0] = {many, 0, 0, 0, 0};
    ProcessIDGQue();
    // Commands 0 to 599 fill the ring, and the buffer must begin with command 600, so none is lost
    // or split at the boundary.
    EXPECT_EQ(ctx.link.GameCommandQueue.WritePointer, 600);
    EXPECT_TRUE(ctx.link.ReassemblyBuffer.startsWith(QStringLiteral("C^600]")));
    ui.currentMode = kOpponentPlaying;
    for (int t = 0; t < 10; ++t) Tick();
    ASSERT_EQ(commands.run.size(), 700);
    // Checked one by one, so a command lost, doubled or moved where the buffer refills the ring
    // would show.
    for (int i = 0; i < 700; ++i) ASSERT_EQ(commands.run[i], QStringLiteral("C^%1").arg(i));

    // ResetODGQue forgets what was half received.
    ctx.link.ReassemblyBuffer = QStringLiteral("HALF^");
    ResetODGQue();
    EXPECT_TRUE(ctx.link.ReassemblyBuffer.isEmpty());
}

TEST_F(DatagramLinkTest, OnlyTheRelayIsListenedTo) {
    UdpPeer stranger;
    stranger.Send(ctx.link.UDPsocket->LocalPort(), QStringLiteral("7:0^SHOOT^1]#3.0042"));
    for (int i = 0; i < 100 && !ReadLog().contains(QStringLiteral("not the relay")); ++i) {
        // The socket's arrival handler fires only while events are run, so the loop pumps them
        // until the log shows the refusal or 100 rounds have passed.
        QCoreApplication::processEvents();
        stranger.Quiet(5);
    }
    EXPECT_TRUE(ReadLog().contains(QStringLiteral(", not the relay (dropped): 7:0^SHOOT^1]#3.0042")));
    Tick();
    EXPECT_TRUE(commands.run.isEmpty());

    // The same datagram from the relay's address and port is taken.
    SendUdpData(QStringLiteral("]"));
    Sent(1);
    relay.Answer(QStringLiteral("7:0^SHOOT^1]#3.0042"));
    // An arrived command still needs ticks to pass through the ring, so each round both runs
    // events and ticks.
    for (int i = 0; i < 100 && commands.run.isEmpty(); ++i) {
        QCoreApplication::processEvents();
        relay.socket.waitForReadyRead(5);
        Tick();
    }
    EXPECT_EQ(commands.run, QStringList{"SHOOT^1"});
}

TEST_F(DatagramLinkTest, ARefusedDatagramAndOtherSocketFaultsAreLogged) {
    // 10054 is Winsock's connection reset, which a UDP socket reports when the other end refused
    // an earlier datagram. It gets its own text with the remote host and port, while other codes
    // are logged with number and message.
    UDPsocket_Error(10054, QStringLiteral("Connection refused"));
    UDPsocket_Error(7, QStringLiteral("Network unreachable"));
    const QString text = ErrorFormText();
    EXPECT_TRUE(text.contains(QStringLiteral("Probe char was dropped by Firewall")));
    EXPECT_TRUE(text.contains(QStringLiteral("Remote host was 127.0.0.1")));
    EXPECT_TRUE(text.contains(QStringLiteral("Remote port was %1").arg(relay.socket.localPort())));
    EXPECT_TRUE(text.contains(QStringLiteral("UDP SOCKET ERROR7Network unreachable")));
}

// ------------------------------------------------------- typing notices

TEST_F(DatagramLinkTest, TheTypingNoticeGoesAtMostEveryTwoSecondsWhenTheLengthChanged) {
    ShotControlState sc;
    InstallShotControl(&sc);
    linkWindow.composeLength = 57;
    struct Step {
        double advance;
        int length;
        bool edited;
        const char* queued;
    } steps[] = {
        {0.1, 57, true, "CHARS^57]"},
        {1.0, 60, true, ""},          // within 2 s
        {1.1, 60, true, "CHARS^60]"},
        {2.1, 60, true, ""},          // the same length
        {2.1, 64, false, ""},         // nothing typed
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.queued);
        ctx.link.GameDataBuffer.clear();
        clock.Advance(s.advance);
        linkWindow.composeLength = s.length;
        sc.ComposeEdited = s.edited;
        // With this index the notice stays in the buffer, where the test can compare it.
        Game().OpponentIndex = -1;  // queued, not cut
        CQTimer_Timer();
        EXPECT_EQ(ctx.link.GameDataBuffer, QString::fromUtf8(s.queued));
        // The flag is cleared on each tick, even when the notice was held back, so the steps set
        // it anew.
        EXPECT_FALSE(sc.ComposeEdited);
    }
    // Four of the five steps have the edited flag set; the last, without it, must add no pass.
    EXPECT_EQ(linkWindow.smileyPasses, 4);
    // The state is a local variable, so it has to be uninstalled before it goes out of scope.
    InstallShotControl(nullptr);
}

// ------------------------------------------------- keep-alive and shot clock

TEST_F(DatagramLinkTest, KeepAliveAfterTenSilentSecondsAndTheNewsStatusEveryTenTicks) {
    ctx.link.MyIndex = 0;
    ctx.link.UserID = 0;
    ctx.link.myGUID = QStringLiteral("G-1");
    Hive().SetValue(QStringLiteral("Lang"), QStringLiteral("fr"));
    Game().GameType = 2;
    Game().Level = 4;
    // Sending anything starts the silence count, so the first keep-alive is measured from here.
    SendUdpData(QStringLiteral("x"));
    Sent(1);
    std::vector<int> keepAlives;
    QStringList texts;
    for (int t = 1; t <= 40; ++t) {
        clock.Advance(1.0);
        UDPKeepAlive_Timer();
        const QStringList sent = Sent();
        if (!sent.isEmpty()) keepAlives.push_back(t);
        texts += sent;
        if (t == 25) ctx.link.UserID = 88;
    }
    // The limit must be exceeded, not just reached: ten seconds of silence send nothing, the
    // eleventh does. The keep-alive counts as traffic itself, which puts the next ones at 22 and
    // 33.
    EXPECT_EQ(keepAlives, (std::vector<int>{11, 22, 33}));
    EXPECT_EQ(texts, (QStringList{"]0", "]0", "]0"}));
    ctx.link.MyIndex = 4;
    // The last keep-alive went at 33, so the next is due at 44, within these eleven steps up to
    // 51. It carries the new index 4.
    for (int t = 0; t < 11; ++t) {
        clock.Advance(1.0);
        UDPKeepAlive_Timer();
    }
    EXPECT_EQ(Sent(1), QStringList{"]4"});
    const QString status = QStringLiteral("SN^G-1^") + GetMacAddress() + QStringLiteral("^fr^0^2^4]");
    EXPECT_EQ(linkWindow.newsLines.mid(0, 6),
              (QStringList{status, "ID^G-1", status, "ID^G-1", status, "ID^G-1"}));
    // The user id changed at tick 25. Three statuses had gone out with id 0 by then, and the
    // fourth carries 88.
    EXPECT_EQ(linkWindow.newsLines.value(6), QStringLiteral("SN^G-1^") + GetMacAddress() + QStringLiteral("^fr^88^2^4]"));
    // 40 calls and then 11 more: the positions are stored once per timer call.
    EXPECT_EQ(linkWindow.positionsStored, 51);

    // A watched game that ended is not over any more.
    ctx.referee.Players.resize(3);
    ctx.referee.NumPlayers = 2;
    ctx.link.Spectating = true;
    ctx.referee.gameover = true;
    UDPKeepAlive_Timer();
    EXPECT_FALSE(ctx.referee.gameover);
}

TEST_F(DatagramLinkTest, TheShotClockOffersAClaimOrAnAbandonOnlyInOnLineSnookerOnTheOpponentsTurn) {
    struct Case {
        int32_t gameType;
        int32_t opponentIndex;
        int16_t own, theirs;
        int16_t current;
        const char* box;  // "" none
    } cases[] = {
        {kFullSnooker, 7, 45, 20, 2, "claim"},
        {kFullSnooker, 7, 40, 20, 2, "abandon"},
        {kTestSnooker, 7, 0, 0, 2, "abandon"},
        {kFullSnooker, 7, 45, 20, 1, ""},
        {kPool, 7, 45, 20, 2, ""},
        {kNineBall, 7, 45, 20, 2, ""},
        {kFullSnooker, 0, 45, 20, 2, ""},
    };
    // Players are counted from 1, so three entries are needed for two players.
    ctx.referee.Players.assign(3, PlayerRecord{});
    ctx.referee.NumPlayers = 2;
    ctx.referee.IAmPlayer = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gameType << " " << c.own << "-" << c.theirs << " turn " << c.current);
        window.boxes.clear();
        Game().GameType = c.gameType;
        Game().OpponentIndex = c.opponentIndex;
        ctx.referee.Player(1).Score = c.own;
        ctx.referee.Player(2).Score = c.theirs;
        ctx.referee.CurrentPlayer = c.current;
        // From 2, the first call leaves 1 and shows nothing, the second reaches 0 and asks, and
        // the third goes to -1 without asking again.
        ctx.referee.ShotClock = 2;
        TimeOutTimer_Timer();
        EXPECT_TRUE(window.boxes.empty());
        TimeOutTimer_Timer();
        TimeOutTimer_Timer();  // below 0: nothing more
        // The clock counts down in each case, including those that show no box.
        EXPECT_EQ(ctx.referee.ShotClock, -1);
        // A std::string makes the comparison with "claim" below compare text; two char pointers
        // would compare addresses.
        const std::string box = c.box;
        if (box.empty()) {
            EXPECT_TRUE(window.boxes.empty());
            continue;
        }
        ASSERT_EQ(window.boxes.size(), 1u);
        const RecordingWindow::Box& b = window.boxes[0];
        EXPECT_EQ(b.title, QStringLiteral("Too Long"));
        EXPECT_EQ(b.buttons, 4);
        EXPECT_EQ(b.options.noop, 1);
        EXPECT_EQ(b.options.nbtext, QStringLiteral("Wait"));
        if (box == "claim") {
            // "]" in a visible text is a line break.
            EXPECT_EQ(b.prompt, QStringLiteral("Your opponent is taking too long to play this shot, and you have a large "
                                               "lead\r\nWould you like to claim a win or wait longer?\r\n(Answering 'No' "
                                               "will grant your opponent more time"));
            EXPECT_EQ(b.options.yesop, 2);
            EXPECT_EQ(b.options.ybtext, QStringLiteral("Claim win"));
            EXPECT_FALSE(b.options.Critical);
        } else {
            EXPECT_EQ(b.prompt, QStringLiteral("Your opponent is taking too long to play this shot - you don't have a "
                                               "sufficient lead to claim a win - Would you like to abandon the game ?"));
            EXPECT_EQ(b.options.yesop, 25);
            EXPECT_EQ(b.options.ybtext, QStringLiteral("Abandon"));
            EXPECT_TRUE(b.options.Critical);
        }
    }
    // Game over: nothing.
    window.boxes.clear();
    ctx.referee.gameover = true;
    Game().GameType = kFullSnooker;
    Game().OpponentIndex = 7;
    // A single call reaches 0 here, so only the ended game keeps the box away.
    ctx.referee.ShotClock = 1;
    TimeOutTimer_Timer();
    EXPECT_TRUE(window.boxes.empty());
}

// The question stands alone: a box left from an earlier expiry closes before
// the next opens, and the end of the game closes it.
TEST_F(DatagramLinkTest, TheShotClocksBoxDoesNotStackAndClosesWhenTheGameEnds) {
    ctx.referee.Players.assign(3, PlayerRecord{});
    ctx.referee.NumPlayers = 2;
    ctx.referee.IAmPlayer = 1;
    ctx.referee.CurrentPlayer = 2;
    Game().GameType = kFullSnooker;
    Game().OpponentIndex = 7;
    for (int expiry = 1; expiry <= 2; ++expiry) {
        window.clearedMessages.clear();
        ctx.referee.ShotClock = 1;
        TimeOutTimer_Timer();
        // The recorder keeps each box asked for, closed or not, so the count grows to 2. That the
        // older one was closed shows in the cleared titles.
        ASSERT_EQ(window.boxes.size(), static_cast<size_t>(expiry));
        EXPECT_EQ(window.clearedMessages, QStringList{"Too Long"}) << "expiry " << expiry;
    }
    // Emptied so that the title found below can only come from the end of the game.
    window.clearedMessages.clear();
    ctx.referee.Winner = 1;
    SetGameOver(Referee(), true);
    EXPECT_TRUE(window.clearedMessages.contains(QStringLiteral("Too Long"))) << window.clearedMessages.join('|').toStdString();
}

// --------------------------------------------------------- the news reply

TEST_F(DatagramLinkTest, TheNewsServersUserIdReply) {
    struct Case {
        const char* reply;
        int32_t id;
        const char* stored;
    } cases[] = {
        {"ID^77", 77, "77"},
        {"ID^abc", 77, "abc"},
        {"ID^99999999999", 77, "99999999999"},
        {"ID^-5", -5, "-5"},
    };
    // The rows build on each other. "abc" and 99999999999, which is beyond a 32-bit integer, leave
    // the 77 of the first row in place, though the hive keeps the reply's text as it came.
    for (const Case& c : cases) {
        EXPECT_TRUE(TakeUserIdReply(QString::fromUtf8(c.reply)));
        EXPECT_EQ(ctx.link.UserID, c.id) << c.reply;
        EXPECT_EQ(Hive().GetValue(QStringLiteral("ID"), QString()), QString::fromUtf8(c.stored));
    }
    // The word must be exactly "ID" in capitals. Other lines are refused and leave the id at the
    // last row's -5.
    EXPECT_FALSE(TakeUserIdReply(QStringLiteral("id^5")));
    EXPECT_FALSE(TakeUserIdReply(QStringLiteral("IDX^5")));
    EXPECT_EQ(ctx.link.UserID, -5);
}

}  // namespace
