// Two players' whole programs (tests/online/link_peer/ with --game), each
// with its main window, frame loop and data folder, play a Test Snooker
// frame through the relay program: whoever is on turn aims with the
// computer's chooser and strikes as a click does, and after every shot both
// tables and both referees are the same to the last bit. After twenty shots
// the player on turn concedes; the other is told it has won, the frame is
// over on both tables, and player 2 quits, which player 1 is told.
// The same through the room: both programs enter the room of the servers
// program, one challenges the other from the profile's link, the other
// answers "Yes", and the challenge pairs them on the relay and starts the
// game.
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/server_process.h"

namespace {

constexpr int kPeerSeconds = 400;
constexpr int kShots = 20;

class GamePeer {
public:
    GamePeer(int relayPort, int user, int opponent, bool challenger, const QStringList& more = {}) {
        records_ = home_.path() + QStringLiteral("/records.txt");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), home_.path() + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.path() + QStringLiteral("/config"));
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(FELTMARK_LINK_PEER_PROGRAM,
                       QStringList{"--game", "--relay-port", QString::number(relayPort), "--user", QString::number(user),
                                   "--opponent", QString::number(opponent), challenger ? "--challenge" : "--accept",
                                   "--records", records_, "--shots", QString::number(kShots), "--deadline",
                                   QString::number(kPeerSeconds)} +
                           more);
    }
    ~GamePeer() { Finish(); }

    // Waits a bounded while for the program; kills it by its process id when
    // it overstays. Returns everything it printed.
    QString Finish() {
        if (process_.state() != QProcess::NotRunning && !process_.waitForFinished((kPeerSeconds + 30) * 1000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
        output_ += QString::fromUtf8(process_.readAll());
        return output_;
    }
    int ExitCode() const { return process_.exitCode(); }
    QStringList Records() const {
        QFile f(records_);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir home_;
    QString records_;
    QProcess process_;
    QString output_;
};

// With FELTMARK_SHOTS naming a folder, player 1's window is saved there
// (picture) as it shows the end.
void PlayTheFrame(const QStringList& relayFaults, const QString& picture) {
    ServerProcess relay;
    ASSERT_TRUE(relay.Start(FELTMARK_RELAY_PROGRAM, QStringList{"--port", "0"} + relayFaults))
        << relay.Output().toStdString();
    const QString shots = qEnvironmentVariable("FELTMARK_SHOTS");
    GamePeer ann(relay.Port("relay"), 601, 602, true,
                 shots.isEmpty() ? QStringList{} : QStringList{"--picture", shots + "/" + picture});
    GamePeer bob(relay.Port("relay"), 602, 601, false);
    const QString annSays = ann.Finish(), bobSays = bob.Finish();
    const std::string both = (annSays + "\n----\n" + bobSays).toStdString();
    EXPECT_EQ(ann.ExitCode(), 0) << both;
    EXPECT_EQ(bob.ExitCode(), 0) << both;

    const QStringList annRecords = ann.Records(), bobRecords = bob.Records();
    ASSERT_GE(annRecords.size(), 2) << both;
    ASSERT_EQ(annRecords.size(), bobRecords.size()) << both;
    for (qsizetype i = 0; i < annRecords.size(); ++i)
        EXPECT_EQ(annRecords[i].toStdString(), bobRecords[i].toStdString()) << "after shot " << i + 1;

    // The frame ends: played out, or conceded in turn after twenty shots and
    // won on the other table.
    const QString won = QStringLiteral("box: You WIN |0|Your opponent has conceded this frame.]");
    if (annSays.contains(QStringLiteral("conceding"))) {
        EXPECT_TRUE(bobSays.contains(won)) << both;
    } else if (bobSays.contains(QStringLiteral("conceding"))) {
        EXPECT_TRUE(annSays.contains(won)) << both;
    } else {
        EXPECT_TRUE(annRecords.last().contains(QStringLiteral(" over 1 "))) << annRecords.last().toStdString();
    }
    EXPECT_TRUE(annSays.contains(QStringLiteral("frame over"))) << both;
    EXPECT_TRUE(bobSays.contains(QStringLiteral("frame over"))) << both;
    // Player 2 quits; player 1 is told.
    EXPECT_TRUE(annSays.contains(QStringLiteral("box: |0|Your opponent closed the program."))) << both;
    EXPECT_TRUE(annSays.contains(QStringLiteral("box: Your opponent has left|0|Peer 602 has left"))) << both;
    EXPECT_TRUE(annSays.contains(QStringLiteral("gone"))) << both;
}

TEST(TwoProgramsPlay, ATestSnookerFrameStaysTheSameOnBothTables) { PlayTheFrame({}, "frame.png"); }

// What a peer said after "prefix", up to the end of that line.
QString SaidAfter(const QString& said, const QString& prefix) {
    const qsizetype at = said.indexOf(prefix);
    return at < 0 ? QString() : said.mid(at + prefix.size()).section(QLatin1Char('\n'), 0, 0).trimmed();
}

TEST(TwoProgramsPlay, AChallengeInTheRoomPairsTheProgramsForAFrame) {
    QTemporaryDir data;
    // Ids 1 to 5 name the computer's levels: the room's players here start at 701.
    QFile accounts(data.path() + QStringLiteral("/accounts.txt"));
    ASSERT_TRUE(accounts.open(QIODevice::WriteOnly));
    accounts.write("700^-^Host^^\n");
    accounts.close();
    ServerProcess servers, relay;
    ASSERT_TRUE(servers.Start(FELTMARK_SERVERS_PROGRAM, {"--room", "--room-port", "0", "--web", "--web-port", "0", "--data",
                                                         data.path()}))
        << servers.Output().toStdString();
    ASSERT_TRUE(relay.Start(FELTMARK_RELAY_PROGRAM, QStringList{"--port", "0"})) << relay.Output().toStdString();
    const QStringList room = {"--room-port", QString::number(servers.Port("room")), "--web-port",
                              QString::number(servers.Port("web"))};
    const QString shots = qEnvironmentVariable("FELTMARK_SHOTS");
    GamePeer ann(relay.Port("relay"), 701, 0, true, room);
    GamePeer bob(relay.Port("relay"), 702, 0, false,
                 room + (shots.isEmpty() ? QStringList{} : QStringList{"--form-picture", shots + "/answer_form.png"}));
    const QString annSays = ann.Finish(), bobSays = bob.Finish();
    const std::string both = (annSays + "\n----\n" + bobSays).toStdString();
    EXPECT_EQ(ann.ExitCode(), 0) << both;
    EXPECT_EQ(bob.ExitCode(), 0) << both;

    // One challenge number on both sides; the challenger is player 1 on both tables.
    const QString annGame = SaidAfter(annSays, QStringLiteral("started game number "));
    const QString bobGame = SaidAfter(bobSays, QStringLiteral("started game number "));
    ASSERT_FALSE(annGame.isEmpty()) << both;
    EXPECT_EQ(annGame.section(QLatin1Char(','), 0, 0), bobGame.section(QLatin1Char(','), 0, 0)) << both;
    EXPECT_EQ(annGame.section(QLatin1Char(':'), 0, 0),
              SaidAfter(bobSays, QStringLiteral("with game number "))) << both;
    const QString annName = QStringLiteral("Player ") + SaidAfter(annSays, QStringLiteral("in the room as ")).section(QLatin1Char(','), 0, 0);
    EXPECT_TRUE(annGame.contains(QStringLiteral("player 1 ") + annName + QStringLiteral(","))) << both;
    EXPECT_TRUE(bobGame.contains(QStringLiteral("player 1 ") + annName + QStringLiteral(","))) << both;
    EXPECT_TRUE(annGame.contains(QStringLiteral("I am 1"))) << both;
    EXPECT_TRUE(bobGame.contains(QStringLiteral("I am 2"))) << both;
    EXPECT_EQ(annGame.section(QStringLiteral("I am 1, "), 1), bobGame.section(QStringLiteral("I am 2, "), 1)) << both;
    EXPECT_TRUE(SaidAfter(bobSays, QStringLiteral("challenged by ")).startsWith(annName)) << both;

    const QStringList annRecords = ann.Records(), bobRecords = bob.Records();
    ASSERT_GE(annRecords.size(), 2) << both;
    ASSERT_EQ(annRecords.size(), bobRecords.size()) << both;
    for (qsizetype i = 0; i < annRecords.size(); ++i)
        EXPECT_EQ(annRecords[i].toStdString(), bobRecords[i].toStdString()) << "after shot " << i + 1;
    EXPECT_TRUE(annSays.contains(QStringLiteral("frame over"))) << both;
    EXPECT_TRUE(bobSays.contains(QStringLiteral("frame over"))) << both;
    EXPECT_TRUE(annSays.contains(QStringLiteral("gone"))) << both;
}

TEST(TwoProgramsPlay, ATestSnookerFrameStaysTheSameThroughAFaultyRelay) {
    PlayTheFrame({"--drop", "0.1", "--duplicate", "0.1", "--reorder", "0.1", "--seed", "7"}, "faulty_relay.png");
}

}  // namespace
