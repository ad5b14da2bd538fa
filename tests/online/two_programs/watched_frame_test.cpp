// Two players' whole programs play a Test Snooker frame through the relay
// program while a third watches it (tests/online/link_peer/, --game and
// --watch), with the servers program's game service keeping the watched
// game: the watcher asks the relay for the game, the players upload it on
// the relay's "GAMEPLEASE^", the watcher fetches and loads it, and after
// each later shot (uploaded by its striker and announced by "FETCH^") the
// watcher's table ends bit-identical to the players'. The relay duplicates
// (and reorders) what it passes on; the watcher acknowledges nothing, says
// something in the chat that both players hear, is told who conceded and
// who left, and stops watching. And a watcher who starts from the room's
// live scores, as a player does.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/peer_process.h"
#include "support/watched_frame.h"
#include "support/server_process.h"

namespace {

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
    const QString watcherSays = StopWatching(watcher, ann, stop);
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

    ExpectTheWatcherFollowedEveryShot(ann, bob, watcher, tablesOnly, all);
    if (::testing::Test::HasFailure())
        ADD_FAILURE() << all << WatchedFrameLogs(ann, bob, watcher, dir.path() + "/requests.log");

    // The relay asked the players for the game, which went to the game server
    // and was fetched; duplicates and reordering happened on the way; the
    // watcher stopped watching.
    const QString relayLog = FileText(dir.path() + "/relay.log");
    EXPECT_TRUE(relayLog.contains(QStringLiteral("watches"))) << relayLog.toStdString();
    EXPECT_TRUE(relayLog.contains(QStringLiteral("stopped watching"))) << relayLog.toStdString();
    if (relayFaults.contains(QStringLiteral("--duplicate"))) {
        EXPECT_TRUE(relayLog.contains(QStringLiteral("duplicated")));
    }
    if (relayFaults.contains(QStringLiteral("--reorder"))) {
        EXPECT_TRUE(relayLog.contains(QStringLiteral("reordered")));
    }
    // States went up on the request and after shots, and the watcher asked
    // for them. How many it loaded and how many came after a later strike
    // (passed by) depends on how fast each machine plays, not on the program.
    const QStringList requests = FileText(dir.path() + "/requests.log").split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    int uploads = 0, fetches = 0;
    for (const QString& r : requests) {
        if (!r.contains(QStringLiteral("\tgame\t"))) continue;
        if (r.contains(QStringLiteral("GETGAME^77"))) ++fetches;
        else ++uploads;
    }
    EXPECT_GE(uploads, 3) << requests.join('\n').toStdString();
    EXPECT_GE(fetches, 1) << requests.join('\n').toStdString();
    const QRegularExpressionMatch passed =
        QRegularExpression(QStringLiteral("announcements passed (\\d+)")).match(watcherSays);
    ASSERT_TRUE(passed.hasMatch()) << all;
    EXPECT_LE(passed.captured(1).toInt(), uploads) << requests.join('\n').toStdString();
    const QRegularExpressionMatch passedBy = QRegularExpression(QStringLiteral("states passed by (\\d+)")).match(watcherSays);
    ASSERT_TRUE(passedBy.hasMatch()) << all;
    EXPECT_LE(passedBy.captured(1).toInt(), fetches) << requests.join('\n').toStdString();
    EXPECT_TRUE(QFile::exists(dir.path() + "/servers/states/77.state"));
}

// Two players pair through the servers program's room (a challenge
// accepted), which lists their game on its live scores. A third program
// enters the room once they play, finds the game on the live-scores pane
// and clicks its watch link as a player does: nothing else starts its
// watching. It watches that game: the room's game id is the one it fetches,
// and its table ends as the players' after every shot it sees.
TEST(WatchedFrame, TheLiveScoresWatchLinkStartsWatchingTheRoomsGame) {
    QTemporaryDir dir;
    ServerProcess servers, relay;
    ASSERT_TRUE(servers.Start(FELTMARK_SERVERS_PROGRAM,
                              {"--room", "--room-port", "0", "--web", "--web-port", "0", "--game", "--game-port", "0",
                               "--data", dir.path() + "/servers", "--log", dir.path() + "/requests.log"}))
        << servers.Output().toStdString();
    ASSERT_TRUE(relay.Start(FELTMARK_RELAY_PROGRAM, QStringList{"--port", "0", "--log", dir.path() + "/relay.log"}))
        << relay.Output().toStdString();
    const QStringList ports{"--relay-port", QString::number(relay.Port("relay")), "--game-port",
                            QString::number(servers.Port("game")), "--room-port", QString::number(servers.Port("room")),
                            "--web-port", QString::number(servers.Port("web"))};
    const QStringList frame = QStringList{"--game"} + ports + QStringList{"--opponent", "0", "--shots", "16"};
    PeerProcess ann(frame + QStringList{"--user", "711", "--challenge"});
    PeerProcess bob(frame + QStringList{"--user", "712", "--accept"});
    const auto started = [](const QString& said) { return said.contains(QStringLiteral("started game number")); };
    const bool playing = ann.WaitUntil(started, PeerProcess::kPeerSeconds * 1000) &&
                         bob.WaitUntil(started, PeerProcess::kPeerSeconds * 1000);
    const QString stop = dir.path() + "/stop";
    const QString shots = qEnvironmentVariable("FELTMARK_SHOTS");
    PeerProcess watcher(QStringList{"--watch"} + ports + QStringList{"--user", "713", "--until", stop} +
                        (shots.isEmpty() ? QStringList{} : QStringList{"--picture", shots + "/live_scores_watcher.png"}));
    if (!playing) QFile(stop).open(QIODevice::WriteOnly);
    const QString annSays = ann.Finish(), bobSays = bob.Finish();
    const QString watcherSays = playing ? StopWatching(watcher, ann, stop) : watcher.Finish();
    const std::string all = (annSays + "\n----\n" + bobSays + "\n----\n" + watcherSays + "\n----\n" +
                             servers.Output() + relay.Output())
                                .toStdString();
    ASSERT_TRUE(playing) << all;
    ASSERT_EQ(ann.ExitCode(), 0) << all;
    ASSERT_EQ(bob.ExitCode(), 0) << all;
    ASSERT_EQ(watcher.ExitCode(), 0) << all;

    // The pane listed the players' game; its link asked for the room's game.
    const QString listed = watcherSays.section(QStringLiteral("live scores: "), 1).section(QLatin1Char('\n'), 0, 0);
    EXPECT_TRUE(listed.contains(QStringLiteral(" v "))) << all;
    const QRegularExpressionMatch watching =
        QRegularExpression(QStringLiteral("watching game (\\d+)")).match(watcherSays);
    ASSERT_TRUE(watching.hasMatch()) << all;
    const QString game = watching.captured(1);
    EXPECT_GT(game.toInt(), 0) << all;
    EXPECT_TRUE(FileText(dir.path() + "/relay.log").contains(QStringLiteral(", game ") + game)) << all;
    EXPECT_TRUE(FileText(dir.path() + "/requests.log").contains(QStringLiteral("GETGAME^") + game)) << all;
    EXPECT_TRUE(QFile::exists(dir.path() + "/servers/states/" + game + ".state")) << all;

    ExpectTheWatcherFollowedEveryShot(ann, bob, watcher, false, all);
    if (::testing::Test::HasFailure())
        ADD_FAILURE() << all << WatchedFrameLogs(ann, bob, watcher, dir.path() + "/requests.log");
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
