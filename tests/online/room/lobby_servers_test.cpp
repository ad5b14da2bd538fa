// A lobby window in a room of the servers program, with the relay program,
// both started as processes and stopped by their ids; the other players are
// bare room peers. The room's board and live scores load into the lobby's
// panes, another player's post appears (not one from room 2) and a later
// sign-in gets it, the lobby's moderator shreds it through the post's own
// link, a running game's link asks to watch it and a profile's challenge
// link reaches the challenge. Real time; every wait bounded.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "foundation/hive.h"
#include "foundation/interaction_modes.h"
#include "online/link/link_state.h"
#include "online/lobby/waiting.h"
#include "online/room/room_login.h"
#include "platform/web/web_browser.h"
#include "live_room_window.h"
#include "lobby_fixture.h"
#include "support/room_peer.h"
#include "support/server_process.h"
#include "support/udp_peer.h"

namespace {

class LobbyServersTest : public RoomFixture {
protected:
    void SetUp() override {
        // The lobby's player (the first identity the service meets) may shred.
        QFile rights(dir.path() + QStringLiteral("/rights.txt"));
        ASSERT_TRUE(rights.open(QIODevice::WriteOnly));
        rights.write("6^SHRED\n");
        rights.close();
        // A profile page with a challenge link, as the web service serves it.
        QDir(dir.path()).mkpath(QStringLiteral("web/support"));
        QFile profile(dir.path() + QStringLiteral("/web/support/profile.htm"));
        ASSERT_TRUE(profile.open(QIODevice::WriteOnly));
        profile.write("<html><body><a id=\"c\" href=\"challenge.htm?lvl=3&forpoints=1&wouldwin=12\">Challenge</a>"
                      "<a id=\"x\" href=\"/close.htm\">Close</a></body></html>");
        profile.close();
        ASSERT_TRUE(servers.Start(FELTMARK_SERVERS_PROGRAM,
                                  {"--room", "--room-port", "0", "--web", "--web-port", "0", "--result", "--result-port",
                                   "0", "--data", dir.path()}))
            << servers.Output().toStdString();
        ASSERT_TRUE(relay.Start(FELTMARK_RELAY_PROGRAM, {"--port", "0"})) << relay.Output().toStdString();
        Hive().SetValue(QStringLiteral("RelayPort"), QString::number(relay.Port("relay")));
        ctx.link.ServerIP = QStringLiteral("127.0.0.1");
        ctx.link.myGUID = QStringLiteral("100");
        ctx.room.RoomID = 1;
        InstallRoomReader(nullptr);
        InstallRoomWindow(&live);
        InstallLobbyCalls(&calls);
        // The main window's room sender (the room's input drains on its own timer).
        QObject::connect(&sender, &QTimer::timeout, [] { SendData_Timer(); });
        sender.start(300);
    }
    void TearDown() override {
        InstallLobbyCalls(nullptr);
        ctx.room.RoomSocket.Close();
        live.lobby.reset();
        InstallRoomWindow(&roomWindow);
        servers.Stop();
        relay.Stop();
    }
    QString Base() const { return QStringLiteral("http://127.0.0.1:%1/rooms/1/").arg(servers.Port("web")); }
    static QString Body(platform::WebBrowser* pane) {
        const auto d = pane->Document();
        return d && d->Body() ? d->Body()->innerHTML() : QString();
    }

    QTemporaryDir dir;
    ServerProcess servers, relay;
    LiveRoomWindow live;
    RecordingLobbyCalls calls;
    QTimer sender;
};

TEST_F(LobbyServersTest, TheBoardAndLiveScoresFollowTheRoom) {
    const int port = servers.Port("room");
    Connect(Base(), QStringLiteral("127.0.0.1:%1").arg(port));
    ASSERT_TRUE(live.lobby);
    waiting& w = *live.lobby;
    EXPECT_EQ(Room().lobby->NoticeBoardURL, Base() + QStringLiteral("/noticeboard.htm"));
    ASSERT_TRUE(Until([&] { return Body(w.NoticeBoard).contains(QStringLiteral("Main Room")); }, 15000)) << Body(w.NoticeBoard).toStdString();
    ASSERT_TRUE(Until([&] { return Body(w.LiveScores).contains(QStringLiteral("No games in progress")); }, 10000));
    EXPECT_EQ(Room().lobby->BoardDocument, w.NoticeBoard->Document());

    // Another player's post appears; one in room 2 does not.
    RoomPeer bob(port), far(port);
    bob.Introduce(QStringLiteral("200"), 1);
    far.Introduce(QStringLiteral("300"), 2);
    ASSERT_GE(bob.Read(5).size(), 5);
    ASSERT_GE(far.Read(5).size(), 5);
    far.Send(QStringLiteral("POSTMESSAGE^<p>elsewhere</p>^en]"));
    ASSERT_EQ(far.Read(7).size(), 7);  // post 1, after the six sign-in answers
    bob.Send(QStringLiteral("POSTMESSAGE^<p>Hello room</p>^fr]"));
    ASSERT_TRUE(Until([&] { return Body(w.NoticeBoard).contains(QStringLiteral("Hello room")); }, 10000));
    EXPECT_FALSE(Body(w.NoticeBoard).contains(QStringLiteral("elsewhere")));
    const auto post = w.NoticeBoard->Document()->getElementById(QStringLiteral("p2"));
    ASSERT_TRUE(post) << Body(w.NoticeBoard).toStdString();

    // A later sign-in gets the board with the post.
    RoomPeer cid(port);
    cid.Introduce(QStringLiteral("400"), 1);
    ASSERT_GE(cid.Read(5).size(), 5);
    EXPECT_TRUE(cid.messages[3].contains(QStringLiteral("Hello room")));

    // The moderator follows the post's shred link: gone from every board.
    w.NoticeBoard->FollowLink(QStringLiteral("SHRED?p2"));
    ASSERT_TRUE(Until([&] { return !Body(w.NoticeBoard).contains(QStringLiteral("Hello room")); }, 10000));
    ASSERT_TRUE(Until([&] { return cid.Read(7, 100).contains(QStringLiteral("SHRED^p2")); }, kMustComeMs)) << Lines(cid.messages);

    bob.Send(QStringLiteral("POSTMESSAGE^<p>Good game <b>everyone</b></p>^en]"));
    ASSERT_TRUE(Until([&] { return Body(w.NoticeBoard).contains(QStringLiteral("Good game")); }, 10000));

    // Bob (id 7) accepts Cid's (id 9) challenge: the game shows, and its link
    // asks to watch it with both ids times 7.
    cid.Send(QStringLiteral("CHALLENGE^7^2^3^1^0^0^0^snooker7.scn^517^18]"));
    ASSERT_TRUE(Until([&] {
        bob.Read(static_cast<int>(bob.messages.size()) + 1, 100);
        return bob.messages.join(QLatin1Char('\n')).contains(QStringLiteral("CHALLENGEFROM^9^"));
    }, 5000));
    bob.Send(QStringLiteral("CHALLENGEACCEPTED^Player 7^7^1^ 1^en^en^9^5^2]"));
    ASSERT_TRUE(Until([&] { return Body(w.LiveScores).contains(QStringLiteral("Player 9 v Player 7")); }, 10000))
        << Body(w.LiveScores).toStdString();
    // Bob's program reports the score (Bob its player 1): the game's cell
    // shows it in the order of the link, Cid's first.
    UdpPeer scores;
    scores.Send(servers.Port("result"), QStringLiteral("NEWSCORES^7^9^30^7^1^0^1^15^0^1^120^0^0^0^^]"));
    ASSERT_TRUE(Until([&] { return Body(w.LiveScores).contains(QStringLiteral(">7 - 30<")); }, 10000))
        << Body(w.LiveScores).toStdString();
    w.LiveScores->FollowLink(QStringLiteral("spectate!63!49!1"));
    EXPECT_TRUE(Link().Spectating);
    EXPECT_EQ(Referee().SpectateGameID, 1);
    const QString href = Body(w.LiveScores).section(QStringLiteral("href=\""), 1).section(QLatin1Char('"'), 0, 0);
    EXPECT_EQ(href, QStringLiteral("spectate!63!49!1"));

    // A profile's challenge link reaches the challenge.
    calls.calls.clear();
    Room().lobby->CanChallenge = true;
    w.PlayerProfile->show();
    w.PlayerProfile->Navigate(QStringLiteral("http://127.0.0.1:%1/support/profile.htm").arg(servers.Port("web")));
    ASSERT_TRUE(Until([&] { return Body(w.PlayerProfile).contains(QStringLiteral("Challenge")); }, 10000));
    w.PlayerProfile->FollowLink(QStringLiteral("challenge.htm?lvl=3&forpoints=1&wouldwin=12"));
    EXPECT_EQ(Lines(calls.calls), "CheckChallengeTarget\nCompleteChallenge");
    EXPECT_EQ(ctx.referee.IssuedChallenge.Level, 3);
    EXPECT_EQ(ctx.referee.IssuedChallenge.WouldWin, 12);
    // The lobby as the player sees it, for a person to look at.
    if (const QByteArray shots = qgetenv("FELTMARK_SHOTS"); !shots.isEmpty()) {
        w.show();
        w.resize(1000, 700);
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        w.grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/lobby_pages.png"));
    }
    // Its close link closes the pane.
    w.PlayerProfile->FollowLink(QStringLiteral("/close.htm"));
    ASSERT_TRUE(Until([&] { return w.PlayerProfile->isHidden(); }, 10000));
}

}  // namespace
