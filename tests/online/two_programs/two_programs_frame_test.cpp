// Two players' whole programs (tests/online/link_peer/ with --game), each
// with its main window, frame loop and data folder, play a Test Snooker
// frame through the relay program (their pages from the servers program):
// whoever is on turn aims with the computer's chooser and strikes as a click
// does, and after every shot both tables and both referees are the same to
// the last bit. After twenty shots
// the player on turn concedes; the other is told it has won, the frame is
// over on both tables, and player 2 quits, which player 1 is told. Shorter
// scripted frames play the decisions between the shots (push-out, break
// passed, free ball, shot handed back, miss replayed, tie and toss), chat
// and a concession out of turn, each checked on both tables the same way.
// The same through the room: both programs enter the room of the servers
// program, one challenges the other from the profile's link, the other
// answers "Yes", and the challenge pairs them on the relay and starts the
// game; a new game between them after the frame keeps the link.
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/peer_process.h"
#include "support/server_process.h"

namespace {

constexpr int kShots = 20;

// A player's program: the challenger or the one who accepts.
class GamePeer : public PeerProcess {
public:
    GamePeer(int relayPort, int user, int opponent, bool challenger, const QStringList& more)
        : PeerProcess(QStringList{"--game", "--relay-port", QString::number(relayPort), "--user", QString::number(user),
                                  "--opponent", QString::number(opponent), challenger ? "--challenge" : "--accept"} +
                      more) {}
};

// Both programs' outputs, once both have ended.
struct Pair {
    QString ann, bob;
    std::string Both() const { return (ann + "\n----\n" + bob).toStdString(); }
};

// Runs a pair through a relay (with relayFaults) to the end: the challenger
// Ann (player 1, with annMore) and Bob (with bobMore). Both end well, and
// their tables and referees are the same after every shot. A player who
// concedes out of turn ends the frame on their own table at once, naming no
// winner: with concededOutOfTurn the end is left out of the comparison.
Pair PlayAPair(const QStringList& relayFaults, const QStringList& annMore, const QStringList& bobMore,
               bool concededOutOfTurn = false) {
    Pair pair;
    QTemporaryDir webRoot;
    ServerProcess relay, web;
    const bool started = relay.Start(FELTMARK_RELAY_PROGRAM, QStringList{"--port", "0"} + relayFaults) &&
                         web.Start(FELTMARK_SERVERS_PROGRAM, {"--web", "--web-port", "0", "--data", webRoot.path()});
    EXPECT_TRUE(started) << relay.Output().toStdString() << web.Output().toStdString();
    if (!started) return pair;
    const QStringList pages{"--web-port", QString::number(web.Port("web"))};
    GamePeer ann(relay.Port("relay"), 601, 602, true, pages + annMore);
    GamePeer bob(relay.Port("relay"), 602, 601, false, pages + bobMore);
    pair.ann = ann.Finish();
    pair.bob = bob.Finish();
    EXPECT_EQ(ann.ExitCode(), 0) << pair.Both();
    EXPECT_EQ(bob.ExitCode(), 0) << pair.Both();

    QStringList annRecords = ann.Records(), bobRecords = bob.Records();
    QStringList annStrikes = ann.Records(".strikes"), bobStrikes = bob.Records(".strikes");
    if (concededOutOfTurn) {
        // The conceder's frame is over at once, with no winner named.
        const QRegularExpression end(QStringLiteral(" over \\d winner \\d+"));
        for (QStringList* l : {&annRecords, &bobRecords, &annStrikes, &bobStrikes}) l->replaceInStrings(end, QString());
    }
    EXPECT_GE(annRecords.size(), 2) << pair.Both();
    EXPECT_EQ(annRecords.size(), bobRecords.size()) << pair.Both();
    for (qsizetype i = 0; i < std::min(annRecords.size(), bobRecords.size()); ++i)
        EXPECT_EQ(annRecords[i].toStdString(), bobRecords[i].toStdString()) << "after shot " << i + 1;
    // And the same at every strike, with the player on turn.
    EXPECT_EQ(annStrikes.size(), annRecords.size()) << pair.Both();
    EXPECT_EQ(annStrikes, bobStrikes) << pair.Both();
    // Player 2 quits; player 1 is told.
    EXPECT_TRUE(pair.ann.contains(QStringLiteral("box: |0|Your opponent closed the program."))) << pair.Both();
    EXPECT_TRUE(pair.ann.contains(QStringLiteral("box: Your opponent has left|0|Peer 602 has left"))) << pair.Both();
    EXPECT_TRUE(pair.ann.contains(QStringLiteral("gone"))) << pair.Both();
    return pair;
}

// With FELTMARK_SHOTS naming a folder, player 1's window is saved there
// (picture) as it shows the end.
QStringList Picture(const QString& picture) {
    const QString shots = qEnvironmentVariable("FELTMARK_SHOTS");
    return shots.isEmpty() ? QStringList{} : QStringList{"--picture", shots + "/" + picture};
}

QStringList Scenario(const QString& name, const QStringList& more = {}) {
    return QStringList{"--scenario", name} + more;
}

void PlayTheFrame(const QStringList& relayFaults, const QString& picture) {
    const Pair pair = PlayAPair(relayFaults, QStringList{"--shots", QString::number(kShots)} + Picture(picture),
                                {"--shots", QString::number(kShots)});
    const QString &annSays = pair.ann, &bobSays = pair.bob;
    const std::string both = pair.Both();
    // The frame ends: played out, or conceded in turn after twenty shots and
    // won on the other table.
    const QString won = QStringLiteral("box: You WIN |0|Your opponent has conceded this frame.]");
    if (annSays.contains(QStringLiteral("conceding"))) {
        EXPECT_TRUE(bobSays.contains(won)) << both;
    } else if (bobSays.contains(QStringLiteral("conceding"))) {
        EXPECT_TRUE(annSays.contains(won)) << both;
    } else {
        EXPECT_TRUE(annSays.contains(QStringLiteral(" over 1 "))) << both;
    }
    EXPECT_TRUE(annSays.contains(QStringLiteral("frame over"))) << both;
    EXPECT_TRUE(bobSays.contains(QStringLiteral("frame over"))) << both;
}

TEST(TwoProgramsPlay, ATestSnookerFrameStaysTheSameOnBothTables) { PlayTheFrame({}, "frame.png"); }

// What a peer said after "prefix", up to the end of that line.
QString SaidAfter(const QString& said, const QString& prefix) {
    const qsizetype at = said.indexOf(prefix);
    return at < 0 ? QString() : said.mid(at + prefix.size()).section(QLatin1Char('\n'), 0, 0).trimmed();
}

// The servers program's room and web services and the relay program, with
// the relay's log.
struct RoomAndRelay {
    RoomAndRelay() {
        started = servers.Start(FELTMARK_SERVERS_PROGRAM,
                                {"--room", "--room-port", "0", "--web", "--web-port", "0", "--data", data.path()}) &&
                  relay.Start(FELTMARK_RELAY_PROGRAM, QStringList{"--port", "0", "--log", data.filePath("relay.log")});
        if (started)
            room = {"--room-port", QString::number(servers.Port("room")), "--web-port", QString::number(servers.Port("web"))};
    }
    std::string Output() { return (servers.Output() + relay.Output()).toStdString(); }
    QStringList RelayLog() const {
        QFile f(data.filePath("relay.log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts) : QStringList{};
    }
    QTemporaryDir data;
    ServerProcess servers, relay;
    bool started = false;
    QStringList room;
};

// Every "started game number" line a peer said, each without its prefix.
QStringList GamesStarted(const QString& said) {
    QStringList games;
    const QString prefix = QStringLiteral("started game number ");
    for (const QString& line : said.split(QLatin1Char('\n')))
        if (line.startsWith(prefix)) games << line.mid(prefix.size()).trimmed();
    return games;
}

TEST(TwoProgramsPlay, AChallengeInTheRoomPairsTheProgramsForAFrame) {
    RoomAndRelay net;
    ASSERT_TRUE(net.started) << net.Output();
    const QStringList& room = net.room;
    ServerProcess& relay = net.relay;
    const QString shots = qEnvironmentVariable("FELTMARK_SHOTS");
    // After twenty shots the player on turn concedes, as in the frames above.
    const QStringList frame = room + QStringList{"--shots", QString::number(kShots)};
    GamePeer ann(relay.Port("relay"), 701, 0, true, frame);
    GamePeer bob(relay.Port("relay"), 702, 0, false,
                 frame + (shots.isEmpty() ? QStringList{} : QStringList{"--form-picture", shots + "/answer_form.png"}));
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

// After a frame through the room the challenger chooses "New Game": the
// room passes the challenge to the opponent, who is still playing them; the
// answer's "Yes" starts the next game on the link the two programs keep,
// with the break going to the player who did not break the first game. The
// relay was asked to pair them for the first game only.
TEST(TwoProgramsPlay, ANewGameBetweenLinkedPlayersKeepsTheLinkAndAlternatesTheBreak) {
    RoomAndRelay net;
    ASSERT_TRUE(net.started) << net.Output();
    const QStringList more = net.room + QStringList{"--new-game", "--shots", "3"};
    GamePeer ann(net.relay.Port("relay"), 801, 0, true, more);
    GamePeer bob(net.relay.Port("relay"), 802, 0, false, more);
    const QString annSays = ann.Finish(), bobSays = bob.Finish();
    const std::string both = (annSays + "\n----\n" + bobSays).toStdString();
    EXPECT_EQ(ann.ExitCode(), 0) << both;
    EXPECT_EQ(bob.ExitCode(), 0) << both;

    const QStringList annGames = GamesStarted(annSays), bobGames = GamesStarted(bobSays);
    ASSERT_EQ(annGames.size(), 2) << both;
    ASSERT_EQ(bobGames.size(), 2) << both;
    EXPECT_TRUE(bobSays.contains(QStringLiteral("challenged again by "))) << both;
    for (int g = 0; g < 2; ++g) {
        // The same game on both sides: its number, its players, its breaker.
        EXPECT_EQ(annGames[g].section(QStringLiteral(", I am"), 0, 0), bobGames[g].section(QStringLiteral(", I am"), 0, 0))
            << both;
        EXPECT_EQ(annGames[g].section(QStringLiteral("I am 1, "), 1), bobGames[g].section(QStringLiteral("I am 2, "), 1))
            << both;
    }
    EXPECT_NE(annGames[0].section(QLatin1Char(':'), 0, 0), annGames[1].section(QLatin1Char(':'), 0, 0)) << both;
    // The break changes over: the first game's breaker is tossed for, the
    // second's is the other player, and both are told so.
    const QString firstBreaker = annGames[0].section(QStringLiteral("I am 1, "), 1);
    const QString secondBreaker = annGames[1].section(QStringLiteral("I am 1, "), 1);
    EXPECT_NE(firstBreaker, secondBreaker) << both;
    EXPECT_TRUE(annSays.contains(QStringLiteral("box: Change over|0|"))) << both;
    EXPECT_TRUE(bobSays.contains(QStringLiteral("box: Change over|0|"))) << both;
    // Both frames the same on both tables, shot by shot.
    const QStringList annRecords = ann.Records(), bobRecords = bob.Records();
    ASSERT_GE(annRecords.size(), 4) << both;
    EXPECT_EQ(annRecords, bobRecords) << both;

    // One pairing on the relay, asked for before it and never again.
    const QStringList log = net.RelayLog();
    const QStringList pairings = log.filter(QStringLiteral(" paired "));
    EXPECT_EQ(pairings.size(), 1) << log.join('\n').toStdString();
    const qsizetype paired = log.indexOf(pairings.value(0));
    for (qsizetype i = paired + 1; i < log.size(); ++i) EXPECT_FALSE(log[i].contains(QStringLiteral(" asks "))) << log[i].toStdString();
    EXPECT_FALSE(log.filter(QStringLiteral(" asks ")).isEmpty()) << log.join('\n').toStdString();
    EXPECT_TRUE(annSays.contains(QStringLiteral("gone"))) << both;
}

TEST(TwoProgramsPlay, ATestSnookerFrameStaysTheSameThroughAFaultyRelay) {
    PlayTheFrame({"--drop", "0.1", "--duplicate", "0.1", "--reorder", "0.1", "--seed", "7"}, "faulty_relay.png");
}

// 9 Ball: Ann offers the break, Bob takes it; after the break the player on
// turn claims a push-out, and the other has the pusher shoot again. The
// player on turn after six shots concedes.
TEST(TwoProgramsPlay, ANineBallPushOutIsPlayedAgainOnRequest) {
    const QStringList nine{"--game-type", "5", "--shots", "6"};
    const Pair pair = PlayAPair({}, Scenario("pushout", nine), Scenario("pushout", nine + Picture("you_win.png")));
    const std::string both = pair.Both();
    EXPECT_TRUE(pair.ann.contains(QStringLiteral("passing the break"))) << both;
    EXPECT_TRUE(pair.bob.contains(QStringLiteral("box: Break ?|4|Your opponent has offered you the break]]Will you accept ?")))
        << both;
    EXPECT_TRUE(pair.bob.contains(QStringLiteral("click 30 on Break ?"))) << both;
    EXPECT_TRUE(pair.ann.contains(QStringLiteral("box: Break|627|Peer 602 will break"))) << both;
    // One claims, the other is told and asks for the shot again; the pusher
    // is told.
    const bool annPushed = pair.ann.contains(QStringLiteral("click 7 "));
    const QString& pusher = annPushed ? pair.ann : pair.bob;
    const QString& other = annPushed ? pair.bob : pair.ann;
    const QString pusherName = annPushed ? QStringLiteral("Peer 601") : QStringLiteral("Peer 602");
    EXPECT_TRUE(pusher.contains(QStringLiteral("click 7 "))) << both;
    EXPECT_TRUE(other.contains(QStringLiteral("box: Pushout|0|") + pusherName + " is claiming a pushout.")) << both;
    EXPECT_TRUE(other.contains(QStringLiteral("click 5 "))) << both;
    const QString otherName = annPushed ? QStringLiteral("Peer 602") : QStringLiteral("Peer 601");
    EXPECT_TRUE(pusher.contains(QStringLiteral("box: Shoot again|0|") + otherName +
                                " has asked you to take the next shot."))
        << both;
    // The player on turn after six shots concedes (who that is follows from
    // the shots, which have differed between runs under load); the other's
    // box tells them they won.
    const bool annConceded = pair.ann.contains(QStringLiteral("conceding"));
    EXPECT_NE(annConceded, pair.bob.contains(QStringLiteral("conceding"))) << both;
    EXPECT_TRUE((annConceded ? pair.bob : pair.ann)
                    .contains(QStringLiteral("box: You WIN |0|Your opponent has conceded this frame.]")))
        << both;
}

// Test Snooker: Ann offers the break and Bob declines; Ann fouls leaving
// Bob snookered, who takes the free ball. They chat both ways; Bob concedes
// while Ann is at the table; she completes her visit and the frame ends.
TEST(TwoProgramsPlay, AFreeBallChatAndAConcessionOutOfTurn) {
    const Pair pair = PlayAPair({}, Scenario("freeball", Picture("chat.png")), Scenario("freeball"), true);
    const std::string both = pair.Both();
    EXPECT_TRUE(pair.bob.contains(QStringLiteral("click 31 on Break ?"))) << both;
    EXPECT_TRUE(pair.ann.contains(QStringLiteral("box: You Break|680|Your opponent has declined the offer to break")))
        << both;
    EXPECT_TRUE(pair.bob.contains(QStringLiteral(" - FREE BALL|4|Your opponent has fouled leaving you snookered"))) << both;
    EXPECT_TRUE(pair.bob.contains(QStringLiteral("click 3 "))) << both;
    EXPECT_TRUE(pair.bob.contains(QStringLiteral("playing the free ball"))) << both;
    // Each answers once the other's line shows in their chat view.
    EXPECT_TRUE(pair.bob.contains(QStringLiteral("said Nice snooker, Ann \u00e9"))) << both;
    EXPECT_TRUE(pair.ann.contains(QStringLiteral("said Thanks Bob! 1]"))) << both;
    EXPECT_TRUE(pair.bob.contains(QStringLiteral("conceding out of turn"))) << both;
    EXPECT_TRUE(pair.ann.contains(QStringLiteral("box: You WIN|680|Your opponent has conceded this frame.]REASON:Out of "
                                                 "time, well played]You may complete your break.")))
        << both;
    EXPECT_TRUE(pair.ann.contains(QStringLiteral("frame over, winner 1"))) << both;
}

// Test Snooker: Bob hands the shot back after a snookering foul
// ("PLAYNEXT"); Ann then hits a colour with the red on and Bob has the
// balls put back for her to play again. Ann sets a tie up with Ctrl+F7 and
// touches the black; Bob pots it to tie at 100; the coin is tossed on Ann's
// program and the starter pots the re-spotted black.
TEST(TwoProgramsPlay, AShotHandedBackAMissReplayedAndATieTossed) {
    const Pair pair = PlayAPair({}, Scenario("playnext"), Scenario("playnext"));
    const std::string both = pair.Both();
    EXPECT_TRUE(pair.bob.contains(QStringLiteral("click 10 "))) << both;
    EXPECT_TRUE(pair.ann.contains(QStringLiteral(
        "box: Play Again|0|You have fouled and the other player has requested you play the next shot.")))
        << both;
    EXPECT_TRUE(pair.ann.contains(QStringLiteral("missing the red"))) << both;
    EXPECT_TRUE(pair.bob.contains(QStringLiteral("click 15 "))) << both;
    EXPECT_TRUE(pair.ann.contains(
        QStringLiteral("box: Miss|627|The Other player has asked the referee to reset the balls]You must play again")))
        << both;

    EXPECT_TRUE(pair.ann.contains(QStringLiteral("setting up the tie"))) << both;
    EXPECT_TRUE(pair.bob.contains(QStringLiteral("potting the black"))) << both;
    if (pair.ann.contains(QStringLiteral("box: Tie break|0|A coin has been tossed, you start."))) {
        EXPECT_TRUE(pair.bob.contains(QStringLiteral("box: Tie break|0|A coin has been tossed, your opponent will start")))
            << both;
    } else {
        EXPECT_TRUE(pair.ann.contains(QStringLiteral("box: Tie break|0|A coin has been tossed, your opponent will start.")))
            << both;
        EXPECT_TRUE(pair.bob.contains(QStringLiteral("box: A coin has been tossed|0|You break"))) << both;
    }
    EXPECT_TRUE(pair.ann.contains(QStringLiteral("frame over"))) << both;
    EXPECT_TRUE(pair.bob.contains(QStringLiteral("frame over"))) << both;
}

}  // namespace
