// The private chat's transport in the lobby: what each received datagram
// does to the chat windows (recorders) and the send queue, the queue's
// timer, the sign-on, the relay-only rule and the Chat button.
#include <gtest/gtest.h>

#include "chat_transport_fixture.h"
#include "grid_fixture.h"
#include "online/link/result_socket.h"
#include "protocol/utf16le_text.h"
#include "rules/referee_state.h"

namespace {

// Passes datagrams to ReceiveChatLine and compares two results: the calls logged by the recording
// chat windows and the answers left in the lobby's chatque. A datagram reads sender id, recipient
// id, line number or CHARS, text, and the sender's name, divided by carets; answers swap the two
// ids. ChatQTimer_Timer later empties the queue towards the relay, while the sign-on bypasses it.
// The tests of blocking, Do Not Disturb and games set that state on the lobby, the menu and the
// referee first, since it is consulted when a datagram arrives. The last test feeds the answers
// back in, to show that two automatic repliers fall silent.
const QString kBlocked = QStringLiteral("This player has temporarily blocked you from chatting with them.");
// As line number 1, this text or the one above counts as a notice and gets no automatic answer.
// The same words under number 2 are treated like any other line.
const QString kBusy = QStringLiteral("This player is not accepting messages at present.");

// One case of the table: the state before, the datagrams received in order, and the complete
// window log and queue expected afterwards.
struct Row {
    const char* name;
    // Windows open before: "17 Bob" entries.
    QStringList open;
    // Ids the player has blocked, each between its own carets: "^8^^17^" blocks 8 and 17.
    QString blocked;
    bool dnd = false;
    bool inGame = false;
    QStringList received;
    QStringList windowCalls;
    QStringList queued;
};

class ChatTransportTest : public ChatTransportFixture {};

TEST_F(ChatTransportTest, EachDatagramReachesItsWindowAndTheQueue) {
    const QString blockedReply = "42^17^1^" + kBlocked + "^Ann";
    const QString busyReply = "42^17^1^" + kBusy + "^Ann";
    const std::vector<Row> rows = {
        {"a new partner's line opens a shown window named by the line and is acknowledged",
         {}, "", false, false, {"17^42^1^hello^Bob"},
         {"Make 17 Bob", "Show 1", "Say 1 1 hello"}, {"42^17^1^ACK"}},
        {"a typing notice opens a hidden window; the first line shows that one",
         {}, "", false, false, {"17^42^CHARS^5^Bob", "17^42^1^hi^Bob"},
         {"Make 17 Bob", "SetChars 1 5 17", "Show 1", "Say 1 1 hi"}, {"42^17^1^ACK"}},
        {"an acknowledgement or an end without a window is dropped, the end unacknowledged",
         {}, "", false, false, {"17^42^3^ACK", "17^42^4^END^Bob"}, {}, {}},
        {"without a name a line matches by id alone", {"17 Bob"}, "", false, false, {"17^42^2^yo"},
         {"Say 1 2 yo"}, {"42^17^2^ACK"}},
        {"without a name a new window takes the room player's name, else 'A moderator'", {}, "", false, false,
         {"23^42^1^a", "99^42^1^b"},
         {"Make 23 Cy", "Show 1", "Say 1 1 a", "Make 99 A moderator", "Show 2", "Say 2 1 b"},
         {"42^23^1^ACK", "42^99^1^ACK"}},
        {"another name of the same id opens a second window", {"17 Bob"}, "", false, false, {"17^42^1^hi^Bobby"},
         {"Make 17 Bobby", "Show 2", "Say 2 1 hi"}, {"42^17^1^ACK"}},
        {"the first of two windows that match takes the line", {"17 Bob", "17 Bob"}, "", false, false,
         {"17^42^4^x^Bob"}, {"Say 1 4 x"}, {"42^17^4^ACK"}},
        {"a line received twice is acknowledged twice", {"17 Bob"}, "", false, false,
         {"17^42^3^again^Bob", "17^42^3^again^Bob"}, {"Say 1 3 again", "Say 1 3 again"},
         {"42^17^3^ACK", "42^17^3^ACK"}},
        {"an acknowledgement reaches its window and nothing is queued", {"17 Bob"}, "", false, false,
         {"17^42^6^ACK"}, {"RXAck 1 6"}, {}},
        {"the partner's end is acknowledged, ends the conversation and is told", {"17 Bob"}, "", false, false,
         {"17^42^5^END^Bob"}, {"EndAcked 1", "Say 1 0 <p><br>Bob left the conversation."}, {"42^17^5^ACK"}},
        {"a blocked sender's lines and typing get the reply, unseen and unacknowledged", {}, "^8^^17^", false, false,
         {"17^42^1^hi^Bob", "17^42^CHARS^3^Bob"}, {}, {blockedReply, blockedReply}},
        {"a blocked sender's acknowledgement still stops the resending; its end is taken", {"17 Bob"}, "^17^",
         false, false, {"17^42^2^ACK", "17^42^3^END^Bob"},
         {"RXAck 1 2", "EndAcked 1", "Say 1 0 <p><br>Bob left the conversation."}, {"42^17^3^ACK"}},
        {"Do Not Disturb without a game: no reply", {}, "", true, false, {"17^42^1^hi^Bob"},
         {"Make 17 Bob", "Show 1", "Say 1 1 hi"}, {"42^17^1^ACK"}},
        {"Do Not Disturb in a game: a reply, and the line still shown and acknowledged", {"17 Bob"}, "", true, true,
         {"17^42^1^hi^Bob", "17^42^CHARS^2^Bob", "17^42^1^ACK"},
         {"Say 1 1 hi", "SetChars 1 2 17", "RXAck 1 1"}, {busyReply, "42^17^1^ACK", busyReply}},
        {"a notice from a blocked sender is dropped without a reply", {}, "^17^", false, false,
         {"17^42^1^" + kBlocked + "^Bob", "17^42^1^" + kBusy + "^Bob"}, {}, {}},
        {"a notice in Do Not Disturb during a game is shown and acknowledged, not answered", {"17 Bob"}, "", true,
         true, {"17^42^1^" + kBusy + "^Bob"}, {"Say 1 1 " + kBusy}, {"42^17^1^ACK"}},
        {"a line like a notice but numbered 2 is answered", {}, "^17^", false, false,
         {"17^42^2^" + kBlocked + "^Bob"}, {}, {blockedReply}},
        {"\"^\" written as &#94; arrives as \"^\"", {"17 Bob"}, "", false, false, {"17^42^2^a&#94;b^Bob"},
         {"Say 1 2 a^b"}, {"42^17^2^ACK"}},
        {"a text without ^ is ignored", {}, "", false, false, {"hello", "]17"}, {}, {}},
        {"\"|\" and \"]\" in a line are kept", {"17 Bob"}, "", false, false, {"17^42^2^a|b]c^Bob"},
         {"Say 1 2 a|b]c"}, {"42^17^2^ACK"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LoadLobbyWindow();
        // Windows are numbered by their place in this list, so it must be empty for each case to
        // begin with window 1 again.
        windows.windows.clear();
        windows.log.clear();
        LobbyState& lobby = Lobby();
        // Gives id 23 a name to be looked up when a line brings none. Id 99 is not in the room and
        // falls back to "A moderator".
        lobby.RoomPlayers[1].ID = 23;
        lobby.RoomPlayers[1].Name = QStringLiteral("Cy");
        lobby.PlayerCount = 1;
        lobby.BlockedPC = row.blocked;
        ui.SetMenuChecked(QStringLiteral("MNUdnd"), row.dnd);
        // A nonzero opponent index means a game is on. Do Not Disturb sends its reply only then.
        ctx.referee.CurrentGame.OpponentIndex = row.inGame ? 7 : 0;
        // Splits at the first space: "17 Bob" becomes id 17 and name "Bob". These windows leave no
        // "Make" in the log, so such a call there comes from a received line.
        for (const QString& w : row.open) windows.Opened(w.section(' ', 0, 0).toInt(), w.section(' ', 1));
        for (const QString& d : row.received) ReceiveChatLine(d);
        // Whole lists are compared, so an extra call or answer fails a case just as a missing one
        // does.
        EXPECT_EQ(Lines(windows.log), Lines(row.windowCalls));
        EXPECT_EQ(Lines(lobby.chatque), Lines(row.queued));
    }
    // Checked once for all cases: ignored input such as "hello" or "]17" must not be reported
    // either.
    EXPECT_EQ(Reports(), QString());
}

TEST_F(ChatTransportTest, ALineReachesTheWindowCleaned) {
    ReceiveChatLine(QStringLiteral("17^42^1^<b onclick=\"x()\">hi</b><script>bad()</script><img src=\"a.png\"><br>^Bob"));
    // A line from a new partner makes three entries, Make, Show and Say; the text is in the third.
    ASSERT_EQ(windows.log.size(), 3);
    const QString said = windows.log[2];
    // The script goes together with its content and the onclick attribute is dropped, while the
    // picture keeps its src. Tag names come out in capitals.
    EXPECT_EQ(said, QStringLiteral("Say 1 1 <B>hi</B><IMG src=\"a.png\"><BR>"));
}

TEST_F(ChatTransportTest, ABrokenDatagramIsLoggedAndNothingIsAcknowledged) {
    windows.Opened(17, QStringLiteral("Bob"));
    // In turn: only two fields, no text, a sender id that is no number, a line number that is
    // none, and the same for an acknowledgement.
    for (const char* d : {"17^42", "17^42^1", "x^42^1^hi^Bob", "17^42^y^hi^Bob", "17^42^z^ACK"}) {
        // The log starts afresh for each datagram, so a match cannot come from the one before.
        ResetLogForTests();
        WriteLog(QString(), true);
        ReceiveChatLine(QString::fromLatin1(d));
        EXPECT_TRUE(LogLines().join('\n').contains(QStringLiteral(" in waiting.chatsock_dataarrival"))) << d;
        EXPECT_TRUE(Lobby().chatque.isEmpty()) << d;
    }
    // Bob's window was open all along, and still none of the five reached it.
    EXPECT_TRUE(windows.log.isEmpty()) << Lines(windows.log);
    // Logged, not shown.
    EXPECT_TRUE(window.boxes.empty());
}

TEST_F(ChatTransportTest, TheQueueLeavesOldestFirstEachItemOneDatagram) {
    BindToRelay();
    EXPECT_TRUE(Lobby().ChatQTimer.isActive());
    EXPECT_EQ(Lobby().ChatQTimer.interval(), 200);
    // Binding starts the queue's timer alone; the sign-on timer waits for StartChatSignOn.
    EXPECT_FALSE(Lobby().ChatXChangeTimer.isActive());
    // The test runs the timer's ticks itself: on a busy machine the real one
    // may fire while the queue is being filled.
    Lobby().ChatQTimer.stop();
    quechat(QStringLiteral("42^17^1^a|b]c^Ann"));
    quechat(QStringLiteral("42^17^1^ACK"));
    quechat(QStringLiteral("42^17^CHARS^3^Ann"));
    EXPECT_TRUE(RelayGot(1, 50).isEmpty());  // queued, not sent
    // One tick sends everything that is waiting, not one item per tick.
    ChatQTimer_Timer();
    EXPECT_TRUE(Lobby().chatque.isEmpty());
    // Three separate datagrams in the order they were queued, with "|" and "]" inside the text
    // unchanged.
    EXPECT_EQ(Lines(RelayGot(3)), Lines({"42^17^1^a|b]c^Ann", "42^17^1^ACK", "42^17^CHARS^3^Ann"}));
}

TEST_F(ChatTransportTest, NoSignOnWhileTheIdIsUnknownThenOneEveryNineSeconds) {
    BindToRelay();
    // Id 0 stands for unknown. Neither the start nor a tick of the timer may sign on with it.
    ctx.link.UserID = 0;
    StartChatSignOn();
    ChatXChangeTimer_Timer();
    EXPECT_TRUE(RelayGot(1, 300).isEmpty());
    ctx.link.UserID = 42;
    StartChatSignOn();
    // The sign-on is "]" and the user's id, sent by StartChatSignOn itself without waiting for the
    // first tick.
    EXPECT_EQ(Lines(RelayGot(1)), "]42");
    EXPECT_TRUE(Lobby().ChatXChangeTimer.isActive());
    EXPECT_EQ(Lobby().ChatXChangeTimer.interval(), 9000);
    ChatXChangeTimer_Timer();
    EXPECT_EQ(Lines(RelayGot(1)), "]42");
    EXPECT_TRUE(Lobby().chatque.isEmpty());  // straight out, not through the queue
}

TEST_F(ChatTransportTest, OnlyTheRelayIsHeard) {
    BindToRelay();
    const quint16 port = static_cast<quint16>(Lobby().ChatSock.LocalPort());
    // Has the same address as the relay but another port, so the address alone cannot tell the two
    // apart.
    QUdpSocket stranger;
    ASSERT_TRUE(stranger.bind(QHostAddress::LocalHost, 0));
    stranger.writeDatagram(Utf16LeBytes(QStringLiteral("17^42^1^forged^Bob")), QHostAddress::LocalHost, port);
    // Waiting for the log entry proves that the datagram did arrive. Without it the empty window
    // log below could just mean that it was still on its way.
    EXPECT_TRUE(Until([&] { return LogLines().join('\n').contains(QStringLiteral("dropped")); }, kMustComeMs));
    EXPECT_TRUE(windows.log.isEmpty());
    relay.writeDatagram(Utf16LeBytes(QStringLiteral("17^42^1^real^Bob")), QHostAddress::LocalHost, port);
    EXPECT_TRUE(Until([&] { return windows.log.size() == 3; }, kMustComeMs));
    EXPECT_EQ(Lines(windows.log), Lines({"Make 17 Bob", "Show 1", "Say 1 1 real"}));
}

// Presses the lobby's Chat button with Bob and Cy in the grid, and records which windows it opens
// and under which name.
class ChatButtonTest : public GridLobbyFixture {
protected:
    ChatButtonTest() {
        InstallChatWindows(&windows);
        AddPlayer(17, QStringLiteral("Bob"));
        AddPlayer(23, QStringLiteral("Cy"));
        ui.iam = QStringLiteral("Ann");
    }
    // The recorder is a member and is destroyed right after this body, so the installed pointer
    // has to be withdrawn here or it would dangle.
    ~ChatButtonTest() override { InstallChatWindows(nullptr); }
    RecordingChatWindows windows;
};

TEST_F(ChatButtonTest, OpensOneWindowPerPartner) {
    // Bits of the second argument, the shift state; both keys together give 3.
    constexpr int kCtrl = 2, kShift = 1;
    // No player selected: the hint.
    BtnChat_MouseDown(1, 0, 0, 0);
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(window.boxes[0].prompt, QStringLiteral("Select a player in the grid, then press 'chat'"));
    EXPECT_EQ(window.boxes[0].title, QStringLiteral("Help"));
    EXPECT_TRUE(controls.calls.isEmpty());
    // A player who left: the pressed look, nothing more.
    Lobby().SelectedPlayerID = 77;
    // Id 77 belongs to no player, so unlike an empty selection it brings no hint and opens no
    // window.
    BtnChat_MouseDown(1, 0, 0, 0);
    EXPECT_EQ(Lines(controls.calls), "Press BtnChat");
    EXPECT_TRUE(windows.log.isEmpty());
    // A new window, then the same one again; Ctrl with Shift is no moderator's.
    Lobby().SelectedPlayerID = 17;
    BtnChat_MouseDown(1, kCtrl | kShift, 0, 0);
    BtnChat_MouseDown(1, 0, 0, 0);
    // One Make for two presses: the second press finds Bob's window and only restores it.
    EXPECT_EQ(Lines(windows.log), Lines({"Make 17 Bob", "Restore 1", "Restore 1"}));
    EXPECT_EQ(windows.windows[0]->opening.MyName, QStringLiteral("Ann"));
    // Ctrl alone: a moderator's window only while Kick shows.
    Lobby().SelectedPlayerID = 23;
    // Kick is not visible yet, so Ctrl has no effect and the window opens under the player's own
    // name.
    BtnChat_MouseDown(1, kCtrl, 0, 0);
    EXPECT_EQ(windows.windows[1]->opening.MyName, QStringLiteral("Ann"));
    // Cy's window has to go, or the next press would restore it instead of opening one as
    // moderator.
    windows.windows.pop_back();
    controls.visibleControls << QStringLiteral("BtnKick");
    BtnChat_MouseDown(1, kCtrl, 0, 0);
    EXPECT_EQ(windows.windows[1]->opening.MyName, QStringLiteral("A Moderator"));
    EXPECT_TRUE(windows.windows[1]->opening.Moderator);
    // Number 2 again, because the removed window had freed that place.
    EXPECT_EQ(windows.log.last(), QStringLiteral("Restore 2"));
}

}  // namespace

namespace {

// Two programs that both answer automatically: this one plays both sides,
// handing each queued datagram to the receiver as the player it is for.
TEST_F(ChatTransportTest, TwoProgramsThatBothAnswerAutomaticallySendOneNoticePerLine) {
    // What differs between the two programs. Everything else is shared, so the loop below swaps
    // these values in before each delivery.
    struct Side {
        int32_t id;
        const char* name;
        QString blocked;
    };
    for (const bool dnd : {false, true}) {
        SCOPED_TRACE(dnd ? "both in Do Not Disturb during a game" : "each blocking the other");
        // In the first round each blocks the other's id; in the second nobody is blocked and both
        // have Do Not Disturb on during a game.
        const Side ann{42, "Ann", dnd ? "" : "^17^"}, bob{17, "Bob", dnd ? "" : "^42^"};
        ui.SetMenuChecked(QStringLiteral("MNUdnd"), dnd);
        ctx.referee.CurrentGame.OpponentIndex = dnd ? 7 : 0;
        LoadLobbyWindow();
        int notices = 0;
        QStringList queue{QStringLiteral("17^42^1^hi^Bob")};
        // The limit of ten turns an endless exchange into a failed test instead of a hang. Two
        // hops are enough: Ann answers "hi" with a notice, and Bob does not answer that notice.
        for (int hop = 0; hop < 10 && !queue.isEmpty(); ++hop) {
            const QString d = queue.takeFirst();
            // The second field is the recipient: "17^42^1^hi^Bob" is handed to Ann, id 42.
            const Side& to = d.section('^', 1, 1).toInt() == ann.id ? ann : bob;
            ctx.link.UserID = to.id;
            ui.iam = QString::fromLatin1(to.name);
            Lobby().BlockedPC = to.blocked;
            ReceiveChatLine(d);
            // Takes the queue and leaves it empty, so the next hop sees only its own answers.
            for (const QString& q : std::exchange(Lobby().chatque, {})) {
                if (q.contains(kBlocked) || q.contains(kBusy)) ++notices;
                // Acknowledgements are not delivered, so only lines and notices keep the exchange
                // going.
                if (!q.endsWith(QLatin1String("^ACK"))) queue << q;
            }
        }
        // One notice for the one line sent: a notice answered by another would raise the count
        // with every hop.
        EXPECT_EQ(notices, 1);
        EXPECT_TRUE(queue.isEmpty());
    }
}

}  // namespace
