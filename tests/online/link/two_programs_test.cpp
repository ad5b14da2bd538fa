// Two players' links as two processes (tests/online/link_peer/), paired
// through the relay program, which drops, duplicates, reorders and delays
// what it passes on (seeded): every command of thousands each way arrives
// once and in order.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/server_process.h"

namespace {

constexpr int kCommands = 2000;

// Starts a peer; the test waits for it a bounded while and kills it by its
// process id when it overstays.
void StartPeer(QProcess& peer, int relayPort, int user, int opponent, bool accepting, int seed, int opponentSeed) {
    peer.setProcessChannelMode(QProcess::MergedChannels);
    peer.start(FELTMARK_LINK_PEER_PROGRAM,
               {"--relay-port", QString::number(relayPort), "--user", QString::number(user), "--opponent",
                QString::number(opponent), accepting ? "--accept" : "--challenge", "--commands",
                QString::number(kCommands), "--seed", QString::number(seed), "--opponent-seed",
                QString::number(opponentSeed), "--deadline", "150"});
}

QString Finish(QProcess& peer) {
    if (!peer.waitForFinished(170000)) {
        peer.kill();
        peer.waitForFinished(5000);
    }
    return QString::fromUtf8(peer.readAll());
}

TEST(TwoPrograms, ThousandsOfCommandsEachWayArriveOnceAndInOrderThroughAFaultyRelay) {
    QTemporaryDir dir;
    const QString log = dir.path() + "/relay.log";
    ServerProcess relay;
    ASSERT_TRUE(relay.Start(FELTMARK_RELAY_PROGRAM, {"--port", "0", "--log", log, "--drop", "0.05", "--duplicate", "0.05",
                                                     "--reorder", "0.05", "--delay", "0.05", "--delay-range", "50-400",
                                                     "--seed", "11"}))
        << relay.Output().toStdString();
    QProcess ann, bob;
    StartPeer(ann, relay.Port("relay"), 501, 502, true, 1, 2);
    StartPeer(bob, relay.Port("relay"), 502, 501, false, 2, 1);
    const QString annSays = Finish(ann), bobSays = Finish(bob);
    const QString delivered = QStringLiteral("delivered %1 %2\nok").arg(kCommands - kCommands / 10 + 1).arg(kCommands / 10);
    EXPECT_EQ(ann.exitCode(), 0) << annSays.toStdString();
    EXPECT_TRUE(annSays.contains(delivered)) << annSays.toStdString();
    EXPECT_EQ(bob.exitCode(), 0) << bobSays.toStdString();
    EXPECT_TRUE(bobSays.contains(delivered)) << bobSays.toStdString();

    // Every kind of fault happened on the way.
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString events = QString::fromUtf8(f.readAll());
    for (const char* fault : {"fault dropped", "duplicated", "reordered", "delayed"})
        EXPECT_TRUE(events.contains(QString::fromUtf8(fault))) << fault;
}

}  // namespace
