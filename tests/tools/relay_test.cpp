// The relay run as a process on 127.0.0.1, spoken to by bare datagram peers.
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/server_process.h"
#include "support/udp_peer.h"

namespace {

// Gives each test its own relay process, log file and port, so indexes and pairs from one test
// cannot reach another. The helpers send the relay's plain text messages and leave the checking to
// the tests.
class RelayTest : public ::testing::Test {
protected:
    void StartRelay(QStringList extra = {}) {
        log = dir.path() + "/relay.log";
        // Port 0 lets the system pick a free port, which is read back below. A failed assertion
        // here, reached through SetUp, keeps the test body from running.
        ASSERT_TRUE(relay.Start(FELTMARK_RELAY_PROGRAM, QStringList{"--port", "0", "--log", log} + extra))
            << relay.Output().toStdString();
        port = relay.Port("relay");
        ASSERT_GT(port, 0);
    }
    void SetUp() override { StartRelay(); }

    // Signs peer on as user with name; returns its index.
    int SignOn(UdpPeer& peer, int user, const QString& name) {
        peer.Send(port, QStringLiteral("ID^%1^%2^1").arg(user).arg(name));
        const QString reply = peer.Expect("INDEX^");
        // The number follows the six characters of the prefix: INDEX^7 gives 7. Without a reply
        // the text is empty and the result is 0, which is why tests check for an index above 0.
        return reply.mid(6).toInt();
    }
    // Pairs a (user ua, accepting: CONNECT^) with b (index ib, user ub, challenger: GETINDEX^).
    void Pair(UdpPeer& a, int ua, UdpPeer& b, int ib, int ub) {
        // Neither message is waited on here. The caller expects OPPO^ at the peers it cares about,
        // which also shows that the relay has handled both messages.
        a.Send(port, QStringLiteral("CONNECT^ %1^%2").arg(ua).arg(ub));
        b.Send(port, QStringLiteral("GETINDEX^%1^%2").arg(ib).arg(ua));
    }
    QString Log() {
        // Read afresh on each call, since the relay goes on writing while the test runs.
        QFile f(log);
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }

    // Declared before relay, so it is destroyed after it: the folder with the log outlasts the
    // process object that writes there.
    QTemporaryDir dir;
    QString log;
    ServerProcess relay;
    int port = 0;
};

TEST_F(RelayTest, SignOnGivesNewIndexesAndASecondSignOnReplacesTheUsersEntry) {
    UdpPeer ann, bob, ann2;
    const int a = SignOn(ann, 12, "Ann");
    const int b = SignOn(bob, 13, "Bob");
    EXPECT_GT(a, 0);
    EXPECT_GT(b, 0);
    EXPECT_NE(a, b);
    Pair(ann, 12, bob, b, 13);
    EXPECT_EQ(ann.Expect("OPPO^"), QStringLiteral("OPPO^%1").arg(b));

    // Ann signs on again from another socket: a new index, and her old
    // address is no longer hers.
    const int a2 = SignOn(ann2, 12, "Ann");
    EXPECT_GT(a2, 0);
    EXPECT_NE(a2, a);
    // A game datagram starts with the sender's index and a colon, and names the receiver's index
    // between # and the last dot. This one carries Ann's old index and comes from her old socket.
    ann.Send(port, QStringLiteral("%1:0^SHOOT^1]#%2.0001").arg(a).arg(b));
    // Filtered, because Bob's own OPPO^ from the pairing is still waiting and is no fault. The
    // quiet wait also gives the relay time to write the log line checked next.
    EXPECT_TRUE(bob.Quiet().filter(":0^").isEmpty());
    EXPECT_TRUE(Log().contains(QStringLiteral("not signed on as %1").arg(a)));
}

TEST_F(RelayTest, PairsEitherWayRoundAndAgainOnRepeats) {
    // The second round signs the same two users on again from new sockets, so its indexes are new
    // and it must pair them afresh.
    for (bool connectFirst : {true, false}) {
        SCOPED_TRACE(connectFirst);
        UdpPeer ann, bob;
        const int a = SignOn(ann, 21, "Ann");
        const int b = SignOn(bob, 22, "Bob");
        const QString connect = QStringLiteral("CONNECT^ 21^22");
        const QString getIndex = QStringLiteral("GETINDEX^%1^21").arg(b);
        if (connectFirst) {
            ann.Send(port, connect);
            // One half of the pairing must bring no answer by itself; the OPPO^ messages come once
            // both halves are in, whichever was first.
            EXPECT_TRUE(ann.Quiet(200).isEmpty());
            bob.Send(port, getIndex);
        } else {
            bob.Send(port, getIndex);
            EXPECT_TRUE(bob.Quiet(200).isEmpty());
            ann.Send(port, connect);
        }
        EXPECT_EQ(ann.Expect("OPPO^"), QStringLiteral("OPPO^%1").arg(b));
        EXPECT_EQ(bob.Expect("OPPO^"), QStringLiteral("OPPO^%1").arg(a));
        // Repeating one half is enough to have both sides told again, as a client whose OPPO^ was
        // lost would need.
        bob.Send(port, getIndex);
        EXPECT_EQ(ann.Expect("OPPO^"), QStringLiteral("OPPO^%1").arg(b));
        EXPECT_EQ(bob.Expect("OPPO^"), QStringLiteral("OPPO^%1").arg(a));
    }
}

TEST_F(RelayTest, ForwardsOnlyWithinAPairAndOnlyFromTheSignedOnAddress) {
    UdpPeer ann, bob, cid, dan, stranger;
    const int a = SignOn(ann, 31, "Ann");
    const int b = SignOn(bob, 32, "Bob");
    const int c = SignOn(cid, 33, "Cid");
    const int d = SignOn(dan, 34, "Dan");
    Pair(ann, 31, bob, b, 32);
    Pair(cid, 33, dan, d, 34);
    ASSERT_FALSE(ann.Expect("OPPO^").isEmpty());
    ASSERT_FALSE(cid.Expect("OPPO^").isEmpty());
    // Takes the OPPO^ that Bob and Dan got from the pairing; left in place, it would spoil the
    // Quiet checks on them or confuse later reads.
    bob.Receive(300, 1);
    dan.Receive(300, 1);

    // A game datagram with ":", "^", "#" and "." in its payload arrives unchanged.
    const QString shot = QStringLiteral("%1:0^SAY^a:b#c.d^Ann^1^0]SHOOT^1]#%2.0042").arg(a).arg(b);
    ann.Send(port, shot);
    EXPECT_EQ(bob.Expect(QString::number(a) + ":"), shot);
    const QString ack = QStringLiteral("ACKDG0]#%1").arg(a);
    // An acknowledgement names its receiver alone, so the relay has to judge the sender by
    // address. That is what the same text sent by Dan tests further down.
    bob.Send(port, ack);
    EXPECT_EQ(ann.Expect("ACKDG"), ack);

    // Across pairs: Ann to Cid; Dan acknowledging to Ann; a stranger posing as Ann.
    ann.Send(port, QStringLiteral("%1:1^X]#%2.0042").arg(a).arg(c));
    // The very text that reached Ann when Bob sent it; from outside her pair it must go nowhere.
    dan.Send(port, ack);
    stranger.Send(port, QStringLiteral("%1:2^X]#%2.0042").arg(a).arg(b));
    stranger.Send(port, QStringLiteral("]%1").arg(a));
    EXPECT_TRUE(cid.Quiet().isEmpty());
    EXPECT_TRUE(ann.Quiet().isEmpty());
    EXPECT_TRUE(bob.Quiet().isEmpty());
    EXPECT_TRUE(stranger.Quiet().isEmpty());

    // Keep-alives and probes are not answered.
    ann.Send(port, "]");
    ann.Send(port, QStringLiteral("]%1").arg(a));
    ann.Send(port, QStringLiteral("%1]").arg(a));
    EXPECT_TRUE(ann.Quiet().isEmpty());
    EXPECT_TRUE(bob.Quiet().isEmpty());
}

TEST_F(RelayTest, WatchersGetThePairsTrafficAndTalkToIt) {
    UdpPeer ann, bob, wil, other;
    const int a = SignOn(ann, 41, "Ann");
    const int b = SignOn(bob, 42, "Bob");
    const int w = SignOn(wil, 43, "Wil");
    Pair(ann, 41, bob, b, 42);
    ASSERT_FALSE(ann.Expect("OPPO^").isEmpty());
    ASSERT_FALSE(bob.Expect("OPPO^").isEmpty());

    // The fields are the two players' users, the watcher's own index and the game's number, which
    // comes back to both players in GAMEPLEASE^.
    wil.Send(port, QStringLiteral("WATCH^41^42^%1^55").arg(w));
    EXPECT_EQ(ann.Expect("GAMEPLEASE^"), "GAMEPLEASE^55");
    EXPECT_EQ(bob.Expect("GAMEPLEASE^"), "GAMEPLEASE^55");
    const QString joined = "INFO^Wil is now spectating.<br>";
    EXPECT_EQ(ann.Expect("INFO^"), joined);
    EXPECT_EQ(bob.Expect("INFO^"), joined);
    EXPECT_EQ(wil.Expect("INFO^"), joined);

    // Addressed to Bob's index only, yet Wil must get an identical copy.
    const QString shot = QStringLiteral("%1:0^SHOOT^1]#%2.0001").arg(a).arg(b);
    ann.Send(port, shot);
    EXPECT_EQ(bob.Expect(QString::number(a) + ":"), shot);
    EXPECT_EQ(wil.Expect(QString::number(a) + ":"), shot);
    ann.Send(port, QStringLiteral("FETCH^55^%1").arg(a));
    EXPECT_EQ(wil.Expect("FETCH^"), QStringLiteral("FETCH^55^%1").arg(a));

    // A watcher's text carries no index at all: the relay passes it to both players because of who
    // sent it.
    wil.Send(port, "SAY^hello^Wil^1^1]");
    EXPECT_EQ(ann.Expect("SAY^"), "SAY^hello^Wil^1^1]");
    EXPECT_EQ(bob.Expect("SAY^"), "SAY^hello^Wil^1^1]");
    wil.Send(port, "WHO^");
    // WHO^ has two effects: it is passed on to the players, and the relay itself answers the asker
    // with the names.
    EXPECT_EQ(ann.Expect("WHO^"), "WHO^");
    EXPECT_EQ(wil.Expect("INFO^"), "INFO^Playing: Ann, Bob. Watching: Wil<br>");

    // Someone outside the pair hears none of it.
    SignOn(other, 44, "Oli");
    ann.Send(port, shot);
    EXPECT_TRUE(other.Quiet().isEmpty());
    // Takes Wil's copy of the last shot. Otherwise the Quiet check after UNWATCH would find it and
    // fail though nothing new had been forwarded.
    wil.Receive(500, 1);

    wil.Send(port, QStringLiteral("UNWATCH^%1").arg(w));
    EXPECT_EQ(ann.Expect("INFO^"), "INFO^Wil has left.<br>");
    EXPECT_EQ(bob.Expect("INFO^"), "INFO^Wil has left.<br>");
    ann.Send(port, shot);
    EXPECT_TRUE(wil.Quiet().isEmpty());
}

// Starts its own relay instead of using the fixture, because the silence limit must be cut to 1
// for the test to end soon.
TEST(RelaySilence, ASilentWatcherHasLeft) {
    QTemporaryDir dir;
    ServerProcess relay;
    ASSERT_TRUE(relay.Start(FELTMARK_RELAY_PROGRAM, {"--port", "0", "--silence", "1"}));
    const int port = relay.Port("relay");
    UdpPeer ann, bob, wil;
    auto signOn = [&](UdpPeer& p, int user, const QString& name) {
        p.Send(port, QStringLiteral("ID^%1^%2^1").arg(user).arg(name));
        return p.Expect("INDEX^").mid(6).toInt();
    };
    const int a = signOn(ann, 1, "Ann");
    const int b = signOn(bob, 2, "Bob");
    const int w = signOn(wil, 3, "Wil");
    ann.Send(port, "CONNECT^ 1^2");
    bob.Send(port, QStringLiteral("GETINDEX^%1^1").arg(b));
    ASSERT_FALSE(bob.Expect("OPPO^").isEmpty());
    wil.Send(port, QStringLiteral("WATCH^1^2^%1^9").arg(w));
    ASSERT_FALSE(wil.Expect("INFO^").isEmpty());
    // The players keep alive; the watcher says nothing more.
    QString left;
    // Twelve rounds of at most 250 ms give the relay about 3 s to drop Wil. Each round both
    // players send a keep-alive, in its two forms, so that he alone falls silent.
    for (int i = 0; i < 12 && left.isEmpty(); ++i) {
        ann.Send(port, QStringLiteral("]%1").arg(a));
        bob.Send(port, QStringLiteral("%1]").arg(b));
        left = ann.Expect("INFO^Wil has left", 250);
    }
    EXPECT_EQ(left, "INFO^Wil has left.<br>");
    // The players, heard from, are still paired.
    ann.Send(port, QStringLiteral("%1:0^X]#%2.0001").arg(a).arg(b));
    EXPECT_FALSE(bob.Expect(QString::number(a) + ":").isEmpty());
}

// The faults of one run: the log's fault lines without their times.
QStringList FaultRun(quint64 seed, int& received, int& sent) {
    QTemporaryDir dir;
    const QString log = dir.path() + "/relay.log";
    ServerProcess relay;
    EXPECT_TRUE(relay.Start(FELTMARK_RELAY_PROGRAM, {"--port", "0", "--log", log, "--seed", QString::number(seed),
                                                     "--drop", "0.2", "--duplicate", "0.2", "--reorder", "0.2",
                                                     "--delay", "0.2", "--delay-range", "10-60"}));
    const int port = relay.Port("relay");
    UdpPeer ann, bob;
    ann.Send(port, "ID^1^Ann^1");
    // Each sign-on is answered before the next is sent, so the relay sees the same order of
    // datagrams in every run; a seed could not repeat its faults otherwise.
    const int a = ann.Expect("INDEX^").mid(6).toInt();
    bob.Send(port, "ID^2^Bob^1");
    const int b = bob.Expect("INDEX^").mid(6).toInt();
    ann.Send(port, "CONNECT^ 1^2");
    bob.Send(port, QStringLiteral("GETINDEX^%1^1").arg(b));
    EXPECT_FALSE(ann.Expect("OPPO^").isEmpty());
    EXPECT_FALSE(bob.Expect("OPPO^").isEmpty());
    sent = 40;
    received = 0;
    for (int s = 0; s < sent; ++s) {
        // The step number fills both places marked %2: with indexes 1 and 2, step 5 sends
        // 1:5^MOVE^5]#2.0001.
        ann.Send(port, QStringLiteral("%1:%2^MOVE^%2]#%3.0001").arg(a).arg(s).arg(b));
        // 1000 texts never come, so this waits the full 15 ms and paces the sends while counting
        // what arrives.
        received += bob.Receive(15, 1000).size();  // each reaches the relay before the next
    }
    // Collects the stragglers: 1200 ms is far beyond the longest delay of 60 asked for above.
    received += bob.Quiet(1200).size();
    QFile f(log);
    f.open(QIODevice::ReadOnly);
    QStringList faults;
    // Without the time and Bob's port, which differ from run to run.
    static const QRegularExpression stamp("^\\S+ | to \\S+: ");
    for (const QString& line : QString::fromUtf8(f.readAll()).split('\n')) {
        // Works on a copy, as remove changes the string in place. The pattern cuts the leading
        // word and the part naming the destination.
        if (line.contains(" fault ")) faults << QString(line).remove(stamp);
    }
    return faults;
}

TEST(RelayFaults, ASeedReproducesItsFaultsAndTheCountsAddUp) {
    int received1 = 0, received2 = 0, sent = 0;
    const QStringList first = FaultRun(7, received1, sent);
    const QStringList second = FaultRun(7, received2, sent);
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(first.join('\n').toStdString(), second.join('\n').toStdString());
    // Overwrites received2, so the sum at the end uses received1, which belongs to the same run as
    // first.
    const QStringList other = FaultRun(8, received2, sent);
    EXPECT_NE(first.join('\n').toStdString(), other.join('\n').toStdString());

    // The last fault line carries the totals: what Bob received is what was
    // sent, less the dropped, plus the duplicated.
    static const QRegularExpression totals("sent (\\d+), dropped (\\d+), duplicated (\\d+), reordered (\\d+), delayed (\\d+)");
    const QRegularExpressionMatch m = totals.match(first.last());
    ASSERT_TRUE(m.hasMatch()) << first.last().toStdString();
    // The totals stand as of the last fault, and datagrams sent after it are not in them. The sum
    // below therefore starts from the test's own count: 40 sent, 8 dropped and 7 duplicated would
    // leave 39 received.
    EXPECT_LE(m.captured(1).toInt(), sent);
    EXPECT_GT(m.captured(2).toInt(), 0);
    EXPECT_GT(m.captured(4).toInt(), 0);
    EXPECT_EQ(received1, sent - m.captured(2).toInt() + m.captured(3).toInt());
}

TEST(RelayPorts, TwoRelaysRunSideBySide) {
    ServerProcess one, two;
    ASSERT_TRUE(one.Start(FELTMARK_RELAY_PROGRAM, {"--port", "0"}));
    ASSERT_TRUE(two.Start(FELTMARK_RELAY_PROGRAM, {"--port", "0"}));
    EXPECT_NE(one.Port("relay"), two.Port("relay"));
    UdpPeer ann, bob;
    ann.Send(one.Port("relay"), "ID^1^Ann^1");
    bob.Send(two.Port("relay"), "ID^2^Bob^1");
    // Both get index 1 although the other relay has handed it out too: each process counts for
    // itself.
    EXPECT_EQ(ann.Expect("INDEX^"), "INDEX^1");
    EXPECT_EQ(bob.Expect("INDEX^"), "INDEX^1");
    // The same port twice is refused with a reason.
    ServerProcess three;
    // Relay one is still running and holds this port, so Start must fail and the reason must be in
    // the output.
    EXPECT_FALSE(three.Start(FELTMARK_RELAY_PROGRAM, {"--port", QString::number(one.Port("relay"))}));
    EXPECT_TRUE(three.Output().contains("cannot listen")) << three.Output().toStdString();
}

}  // namespace
