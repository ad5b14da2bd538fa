// Two players' whole programs play a Test Snooker frame through the relay
// program while a third watches it (tests/online/link_peer/, --game and
// --watch), with the servers program's game service keeping the watched
// game: the watcher asks the relay for the game, the players upload it on
// the relay's "GAMEPLEASE^", the watcher fetches and loads it, and after
// each later shot (uploaded by its striker and announced by "FETCH^") the
// watcher's table ends bit-identical to the players'. The relay duplicates
// (and reorders) what it passes on; the watcher acknowledges nothing, says
// something in the chat that both players hear, is told who conceded and
// who left, and stops watching.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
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
                                    "--players", "701,702", "--game-id", "77", "--until", stop, "--say",
                                    "Good luck both"} +
                        picture("watcher.png"));
    const QString annSays = ann.Finish(), bobSays = bob.Finish();
    // The watcher takes in what is still on its way (the players' last shot
    // and their leaving), then stops.
    const QString lastShot = Played(ann).value(Played(ann).size() - 1).section(QStringLiteral(" referee "), 0, 0);
    watcher.WaitUntil(
        [&](const QString& said) {
            const QStringList watched = Played(watcher);
            return said.contains(QStringLiteral("has left")) && !watched.isEmpty() &&
                   watched.last().section(QStringLiteral(" referee "), 0, 0) == lastShot;
        },
        120000);
    QFile(stop).open(QIODevice::WriteOnly);
    const QString watcherSays = watcher.Finish();
    const std::string all = (annSays + "\n----\n" + bobSays + "\n----\n" + watcherSays).toStdString();
    ASSERT_EQ(ann.ExitCode(), 0) << all;
    ASSERT_EQ(bob.ExitCode(), 0) << all;
    ASSERT_EQ(watcher.ExitCode(), 0) << all;
    EXPECT_TRUE(watcherSays.contains(QStringLiteral("watching"))) << all;
    // The watcher's chat reached both players; its boxes speak of the
    // players by name, never as if it were one.
    EXPECT_TRUE(annSays.contains(QStringLiteral(": Good luck both"))) << all;
    EXPECT_TRUE(bobSays.contains(QStringLiteral(": Good luck both"))) << all;
    EXPECT_FALSE(watcherSays.contains(QStringLiteral("You WIN"))) << all;
    EXPECT_TRUE(watcherSays.contains(QRegularExpression(QStringLiteral("box: Frame conceded\\|\\d+\\|Peer 70[12] has conceded this frame"))))
        << all;
    EXPECT_TRUE(watcherSays.contains(QRegularExpression(QStringLiteral("box: A player has left\\|\\d+\\|Peer 702 has left")))) << all;

    // Every shot the watcher saw end ends as on the players' tables, in order,
    // up to the last one. The game server keeps only a game's newest state,
    // so a fetch answered after the next shot has ended brings that shot's
    // state, and the watcher's table passes over it unplayed: at most once.
    QStringList played = Played(ann), watched = Played(watcher);
    ASSERT_EQ(played, Played(bob));
    if (tablesOnly) {
        for (QStringList* lines : {&played, &watched})
            for (QString& l : *lines) l = l.section(QStringLiteral(" referee "), 0, 0);
    }
    ASSERT_GE(watched.size(), 3) << all;
    qsizetype at = played.indexOf(watched.first());
    ASSERT_GE(at, 0) << "the watcher's first shot is none of the players': " << watched.first().toStdString();
    qsizetype passedOver = 0;
    for (const QString& line : watched) {
        ASSERT_LT(at, played.size()) << all;
        const qsizetype later = line == played[at] ? -1 : played.indexOf(line, at + 1);
        if (later > at) {
            passedOver += later - at;
            at = later;
        }
        EXPECT_EQ(line.toStdString(), played[at].toStdString()) << "players' shot " << at + 1;
        ++at;
    }
    EXPECT_LE(passedOver, 1) << "shots the watcher's table passed over";
    EXPECT_EQ(at, played.size()) << "the watcher saw the last shot";
    if (::testing::Test::HasFailure()) ADD_FAILURE() << all;

    // The relay asked the players for the game, which went to the game server
    // and was fetched after each announced shot; duplicates and reordering
    // happened on the way; the watcher stopped watching.
    const QString relayLog = FileText(dir.path() + "/relay.log");
    EXPECT_TRUE(relayLog.contains(QStringLiteral("watches"))) << relayLog.toStdString();
    EXPECT_TRUE(relayLog.contains(QStringLiteral("stopped watching"))) << relayLog.toStdString();
    if (relayFaults.contains(QStringLiteral("--duplicate"))) EXPECT_TRUE(relayLog.contains(QStringLiteral("duplicated")));
    if (relayFaults.contains(QStringLiteral("--reorder"))) EXPECT_TRUE(relayLog.contains(QStringLiteral("reordered")));
    // Each state the players upload (on the request and after each shot
    // they strike) is announced and fetched before the next one goes up,
    // but for the two players' answers to the request, which come back to
    // back, and announcements that reached the watcher after it had struck
    // the next shot (its table is then newer than the state).
    const QStringList requests = FileText(dir.path() + "/requests.log").split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    int uploads = 0, unfetched = 0;
    bool waiting = false;
    for (const QString& r : requests) {
        if (!r.contains(QStringLiteral("\tgame\t"))) continue;
        if (r.contains(QStringLiteral("GETGAME^77"))) {
            waiting = false;
            continue;
        }
        ++uploads;
        if (waiting) ++unfetched;
        waiting = true;
    }
    if (waiting) ++unfetched;
    EXPECT_GE(uploads, 3) << requests.join('\n').toStdString();
    const QRegularExpressionMatch passed =
        QRegularExpression(QStringLiteral("announcements passed (\\d+)")).match(watcherSays);
    ASSERT_TRUE(passed.hasMatch()) << all;
    EXPECT_LE(unfetched, 1 + passed.captured(1).toInt()) << requests.join('\n').toStdString();
    // How many announcements come late depends on how fast the watcher's
    // machine plays the shots, not on the program: a slow watcher may pass
    // over many. Each one passed was a state that went up, announced once.
    EXPECT_LE(passed.captured(1).toInt(), uploads) << requests.join('\n').toStdString();
    EXPECT_TRUE(QFile::exists(dir.path() + "/servers/states/77.state"));
}

TEST(WatchedFrame, TheWatchersTableFollowsEveryLaterShotThroughADuplicatingRelay) {
    WatchTheFrame({"--duplicate", "0.1"}, "duplicating_", true);
}
TEST(WatchedFrame, TheWatchersRefereeFollowsEveryLaterShot) {
    WatchTheFrame({"--duplicate", "0.1"}, "duplicating_", false);
}
TEST(WatchedFrame, AWatcherFollowsEveryLaterShotThroughADuplicatingReorderingRelay) {
    WatchTheFrame({"--duplicate", "0.1", "--reorder", "0.1"}, "reordering_", false);
}

}  // namespace
