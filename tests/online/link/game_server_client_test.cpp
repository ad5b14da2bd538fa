// The game server's client: the game-state datagram's bound and layout; the
// requests and their timers; every reply, from a bare socket of the test
// playing the game server; and a ranked game's state stored on the servers
// program and fetched back.
#include <QCoreApplication>
#include <QFile>
#include <QNetworkDatagram>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include "foundation/hive.h"
#include "foundation/log.h"
#include "online/link/game_server_client.h"
#include "protocol/game_state_datagram.h"
#include "online/link/link_window.h"
#include "platform/system/ansi.h"
#include "platform/system/clock.h"
#include "rules/rules_recorders.h"
#include "context/game_context.h"
#include "support/event_waits.h"
#include "support/server_process.h"
#include "support/test_folders.h"
#include "support/recording_window.h"
#include "support/recording_link_window.h"

namespace {

// Makes file contents that are the same in every run, so a round trip can be compared byte for
// byte. For example, i = 40 gives (280 + 3) % 251 = 32. Without the i / 13 term the bytes would
// repeat exactly after 251.
QByteArray Pattern(qsizetype n) {
    QByteArray b(n, '\0');
    for (qsizetype i = 0; i < n; ++i) b[i] = static_cast<char>((i * 7 + i / 13) % 251);
    return b;
}

// A state datagram with the bound field replaced.
QByteArray WithBound(QByteArray d, quint16 bound) {
    // The bound sits just before the closing 0 byte, low byte first: 5061 is 0x13C5 and is stored
    // as C5 13. The stream and the id stay untouched, so a test can tell a refusal for the bound
    // from one for the content.
    d[d.size() - 3] = static_cast<char>(bound & 0xFF);
    d[d.size() - 2] = static_cast<char>(bound >> 8);
    return d;
}

TEST(GameStateDatagram, TheBoundRoundsHalvesToEvenAndFilesOver7909BytesAreNotSent) {
    const struct {
        qsizetype length;
        int32_t bound;
    } rows[] = {{51, 62}, {151, 164}, {5000, 5061}, {7909, 7999}, {7910, 8000}, {1, 12}};
    for (const auto& r : rows) EXPECT_EQ(GameStateBound(r.length), r.bound) << r.length;

    const QByteArray file = Pattern(5000);
    // The four bytes of this id all differ, so a wrong byte order would show in the trailer
    // compared below.
    const std::optional<QByteArray> d = MakeGameStateDatagram(0x01020304, file);
    ASSERT_TRUE(d);
    // The stream, then the id and the bound little-endian, then a 0.
    EXPECT_EQ(d->right(7), QByteArray("\x04\x03\x02\x01\xc5\x13\x00", 7));
    const std::optional<GameStateTrailer> t = ReadGameStateTrailer(*d);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->id, 0x01020304);
    EXPECT_EQ(t->bound, 5061);
    EXPECT_EQ(UncompressGameState(t->stream, t->bound), file);
    // Too small a bound, a broken stream, and a datagram under 8 bytes.
    EXPECT_FALSE(UncompressGameState(t->stream, 4999));
    EXPECT_FALSE(UncompressGameState(t->stream.left(20), t->bound));
    EXPECT_FALSE(ReadGameStateTrailer(QByteArray(7, 'x')));
    // Eight bytes are the seven of the trailer and one of stream. Reading the trailer checks the
    // length only; whether the stream can be unpacked shows later, in UncompressGameState.
    EXPECT_TRUE(ReadGameStateTrailer(QByteArray(8, 'x')));
}

// A link window whose input box lets the test act while the player types.
class AskingLinkWindow : public RecordingLinkWindow {
public:
    QString InputBox(const QString& prompt, const QString& title) override {
        // The callback runs before the base class answers, so by the time the call shows up in the
        // recorded calls, everything done "while typing" is over. With no callback set, this
        // behaves as the plain recording window.
        if (whileAsking) whileAsking();
        return RecordingLinkWindow::InputBox(prompt, title);
    }
    std::function<void()> whileAsking;
};

// Fixture with a real UDP socket on the local host in the server's place. The tests call the timer
// functions by hand, and what the client sends is collected by Got. A test must have collected at
// least one datagram before it calls Reply, because the client's port is learned from the sender
// of what arrives.
class GameServerClientTest : public ::testing::Test {
protected:
    GameServerClientTest() {
        SetWindowServices(&window);
        InstallLinkWindow(&linkWindow);
        InstallRulesWindow(&ui);
        ResetLogForTests();
        WriteLog(QStringLiteral("test"), true);
        // Port 0 lets the system choose a free port; the client is pointed at the chosen one
        // below, so this bind has to come first.
        server.bind(QHostAddress::LocalHost, 0);
        ctx.link.ServerIP = QStringLiteral("127.0.0.1");
        ctx.link.ArSocket.SetRemoteHost(QStringLiteral("127.0.0.1"));
        ctx.link.ArSocket.SetRemotePort(server.localPort());
        ctx.link.ArSocket.Bind(0);
        ctx.link.ArSocket.DataArrival = [](int n) { ArSocket_DataArrival(n); };
        // Three records serve two players, because players are numbered from 1.
        ctx.referee.Players.assign(3, PlayerRecord{});
        ctx.referee.NumPlayers = 2;
        ui.currentMode = 1;
    }
    ~GameServerClientTest() override {
        SetWindowServices(nullptr);
        InstallLinkWindow(nullptr);
        InstallRulesWindow(nullptr);
        // The constructor installs no clock, but a test may install one of its own. A failed
        // ASSERT leaves such a test early, and this keeps the global pointer from outliving the
        // test's clock.
        platform::SetClock(nullptr);
        ResetLogForTests();
    }

    // What the server got since the last call, waiting for count datagrams.
    QList<QByteArray> Got(int count = 0) {
        // The condition itself empties the socket, so datagrams gather in got_ however the wait
        // ends. The count is a minimum: more may be returned, which is why callers check the exact
        // size as well.
        Until([&] {
            while (server.hasPendingDatagrams()) {
                const QNetworkDatagram d = server.receiveDatagram();
                got_ << d.data();
                clientPort_ = static_cast<quint16>(d.senderPort());
            }
            return got_.size() >= count;
        }, count == 0 ? 50 : 3000);
        QList<QByteArray> out = got_;
        got_.clear();
        return out;
    }
    QStringList GotText(int count = 0) {
        QStringList out;
        for (const QByteArray& b : Got(count)) out << platform::FromAnsi(b);
        return out;
    }
    // The server answers the client; the client's arrival event runs.
    void Reply(const QByteArray& bytes) {
        // A failing ASSERT leaves only this helper, not the test that called it. The port is 0 as
        // long as Got has received nothing.
        ASSERT_NE(clientPort_, 0);
        server.writeDatagram(bytes, QHostAddress::LocalHost, clientPort_);
        const size_t before = window.boxes.size();
        Q_UNUSED(before);
        // The condition never holds, so events are processed for the full 150 ms. The tests that
        // expect a reply to change nothing need this time too, or they would look before the reply
        // had arrived.
        Until([] { return false; }, 150);
    }
    void Reply(const QString& text) { Reply(platform::ToAnsi(text)); }
    // A first request, so that the server knows the client's port.
    void Introduce() {
        // The greeting is taken out of the queue again, so the datagrams a test counts afterwards
        // are its own.
        SendGameServerText(QStringLiteral("HELLO"));
        ASSERT_EQ(GotText(1), QStringList{"HELLO"});
    }
    static QString ReadLog() { return RunLogLines().join(QLatin1Char('\n')); }
    // The optional must hold a value here, so the file has to be small enough for a datagram; the
    // tests pass 100 or 200 bytes.
    QByteArray StateFor(int32_t id, const QByteArray& file) { return *MakeGameStateDatagram(id, file); }

    GameContext ctx;
    TestFolders folders;
    RecordingWindow window;
    RecordingLinkWindow linkWindow;
    RecordingRulesWindow ui;
    QUdpSocket server;

private:
    QList<QByteArray> got_;
    quint16 clientPort_ = 0;
};

TEST_F(GameServerClientTest, FiveGameIdRequestsThenTheSystemBoxAndAGameIdStartsTheGameWithBallInHand) {
    StartGameIdRequest();
    EXPECT_TRUE(linkWindow.TimerOn(GameServerTimer::Tmr_GGID));
    // Starting the request only turns the timer on, and each tick sends one datagram. The fifth
    // tick also stops the timer and brings the message box.
    for (int i = 0; i < 5; ++i) Tmr_GGID_Timer();
    const QStringList sent = GotText(5);
    ASSERT_EQ(sent.size(), 5);
    for (const QString& s : sent) EXPECT_TRUE(s.contains(QRegularExpression(QStringLiteral("^GGID\\^\\d+$")))) << s.toStdString();
    EXPECT_FALSE(linkWindow.TimerOn(GameServerTimer::Tmr_GGID));
    EXPECT_EQ(window.plainMessages,
              QStringList{"Feltmark: Could not contact the server.. Please check your Internet connection and try again."});

    // The reply appends "Game ID:4321" to the caption it finds, so the blank at the end is what
    // separates the two in the result.
    linkWindow.caption = QStringLiteral("Feltmark ");
    StartGameIdRequest();
    Reply(QStringLiteral("GAMEID^4321"));
    EXPECT_FALSE(linkWindow.TimerOn(GameServerTimer::Tmr_GGID));
    EXPECT_EQ(ctx.referee.GameID, 4321);
    EXPECT_TRUE(ctx.referee.Player(2).IsComputer);
    EXPECT_TRUE(ctx.referee.CurrentGame.ForPoints);
    EXPECT_TRUE(ctx.table.Ball(1).Respot);
    EXPECT_EQ(ui.currentMode, 3);
    EXPECT_EQ(linkWindow.caption, QStringLiteral("Feltmark Game ID:4321"));
    EXPECT_TRUE(linkWindow.calls.contains(QStringLiteral("RedrawScorePanel")));

    // A second id only stops the requests; with an id the timer only reports.
    StartGameIdRequest();
    Reply(QStringLiteral("GAMEID^999"));
    EXPECT_EQ(ctx.referee.GameID, 4321);
    EXPECT_FALSE(linkWindow.TimerOn(GameServerTimer::Tmr_GGID));
    Tmr_GGID_Timer();
    EXPECT_TRUE(GotText().isEmpty());
    EXPECT_TRUE(ReadLog().contains(QStringLiteral("gameid was already:4321")));
}

TEST_F(GameServerClientTest, FetchTicksDuringAShotDoNotCountAndTheFourthTryGivesUp) {
    for (const bool watching : {false, true}) {
        SCOPED_TRACE(watching);
        window.boxes.clear();
        window.clearedMessages.clear();
        ctx.link.Spectating = watching;
        ctx.referee.GameID = 77;
        // The recorder keeps its count through both rounds of the loop, so only the difference
        // from this value tells what the round did.
        const int newGames = ui.newGames;
        platform::FixedClock clock;
        platform::SetClock(&clock);
        StartGameFetch();
        // With the mode at 22 a shot is running. The tick then sends nothing and leaves ggtry at
        // 0, so a long shot does not use up the four tries.
        ui.currentMode = 22;
        GetGameTimer_Timer();
        EXPECT_EQ(ctx.link.ggtry, 0);
        EXPECT_TRUE(GotText().isEmpty());
        ui.currentMode = 1;
        const double before = clock.MonotonicSeconds();
        for (int i = 0; i < 4; ++i) GetGameTimer_Timer();
        EXPECT_EQ(GotText(4), QStringList(4, QStringLiteral("GETGAME^77")));
        EXPECT_FALSE(linkWindow.TimerOn(GameServerTimer::getgametimer));
        EXPECT_EQ(ctx.link.ggtry, 0);
        const QStringList boxes = Boxes(window);
        // Four boxes report the tries and the fifth the outcome. The assertion also guards the
        // indexing of boxes[4] below.
        ASSERT_GE(boxes.size(), 5);
        EXPECT_EQ(boxes[0], QStringLiteral("|627|Fetching game state 77 try 1"));
        EXPECT_EQ(boxes[3], QStringLiteral("|627|Fetching game state 77 try 4"));
        if (watching) {
            // A watcher only gets a notice and keeps the game id. A player whose own game can't be
            // restored gets the critical box, loses the id and is given a new game.
            EXPECT_EQ(boxes[4], QStringLiteral("|627|didn't receive game state 77"));
            EXPECT_EQ(ctx.referee.GameID, 77);
            EXPECT_EQ(ui.newGames, newGames);
        } else {
            EXPECT_EQ(boxes[4].toStdString(), QStringLiteral("Sorry|0|It isn't possible to restore your 'for points' game at this time, "
                                               "Please check your Internet connection and try later\r\n\r\nMeanwhile you may "
                                               "play for fun.").toStdString());
            EXPECT_TRUE(window.boxes[4].options.Critical);
            EXPECT_EQ(window.clearedMessages, QStringList{QString()});
            // The four ticks together move the test's clock by two seconds. Measured on the fixed
            // clock, the figure does not depend on how fast the machine is.
            EXPECT_DOUBLE_EQ(clock.MonotonicSeconds() - before, 2.0);
            EXPECT_EQ(ctx.referee.GameID, 0);
            EXPECT_EQ(ui.newGames, newGames + 1);
        }
        // The clock is local to the loop body, so it must be taken out before the round ends and
        // destroys it.
        platform::SetClock(nullptr);
    }
}

TEST_F(GameServerClientTest, StatesAreJudgedByTheirLastSevenBytes) {
    Introduce();
    // 100 bytes fit a buffer of 101.
    const QByteArray file = Pattern(100);
    const QString ar = folders.dataFolder + QStringLiteral("ar.dat");
    const struct {
        const char* name;
        quint16 bound;  // 0: the datagram's own
        bool watching;
        bool taken;
    } rows[] = {{"own bound", 0, false, true},  {"101", 101, false, true},  {"7999", 7999, false, true},
                {"100", 100, false, false},      {"8000", 8000, false, false}, {"100 watching", 100, true, false},
                {"8000 watching", 8000, true, false}};
    // Every row sends the same 100-byte file, whose own bound is 112. Only the bound field
    // changes, so 7999 is taken and 8000 refused although the stream is identical.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        window.boxes.clear();
        linkWindow.calls.clear();
        // With the file of the previous row gone, its existence afterwards shows whether this
        // reply was stored.
        QFile::remove(ar);
        ctx.link.Spectating = r.watching;
        ctx.referee.GameID = 55;
        Hive().SetValue(QStringLiteral("GameID"), QStringLiteral("55"));
        // A state is taken only while GotGame is false. Left set by an earlier row, it would have
        // the next state dropped whatever its bound.
        ctx.link.GotGame = false;
        ui.currentMode = 1;
        QByteArray d = StateFor(55, file);
        if (r.bound) d = WithBound(d, r.bound);
        Reply(d);
        if (r.taken) {
            QFile f(ar);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            // Exactly the uncompressed bytes, not the buffer.
            EXPECT_EQ(f.readAll(), file);
            EXPECT_TRUE(linkWindow.calls.contains(QStringLiteral("LoadState %1 1").arg(ar)));
            EXPECT_TRUE(ctx.link.GotGame);
            EXPECT_TRUE(ctx.link.GotSpectateGame);
        } else {
            EXPECT_FALSE(QFile::exists(ar));
            // A refused state is silent for a watcher, and the id stays. For a player it ends the
            // game: the box appears, and the id is cleared both in memory and in the stored
            // settings, so the next start does not ask for it again.
            if (r.watching) {
                EXPECT_TRUE(window.boxes.empty());
                EXPECT_EQ(ctx.referee.GameID, 55);
            } else {
                ASSERT_EQ(window.boxes.size(), 1u);
                EXPECT_EQ(window.boxes[0].title, QStringLiteral("Game Over"));
                EXPECT_EQ(ctx.referee.GameID, 0);
                EXPECT_EQ(Hive().GetValue(QStringLiteral("GameID"), QString()), QStringLiteral("0"));
            }
        }
    }

    // A second state for the same request is dropped.
    linkWindow.calls.clear();
    ctx.link.Spectating = false;
    ctx.referee.GameID = 55;
    ctx.link.GotGame = false;
    Reply(StateFor(55, file));
    Reply(StateFor(55, file));
    EXPECT_EQ(linkWindow.calls.count(QStringLiteral("LoadState %1 1").arg(ar)), 1);

    // Another game's state is dropped and logged; a text that is no reply is
    // judged as a state; under 8 bytes takes the error path.
    ctx.link.GotGame = false;
    linkWindow.calls.clear();
    window.boxes.clear();
    Reply(StateFor(56, file));
    EXPECT_TRUE(linkWindow.calls.isEmpty());
    EXPECT_TRUE(ReadLog().contains(QStringLiteral("Game state 56 dropped: fetching 55")));
    // Read as a trailer, the last seven characters " SERVER" give the id 0x52455320, which is not
    // 55, so nothing is loaded.
    Reply(QStringLiteral("HELLO THERE, SERVER"));
    EXPECT_TRUE(linkWindow.calls.isEmpty());
    Reply(QStringLiteral("OOPS"));
    EXPECT_TRUE(ReadLog().contains(QStringLiteral(" at 2 in arsocket_dataarrival")));
    EXPECT_TRUE(linkWindow.calls.isEmpty());
}

TEST_F(GameServerClientTest, ARestoredGameReplaysItsStrikeUnlessWatchedAndANonLoadingOneIsForgotten) {
    Introduce();
    ctx.referee.GameID = 55;
    ctx.referee.Breakshot = true;
    Hive().SetValue(QStringLiteral("GameID"), QStringLiteral("55"));
    // The state arrives whole, but the window refuses to load it. The id is then dropped in memory
    // and in the settings, and the player sees no box.
    linkWindow.loads = false;
    Reply(StateFor(55, Pattern(200)));
    EXPECT_EQ(ctx.referee.GameID, 0);
    EXPECT_EQ(Hive().GetValue(QStringLiteral("GameID"), QString()), QStringLiteral("0"));
    EXPECT_TRUE(window.boxes.empty());

    // A stream that does not uncompress is not loadable either.
    ctx.referee.GameID = 55;
    ctx.link.GotGame = false;
    linkWindow.loads = true;
    linkWindow.calls.clear();
    QByteArray broken = StateFor(55, Pattern(200));
    // The exclusive or with a nonzero value is sure to change the byte. It lies in the stream, so
    // the id and the bound still pass and the failure comes only from unpacking; LoadState is not
    // reached.
    broken[3] = static_cast<char>(broken[3] ^ 0x55);
    Reply(broken);
    EXPECT_TRUE(linkWindow.calls.isEmpty());
    EXPECT_EQ(ctx.referee.GameID, 0);
}

TEST_F(GameServerClientTest, GotItShowsItsNoticeOnlyForAGalleryUpload) {
    Introduce();
    linkWindow.SetGameServerTimer(GameServerTimer::SendGameTimer, true);
    Reply(QStringLiteral("GOTIT^123"));
    EXPECT_FALSE(linkWindow.TimerOn(GameServerTimer::SendGameTimer));
    EXPECT_TRUE(window.boxes.empty());
    // With no gallery id set, the reply above only stopped the upload timer. Now the notice
    // appears, and it carries everything after the "^", here "9 thanks", not just the number.
    ctx.link.GalleryID = 9;
    Reply(QStringLiteral("GOTIT^9 thanks"));
    EXPECT_EQ(Boxes(window), QStringList{"xx|627|Your shot was received by the server #9 thanks"});
}

TEST_F(GameServerClientTest, TheGalleryRequestAsksSixTimesAndUploadsThreeTimes) {
    // Unlike the game id request, this one sends its first datagram at once, so five ticks make
    // six requests.
    StartGalleryUpload(false);
    EXPECT_TRUE(linkWindow.TimerOn(GameServerTimer::Tmr_GetGalleryID));
    EXPECT_EQ(ctx.link.galleryidtry, 0);
    // Ticks at 2, 4, 6, 8 and 10 s: the box comes with the sixth request.
    for (int i = 0; i < 4; ++i) Tmr_GetGalleryID_Timer();
    EXPECT_TRUE(window.plainMessages.isEmpty());
    Tmr_GetGalleryID_Timer();
    EXPECT_EQ(GotText(6).size(), 6);
    EXPECT_FALSE(linkWindow.TimerOn(GameServerTimer::Tmr_GetGalleryID));
    EXPECT_EQ(window.plainMessages.size(), 1);

    // The id starts the uploads of ar.dat and the gallery form.
    folders.WriteDataFile(QStringLiteral("ar.dat"), Pattern(400));
    // The id is accepted although the requests were already given up and their timer is off.
    Reply(QStringLiteral("GALLERYID^31"));
    EXPECT_EQ(ctx.link.GalleryID, 31);
    EXPECT_TRUE(linkWindow.TimerOn(GameServerTimer::SendGameTimer));
    EXPECT_TRUE(linkWindow.calls.contains(QStringLiteral("GalleryForm")));
    // Three ticks upload the file; the fourth sends nothing, stops the timer and reports that no
    // acknowledgement came.
    for (int i = 0; i < 4; ++i) SendGameTimer_Timer();
    const QList<QByteArray> uploads = Got(3);
    ASSERT_EQ(uploads.size(), 3);
    EXPECT_EQ(ReadGameStateTrailer(uploads[0])->id, 31);
    EXPECT_EQ(UncompressGameState(ReadGameStateTrailer(uploads[0])->stream, GameStateBound(400)), Pattern(400));
    EXPECT_FALSE(linkWindow.TimerOn(GameServerTimer::SendGameTimer));
    EXPECT_EQ(Boxes(window).last(), QStringLiteral("|680|Your gallery entry was not acknowledged by the server - "
                                                   "packet may be too large - replays from later in the game may work"));
}

TEST_F(GameServerClientTest, AProblemReportAsksForItsDescriptionAndSendsItAsOneField) {
    Introduce();
    ctx.link.myGUID = QStringLiteral("guid");
    ctx.link.UserID = 12;
    StartGalleryUpload(true);
    // Takes the first id request out of the queue, so that the count inside the callback sees only
    // the upload.
    Got(1);
    // The server's GOTIT^ comes while the player is still typing: it is
    // heard then, and the upload is not given up as unacknowledged.
    AskingLinkWindow asking;
    InstallLinkWindow(&asking);
    asking.inputAnswer = QStringLiteral("the ^ball^ flew");
    bool acknowledgedWhileAsked = false;
    asking.whileAsking = [&] {
        // The upload must already be running while the input box is open, otherwise there would be
        // nothing to acknowledge. A failed ASSERT in here leaves only the callback, and
        // acknowledgedWhileAsked then stays false.
        SendGameTimer_Timer();  // the upload's first tick
        const QList<QByteArray> uploads = Got(1);
        ASSERT_EQ(uploads.size(), 1);
        EXPECT_EQ(ReadGameStateTrailer(uploads[0])->id, 40);
        Reply(QStringLiteral("GOTIT^40"));
        acknowledgedWhileAsked = Until([&] { return !asking.TimerOn(GameServerTimer::SendGameTimer); }, kMustComeMs);
    };
    folders.WriteDataFile(QStringLiteral("ar.dat"), Pattern(400));
    Reply(QStringLiteral("GALLERYID^40"));
    ASSERT_TRUE(Until([&] { return asking.calls.contains(QStringLiteral(
                                       "InputBox Game description: Please briefly describe the problem - I will "
                                       "investigate the cause:")); },
                      3000));
    EXPECT_TRUE(acknowledgedWhileAsked);
    EXPECT_EQ(Boxes(window), QStringList{QStringLiteral("xx|627|Your shot was received by the server #40")});
    const QStringList sent = GotText(1);
    ASSERT_EQ(sent.size(), 1);
    // Each "^" the player typed is sent as "|", because "^" separates the fields; otherwise "ball"
    // would be read as a field of its own.
    EXPECT_TRUE(sent[0].startsWith(QStringLiteral("GDESC^40^the |ball| flew^guid^12^")));
    EXPECT_TRUE(sent[0].endsWith(QStringLiteral("^Y^0")));
    EXPECT_FALSE(ctx.link.ProblemReport);
    EXPECT_FALSE(asking.calls.contains(QStringLiteral("GalleryForm")));
    // The asking window is local to this test and is destroyed at its end, so the fixture's window
    // is put back first.
    InstallLinkWindow(&linkWindow);
}

TEST_F(GameServerClientTest, RepliesFromAnotherPortAreDroppedAndOversizedStatesAreNotSent) {
    Introduce();
    QUdpSocket stranger;
    stranger.bind(QHostAddress::LocalHost, 0);
    // The stranger has the same address as the server and differs only in its port, so the address
    // alone is not enough for a reply to be accepted.
    stranger.writeDatagram(platform::ToAnsi(QStringLiteral("GAMEID^666")), QHostAddress::LocalHost,
                           static_cast<quint16>(ctx.link.ArSocket.LocalPort()));
    Until([] { return false; }, 150);
    EXPECT_EQ(ctx.referee.GameID, 0);
    EXPECT_TRUE(ReadLog().contains(QStringLiteral("not the game server (dropped)")));

    const QString big = folders.WriteDataFile(QStringLiteral("big.dat"), Pattern(7910));
    // 7910 bytes would need a bound of 8000, which the receiving side refuses. 7909 bytes need
    // 7999 and still go out below.
    SendGameState(5, big);
    EXPECT_TRUE(Got().isEmpty());
    EXPECT_TRUE(ReadLog().contains(QStringLiteral("is too large to send (7910 bytes)")));
    const QString largest = folders.WriteDataFile(QStringLiteral("largest.dat"), Pattern(7909));
    SendGameState(5, largest);
    EXPECT_EQ(Got(1).size(), 1);
}

// ------------------------------------------------------- the servers program

class GameServiceTest : public GameServerClientTest {
protected:
    GameServiceTest() {
        // EXPECT is used because an ASSERT contains a return statement that a constructor can't
        // have. Port 0 again means a free port, which is read back from the program and replaces
        // the base fixture's socket as the client's target.
        EXPECT_TRUE(servers.Start(QStringLiteral(FELTMARK_SERVERS_PROGRAM),
                                  {QStringLiteral("--game"), QStringLiteral("--game-port"), QStringLiteral("0"),
                                   QStringLiteral("--data"), data.path()}))
            << servers.Output().toStdString();
        ctx.link.ArSocket.SetRemotePort(servers.Port(QStringLiteral("game")));
    }
    QTemporaryDir data;
    // Declared after the folder and so destroyed before it: the folder handed to the program
    // outlasts the object that runs it.
    ServerProcess servers;
};

TEST_F(GameServiceTest, ARankedStateIsStoredFetchedByAFreshGameAndDeleted) {
    StartGameIdRequest();
    Tmr_GGID_Timer();
    ASSERT_TRUE(Until([&] { return ctx.referee.GameID != 0; }));
    const int32_t id = ctx.referee.GameID;

    // The strike's upload, answered "GOTIT^" id.
    const QByteArray file = Pattern(3000);
    const QString ar = folders.WriteDataFile(QStringLiteral("ar.dat"), file);
    // The timer is turned on by hand since the upload is sent directly. That it goes off again is
    // the sign that the server's acknowledgement arrived.
    linkWindow.SetGameServerTimer(GameServerTimer::SendGameTimer, true);
    SendGameState(id, ar);
    ASSERT_TRUE(Until([&] { return !linkWindow.TimerOn(GameServerTimer::SendGameTimer); }));
    // The local copy has to go, or the comparison below could read the uploaded file instead of
    // the fetched one.
    QFile::remove(ar);

    // A fresh game with the id in its settings fetches it back.
    ctx.referee = RefereeState{};
    ctx.referee.Players.assign(3, PlayerRecord{});
    ctx.referee.NumPlayers = 2;
    ctx.link.GotGame = false;
    ctx.referee.GameID = id;
    StartGameFetch();
    GetGameTimer_Timer();
    ASSERT_TRUE(Until([&] { return ctx.link.GotGame; }));
    QFile f(ar);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), file);
    EXPECT_FALSE(linkWindow.TimerOn(GameServerTimer::getgametimer));
    EXPECT_TRUE(ctx.referee.CurrentGame.ForPoints);

    // Deleted, it is no longer served.
    SendGameServerData(QStringLiteral("DELETE^") + QString::number(id) + QLatin1Char('^'));
    // The deletion is a datagram whose answer this test does not look for, so it gets a fixed time
    // to reach the server before the next request.
    Until([] { return false; }, 200);
    // Cleared so that a state would be taken if one came. Left true, it would have the state
    // dropped, and the check for no LoadState call would prove nothing.
    ctx.link.GotGame = false;
    linkWindow.calls.clear();
    GetGameTimer_Timer();
    Until([] { return false; }, 300);
    EXPECT_FALSE(ctx.link.GotGame);
    EXPECT_TRUE(linkWindow.calls.isEmpty());
}

TEST_F(GameServiceTest, GalleryIdsAndDescriptionsAreKept) {
    StartGalleryUpload(false);
    ASSERT_TRUE(Until([&] { return ctx.link.GalleryID != 0; }));
    SendGameServerText(QStringLiteral("GDESC^") + QString::number(ctx.link.GalleryID) + QStringLiteral("^a fine plant^g^1^7.0.0^0^1"));
    QFile f(data.path() + QStringLiteral("/gallery.txt"));
    // The file is written by another process at a time of its own, so the test waits until it
    // exists and has content before opening it.
    ASSERT_TRUE(Until([&] { return f.exists() && f.size() > 0; }));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("^a fine plant^")));
}

}  // namespace
