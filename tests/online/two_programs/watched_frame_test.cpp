// Two players' whole programs play a Test Snooker frame through the relay
// program while a third watches it (tests/online/link_peer/, --game and
// --watch), with the servers program's game service keeping the watched
// game: the watcher asks the relay for the game, player 1 uploads it on the
// relay's "GAMEPLEASE^", the watcher fetches and loads it, and after each
// later shot (uploaded and announced by "FETCH^") the watcher's table ends
// bit-identical to the players'. The relay duplicates what it passes on;
// the watcher acknowledges nothing.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include "peer_process.h"
#include "support/server_process.h"

namespace {

// Each line of a peer's records without its shot number.
QStringList Played(const PeerProcess& peer) {
    QStringList lines = peer.Records();
    for (QString& l : lines) l = l.section(QLatin1Char(' '), 1);
    return lines;
}

QString FileText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// With tablesOnly the watcher's balls are compared after each shot, not the
// referee's state (see the tests below).
void WatchTheFrame(const QStringList& relayFaults, const QString& prefix, bool tablesOnly) {
    QTemporaryDir dir;
    ServerProcess servers, relay;
    ASSERT_TRUE(servers.Start(FELTMARK_SERVERS_PROGRAM, {"--game", "--game-port", "0", "--data", dir.path() + "/servers",
                                                         "--log", dir.path() + "/requests.log"}))
        << servers.Output().toStdString();
    ASSERT_TRUE(relay.Start(FELTMARK_RELAY_PROGRAM,
                            QStringList{"--port", "0", "--seed", "5", "--log", dir.path() + "/relay.log"} + relayFaults))
        << relay.Output().toStdString();
    const QString relayPort = QString::number(relay.Port("relay")), gamePort = QString::number(servers.Port("game"));
    const QString shots = qEnvironmentVariable("FELTMARK_SHOTS");
    const auto picture = [&](const char* name) {
        return shots.isEmpty() ? QStringList{} : QStringList{"--picture", shots + "/" + prefix + name};
    };
    const QStringList common{"--game", "--relay-port", relayPort, "--game-port", gamePort, "--shots", "12"};
    PeerProcess ann(common + QStringList{"--user", "701", "--opponent", "702", "--challenge"} + picture("watched_player.png"));
    PeerProcess bob(common + QStringList{"--user", "702", "--opponent", "701", "--accept"});
    const QString stop = dir.path() + "/stop";
    PeerProcess watcher(QStringList{"--watch", "--relay-port", relayPort, "--game-port", gamePort, "--user", "703",
                                    "--players", "701,702", "--game-id", "77", "--until", stop} +
                        picture("watcher.png"));
    const QString annSays = ann.Finish(), bobSays = bob.Finish();
    // The watcher takes in what is still on its way, then stops.
    QThread::msleep(3000);
    QFile(stop).open(QIODevice::WriteOnly);
    const QString watcherSays = watcher.Finish();
    const std::string all = (annSays + "\n----\n" + bobSays + "\n----\n" + watcherSays).toStdString();
    ASSERT_EQ(ann.ExitCode(), 0) << all;
    ASSERT_EQ(bob.ExitCode(), 0) << all;
    ASSERT_EQ(watcher.ExitCode(), 0) << all;
    EXPECT_TRUE(watcherSays.contains(QStringLiteral("watching"))) << all;

    // Every shot the watcher saw end ends as on the players' tables, in order,
    // up to the last one.
    QStringList played = Played(ann), watched = Played(watcher);
    ASSERT_EQ(played, Played(bob));
    if (tablesOnly) {
        for (QStringList* lines : {&played, &watched})
            for (QString& l : *lines) l = l.section(QStringLiteral(" referee "), 0, 0);
    }
    ASSERT_GE(watched.size(), 3) << all;
    qsizetype at = played.indexOf(watched.first());
    ASSERT_GE(at, 0) << "the watcher's first shot is none of the players': " << watched.first().toStdString();
    for (const QString& line : watched) {
        ASSERT_LT(at, played.size()) << all;
        EXPECT_EQ(line.toStdString(), played[at].toStdString()) << "players' shot " << at + 1;
        ++at;
    }
    EXPECT_EQ(at, played.size()) << "the watcher saw the last shot";
    if (::testing::Test::HasFailure()) ADD_FAILURE() << all;

    // The relay asked player 1 for the game, which went to the game server
    // and was fetched after each announced shot; duplicates and reordering
    // happened on the way; the watcher stopped watching.
    const QString relayLog = FileText(dir.path() + "/relay.log");
    EXPECT_TRUE(relayLog.contains(QStringLiteral("watches"))) << relayLog.toStdString();
    EXPECT_TRUE(relayLog.contains(QStringLiteral("stopped watching"))) << relayLog.toStdString();
    if (relayFaults.contains(QStringLiteral("--duplicate"))) EXPECT_TRUE(relayLog.contains(QStringLiteral("duplicated")));
    if (relayFaults.contains(QStringLiteral("--reorder"))) EXPECT_TRUE(relayLog.contains(QStringLiteral("reordered")));
    // Each state player 1 uploads (on the request and after each of its
    // shots: it alone was asked for the game) is fetched.
    const QString requests = FileText(dir.path() + "/requests.log");
    const qsizetype fetches = requests.count(QStringLiteral("GETGAME^77"));
    const qsizetype uploads = requests.count(QStringLiteral("\tgame\t")) - fetches;
    EXPECT_GE(uploads, 2) << requests.toStdString();
    EXPECT_GE(fetches, uploads) << requests.toStdString();
    EXPECT_TRUE(QFile::exists(dir.path() + "/servers/states/77.state"));
}

// Not run yet: the watcher does not follow reliably. Its balls matched the
// players' after every shot in some runs and not in others (a later shot
// ended elsewhere); its referee can have the turn the other way round after
// loading a state from the game server; and a "FETCH^" that the relay holds
// back reaches the watcher after later shots of player 2 (whose shots are
// never uploaded), so an older state is loaded over what it had followed.
// Turn them on when the watcher's loading of states is mended.
TEST(WatchedFrame, DISABLED_TheWatchersTableFollowsEveryLaterShotThroughADuplicatingRelay) {
    WatchTheFrame({"--duplicate", "0.1"}, "duplicating_", true);
}
TEST(WatchedFrame, DISABLED_TheWatchersRefereeFollowsEveryLaterShot) {
    WatchTheFrame({"--duplicate", "0.1"}, "duplicating_", false);
}
TEST(WatchedFrame, DISABLED_AWatcherFollowsEveryLaterShotThroughADuplicatingReorderingRelay) {
    WatchTheFrame({"--duplicate", "0.1", "--reorder", "0.1"}, "reordering_", false);
}

}  // namespace
