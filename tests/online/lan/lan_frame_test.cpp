// Two players on two machines of a LAN play a frame through the servers on
// a third, as the README's "Playing across a LAN" sets it up. The machines
// are network namespaces joined by a bridge (lan_machines.h). The host runs
// the servers program and the relay on every interface at their usual ports
// (the relay checking players with the servers); each player's program runs
// from a program folder built for the host's address (its server.txt) and
// reaches the servers only through it. Both enter the room, one challenges
// the other, the answer "Yes" pairs them on the relay, and they play a Test
// Snooker frame through it while it drops, duplicates and reorders a tenth
// of what it passes on; both tables and referees are the same after every
// shot. A second frame is watched from a third machine: there the players
// pair by the relay's lines and the relay duplicates and reorders but drops
// nothing, since a watcher acknowledges nothing and a lost datagram would
// leave it behind for good.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "online/lan/lan_machines.h"
#include "support/peer_process.h"
#include "support/server_process.h"
#include "support/watched_frame.h"

namespace {

constexpr int kShots = 20;

// A player's program folder as a build for the host's address makes it: the
// built data, with server.txt naming the host. False when it cannot be made.
bool MakeProgramFolder(const QString& folder, const QString& serversAddress) {
    const QDir built(QStringLiteral(FELTMARK_BUILT_DATA_DIR));
    const QString data = folder + QStringLiteral("/data");
    if (!QDir().mkpath(data)) return false;
    for (const QFileInfo& entry : built.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        if (entry.fileName() != QLatin1String("server.txt") &&
            !QFile::link(entry.absoluteFilePath(), data + QLatin1Char('/') + entry.fileName()))
            return false;
    QFile server(data + QStringLiteral("/server.txt"));
    return server.open(QIODevice::WriteOnly) && server.write((serversAddress + QLatin1Char('\n')).toUtf8()) > 0;
}

QString FileText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// With FELTMARK_SHOTS naming a folder, a player's table is saved there as
// it shows the end.
QStringList Picture(const QString& name) {
    const QString shots = qEnvironmentVariable("FELTMARK_SHOTS");
    return shots.isEmpty() ? QStringList{} : QStringList{"--picture", shots + "/" + name};
}

TEST(LanPlay, TwoMachinesPlayAFrameThroughTheHostsRoomAndAFaultyRelay) {
    LanMachines lan(2);
    if (!lan.Error().isEmpty()) GTEST_SKIP() << "no LAN of namespaces: " << lan.Error().toStdString();
    const QString host = LanMachines::HostAddress();

    QTemporaryDir dir;
    ServerProcess servers, relay;
    ASSERT_TRUE(servers.Start(lan.On(0).first(), lan.On(0).mid(1) + QStringList{FELTMARK_SERVERS_PROGRAM, "--address", "0.0.0.0",
                                                                                "--data", dir.filePath("servers")}))
        << servers.Output().toStdString();
    ASSERT_TRUE(relay.Start(lan.On(0).first(),
                            lan.On(0).mid(1) + QStringList{FELTMARK_RELAY_PROGRAM, "--address", "0.0.0.0", "--check",
                                                           "127.0.0.1:2046", "--log", dir.filePath("relay.log"), "--drop",
                                                           "0.1", "--duplicate", "0.1", "--reorder", "0.1", "--seed", "7"}))
        << relay.Output().toStdString();
    // The players' programs are told the usual ports (the settings' own
    // values); the address comes only from their program folders.
    const QStringList ports{"--relay-port", QString::number(relay.Port("relay")), "--room-port",
                            QString::number(servers.Port("room")), "--web-port", QString::number(servers.Port("web")),
                            "--game-port", QString::number(servers.Port("game"))};
    EXPECT_EQ(ports, (QStringList{"--relay-port", "3028", "--room-port", "8002", "--web-port", "8080", "--game-port", "2065"}));
    for (const char* player : {"ann", "bob"})
        ASSERT_TRUE(MakeProgramFolder(dir.filePath(player), host)) << player;

    const QStringList frame = ports + QStringList{"--shots", QString::number(kShots)};
    PeerProcess ann(QStringList{"--game", "--user", "901", "--opponent", "0", "--challenge", "--program-folder",
                                dir.filePath("ann")} + frame + Picture("lan_player1.png"),
                    lan.On(1));
    PeerProcess bob(QStringList{"--game", "--user", "902", "--opponent", "0", "--accept", "--program-folder",
                                dir.filePath("bob")} + frame + Picture("lan_player2.png"),
                    lan.On(2));
    const QString annSays = ann.Finish(), bobSays = bob.Finish();
    const std::string both = (annSays + "\n----\n" + bobSays + "\n----\n" + servers.Output() + relay.Output()).toStdString();
    EXPECT_EQ(ann.ExitCode(), 0) << both;
    EXPECT_EQ(bob.ExitCode(), 0) << both;
    EXPECT_TRUE(annSays.contains(QStringLiteral("servers at ") + host)) << both;
    EXPECT_TRUE(bobSays.contains(QStringLiteral("servers at ") + host)) << both;

    // Paired through the room: one game, the challenger player 1 on both tables.
    EXPECT_TRUE(annSays.contains(QStringLiteral("I am 1"))) << both;
    EXPECT_TRUE(bobSays.contains(QStringLiteral("I am 2"))) << both;
    EXPECT_TRUE(bobSays.contains(QStringLiteral("challenged by "))) << both;

    // The same table and referee after every shot and at every strike.
    const QStringList annRecords = ann.Records(), bobRecords = bob.Records();
    ASSERT_GE(annRecords.size(), 2) << both;
    ASSERT_EQ(annRecords.size(), bobRecords.size()) << both;
    for (qsizetype i = 0; i < annRecords.size(); ++i)
        EXPECT_EQ(annRecords[i].toStdString(), bobRecords[i].toStdString()) << "after shot " << i + 1;
    EXPECT_EQ(ann.Records(".strikes"), bob.Records(".strikes")) << both;
    EXPECT_EQ(ann.Records(".strikes").size(), annRecords.size()) << both;
    EXPECT_TRUE(annSays.contains(QStringLiteral("frame over"))) << both;
    EXPECT_TRUE(bobSays.contains(QStringLiteral("frame over"))) << both;
    EXPECT_TRUE(annSays.contains(QStringLiteral("gone"))) << both;

    // The relay paired the two machines' addresses, and its faults happened.
    const QString relayLog = FileText(dir.filePath("relay.log"));
    EXPECT_TRUE(relayLog.contains(QStringLiteral(" paired "))) << relayLog.toStdString();
    EXPECT_TRUE(relayLog.contains(QStringLiteral("10.79.0.2"))) << relayLog.toStdString();
    EXPECT_TRUE(relayLog.contains(QStringLiteral("10.79.0.3"))) << relayLog.toStdString();
    for (const char* fault : {"dropped", "duplicated", "reordered"})
        EXPECT_TRUE(relayLog.contains(QLatin1String(fault))) << fault;
}

TEST(LanPlay, AThirdMachineWatchesAFrameShotByShot) {
    LanMachines lan(3);
    if (!lan.Error().isEmpty()) GTEST_SKIP() << "no LAN of namespaces: " << lan.Error().toStdString();
    const QString host = LanMachines::HostAddress();

    // The game service alone: the players and the watcher are in no room,
    // so it takes the players' states from wherever they come.
    QTemporaryDir dir;
    ServerProcess servers, relay;
    ASSERT_TRUE(servers.Start(lan.On(0).first(), lan.On(0).mid(1) + QStringList{FELTMARK_SERVERS_PROGRAM, "--address",
                                                                                "0.0.0.0", "--game", "--data",
                                                                                dir.filePath("servers")}))
        << servers.Output().toStdString();
    ASSERT_TRUE(relay.Start(lan.On(0).first(),
                            lan.On(0).mid(1) + QStringList{FELTMARK_RELAY_PROGRAM, "--address", "0.0.0.0", "--log",
                                                           dir.filePath("relay.log"), "--duplicate", "0.1", "--reorder",
                                                           "0.1", "--seed", "5"}))
        << relay.Output().toStdString();
    for (const char* machine : {"ann", "bob", "watcher"})
        ASSERT_TRUE(MakeProgramFolder(dir.filePath(machine), host)) << machine;

    const QStringList ports{"--relay-port", QString::number(relay.Port("relay")), "--game-port",
                            QString::number(servers.Port("game"))};
    const QStringList frame = QStringList{"--game"} + ports + QStringList{"--shots", QString::number(kShots)};
    PeerProcess ann(frame + QStringList{"--user", "911", "--opponent", "912", "--challenge", "--program-folder",
                                        dir.filePath("ann")} + Picture("lan_watched_player1.png"),
                    lan.On(1));
    PeerProcess bob(frame + QStringList{"--user", "912", "--opponent", "911", "--accept", "--program-folder",
                                        dir.filePath("bob")} + Picture("lan_watched_player2.png"),
                    lan.On(2));
    const QString stop = dir.filePath("stop");
    PeerProcess watcher(QStringList{"--watch"} + ports +
                            QStringList{"--user", "913", "--players", "911,912", "--game-id", "77", "--until", stop,
                                        "--program-folder", dir.filePath("watcher")} +
                            Picture("lan_watcher.png"),
                        lan.On(3));
    const QString annSays = ann.Finish(), bobSays = bob.Finish();
    const QString watcherSays = StopWatching(watcher, ann, stop);
    const std::string all = (annSays + "\n----\n" + bobSays + "\n----\n" + watcherSays + "\n----\n" + servers.Output() +
                             relay.Output()).toStdString();
    ASSERT_EQ(ann.ExitCode(), 0) << all;
    ASSERT_EQ(bob.ExitCode(), 0) << all;
    ASSERT_EQ(watcher.ExitCode(), 0) << all;
    for (const QString* said : {&annSays, &bobSays, &watcherSays})
        EXPECT_TRUE(said->contains(QStringLiteral("servers at ") + host)) << all;
    EXPECT_TRUE(watcherSays.contains(QStringLiteral("watching"))) << all;
    EXPECT_EQ(ann.Records(), bob.Records()) << all;
    ExpectTheWatcherFollowedEveryShot(ann, bob, watcher, false, all);
    if (::testing::Test::HasFailure()) ADD_FAILURE() << all;

    const QString relayLog = FileText(dir.filePath("relay.log"));
    // Each signed on from its own machine.
    for (const char* from : {"911, .*\\) from 10\\.79\\.0\\.2:", "912, .*\\) from 10\\.79\\.0\\.3:", "913, .*\\) from 10\\.79\\.0\\.4:"})
        EXPECT_TRUE(relayLog.contains(QRegularExpression(QStringLiteral("signed on \\d+ \\(user ") + QLatin1String(from))))
            << from << "\n" << relayLog.toStdString();
    EXPECT_TRUE(relayLog.contains(QStringLiteral("stopped watching"))) << relayLog.toStdString();
    for (const char* fault : {"duplicated", "reordered"})
        EXPECT_TRUE(relayLog.contains(QLatin1String(fault))) << fault;
}

}  // namespace
