#pragma once
// What the tests of a watched frame check of a watcher's program
// (tests/online/link_peer/ with --watch) against the players' programs.
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>
#include <string>

#include "support/peer_process.h"

// Each line of a peer's records without its shot number.
inline QStringList PlayedShots(const PeerProcess& peer) {
    QStringList lines = peer.Records();
    for (QString& l : lines) l = l.section(QLatin1Char(' '), 1);
    return lines;
}

// What the three programs logged and what the servers took, for a failed
// watched frame's report: the order of uploads, announcements and fetches.
inline std::string WatchedFrameLogs(const PeerProcess& ann, const PeerProcess& bob, const PeerProcess& watcher,
                                    const QString& requestsLog) {
    QFile requests(requestsLog);
    QStringList taken;
    // Each request's time, service, source and size, and the start of its text (not its bytes).
    if (requests.open(QIODevice::ReadOnly))
        for (const QString& line : QString::fromUtf8(requests.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList f = line.split(QLatin1Char('\t'));
            taken << (f.mid(0, 4) + QStringList{f.value(5).left(40)}).join(QLatin1Char(' '));
        }
    return ("\n---- first player's log\n" + ann.LogTail() + "\n---- second player's log\n" + bob.LogTail() +
            "\n---- watcher's log\n" + watcher.LogTail() + "\n---- servers' requests\n" + taken.join(QLatin1Char('\n')))
        .toStdString();
}

// Once the players have ended: the watcher takes in what is still on its
// way (the players' last shot and their leaving), then is told to stop (the
// file stop made) and ends. Everything it said.
inline QString StopWatching(PeerProcess& watcher, const PeerProcess& player, const QString& stop) {
    const QString lastShot = PlayedShots(player).value(PlayedShots(player).size() - 1).section(QStringLiteral(" referee "), 0, 0);
    watcher.WaitUntil(
        [&](const QString& said) {
            const QStringList watched = PlayedShots(watcher);
            return said.contains(QStringLiteral("has left")) && !watched.isEmpty() &&
                   watched.last().section(QStringLiteral(" referee "), 0, 0) == lastShot;
        },
        120000);
    QFile(stop).open(QIODevice::WriteOnly);
    return watcher.Finish();
}

// Every shot the watcher saw end ends as on the players' tables, in order,
// from its first to the players' last, none passed over: a state fetched
// after a later strike had come is not loaded (the game server keeps only
// the newest, which may be that later shot's), and the watcher plays every
// shot from the commands. With tablesOnly the balls are compared after each
// shot, not the referee's state. Each strike it played started from the
// players' table and cue, the ball records' flags and the chalk spot
// included.
inline void ExpectTheWatcherFollowedEveryShot(const PeerProcess& ann, const PeerProcess& bob, const PeerProcess& watcher,
                                              bool tablesOnly, const std::string& all) {
    QStringList played = PlayedShots(ann), watched = PlayedShots(watcher);
    ASSERT_EQ(played, PlayedShots(bob));
    if (tablesOnly) {
        for (QStringList* lines : {&played, &watched})
            for (QString& l : *lines) l = l.section(QStringLiteral(" referee "), 0, 0);
    }
    ASSERT_GE(watched.size(), 3) << all;
    const qsizetype first = played.size() - watched.size();
    ASSERT_GE(first, 0) << "the watcher saw more shots than were played";
    for (qsizetype k = 0; k < watched.size(); ++k)
        EXPECT_EQ(watched[k].toStdString(), played[first + k].toStdString()) << "players' shot " << first + k + 1;
    QStringList struck = watcher.Records(QStringLiteral(".strikes"));
    QStringList strikes = ann.Records(QStringLiteral(".strikes"));
    for (QStringList* lines : {&struck, &strikes})
        for (QString& l : *lines) l = l.section(QLatin1Char(' '), 1);
    ASSERT_EQ(struck.size(), watched.size()) << all;
    ASSERT_GE(strikes.size(), played.size());
    for (qsizetype k = 0; k < struck.size(); ++k)
        EXPECT_EQ(struck[k].toStdString(), strikes[first + k].toStdString()) << "players' strike " << first + k + 1;
}
