// The result server's client: the report line, reportwin's attempts and its
// fallbacks against the servers program's result service (its test rules
// answering, delaying or keeping silent), every reply, the live score line
// and the kept reports sent again.
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include "foundation/hive.h"
#include "foundation/log.h"
#include "protocol/program_version.h"
#include "online/link/link_window.h"
#include "online/link/result_reports.h"
#include "online/link/result_socket.h"
#include "online/room/room_state.h"
#include "online/room/room_window.h"
#include "platform/system/clock.h"
#include "platform/system/file_paths.h"
#include "protocol/utf16le_text.h"
#include "rules/rules_recorders.h"
#include "context/game_context.h"
#include "support/event_waits.h"
#include "support/server_process.h"
#include "support/test_folders.h"
#include "support/recording_window.h"
#include "support/recording_room_window.h"
#include "support/recording_link_window.h"

namespace {

// Lets the sockets' events run whenever the link lets events run.
class CountingPumpWindow : public RecordingWindow {
public:
    // Replaces the recorder's own DoEvents, so it counts the pump itself. The 2 ms sleep gives the
    // servers program, a separate process, real time to answer even when a test's clock is fixed.
    void DoEvents() override {
        ++eventPumps;
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
};

QStringList Titles(const RecordingWindow& w) {
    QStringList out;
    for (const RecordingWindow::Box& b : w.boxes) out << b.title;
    return out;
}

// Records each caption with the program clock's time when it was set.
class TimedLinkWindow : public RecordingLinkWindow {
public:
    // Keeps only a reference, so the clock must outlive the window.
    explicit TimedLinkWindow(platform::Clock& clock) : clock_(clock) {}
    void SetCaption(const QString& c) override {
        RecordingLinkWindow::SetCaption(c);
        captions.push_back({c, clock_.MonotonicSeconds()});
    }
    QList<std::pair<QString, double>> captions;

private:
    platform::Clock& clock_;
};

// Runs the real result service on a port of its own for each test and sets up a game that player
// 1, user 101, has won 72 to 15 against user 102. The constructor connects the link's socket to
// that service; the tests then steer the answers with SetRules and read what arrived with
// RequestTexts.
class ResultReportsTest : public ::testing::Test {
protected:
    ResultReportsTest() {
        SetWindowServices(&window);
        InstallLinkWindow(&linkWindow);
        InstallRulesWindow(&ui);
        InstallRoomWindow(&roomWindow);
        ResetLogForTests();
        WriteLog(QStringLiteral("test"), true);
        QFile accounts(data.path() + QStringLiteral("/accounts.txt"));
        accounts.open(QIODevice::WriteOnly);
        // The only accounts the service knows; a test that needs an unknown user takes another
        // number, such as 999.
        accounts.write("101^k1^Ann^GB^en\n102^k2^Bob^GB^en\n");
        accounts.close();
        rules = data.path() + QStringLiteral("/rules.txt");
        // The rules file has to exist before the program is started with its path.
        SetRules("");
        log = data.path() + QStringLiteral("/requests.log");
        EXPECT_TRUE(servers.Start(QStringLiteral(FELTMARK_SERVERS_PROGRAM),
                                  {QStringLiteral("--result"), QStringLiteral("--result-port"), QStringLiteral("0"),
                                   QStringLiteral("--data"), data.path(), QStringLiteral("--rules"), rules,
                                   QStringLiteral("--log"), log}))
            << servers.Output().toStdString();
        // Port 0 let the system choose, so the real port is known only after the start and is
        // passed on here and to the socket below.
        Hive().SetValue(QStringLiteral("ResultPort"), QString::number(servers.Port(QStringLiteral("result"))));
        ctx.link.ServerIP = QStringLiteral("127.0.0.1");
        ctx.link.Winsocket.SetRemoteHost(QStringLiteral("127.0.0.1"));
        ctx.link.Winsocket.SetRemotePort(servers.Port(QStringLiteral("result")));
        ctx.link.Winsocket.Bind(0);
        // Without this handler the service's answers would never reach the link and no report
        // would be acknowledged.
        ctx.link.Winsocket.DataArrival = [](int n) { Winsocket_DataArrival(n); };

        RefereeState& ref = ctx.referee;
        // Three records for two players, because players are numbered from 1.
        ref.Players.assign(3, PlayerRecord{});
        ref.NumPlayers = 2;
        ref.IAmPlayer = 1;
        ref.Player(1).Score = 72;
        ref.Player(2).Score = 15;
        ref.Player(1).HighBreak = 40;
        ref.Player(2).HighBreak = 9;
        ref.Player(1).PreviousHighBreak = 31;
        ref.Player(2).PreviousHighBreak = 8;
        ref.GameStartTime = QDateTime::currentDateTime().addSecs(-125);
        ref.CurrentGame.OpponentID = 102;
        ref.CurrentGame.GameType = 2;
        ref.CurrentGame.League = 1;
        ref.CurrentGame.Venue = QStringLiteral("snooker7.scn");
        ref.CurrentGame.ForPoints = true;
        ctx.link.UserID = 101;
    }
    // Unhooks the windows, which are members of this fixture, and the clock, which some tests keep
    // as a local, so that the next test does not reach objects that are gone.
    ~ResultReportsTest() override {
        servers.Stop();
        SetWindowServices(nullptr);
        InstallLinkWindow(nullptr);
        InstallRulesWindow(nullptr);
        InstallRoomWindow(nullptr);
        platform::SetClock(nullptr);
        ResetLogForTests();
    }

    void SetRules(const QByteArray& text) {
        QFile f(rules);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(text);
        f.close();
        // The servers program reads the file again when its stamp or size changes.
        QThread::msleep(20);
    }
    // The result service's requests so far: time (ms since the epoch) and text.
    QList<std::pair<qint64, QString>> Requests() {
        // Each log line is split at tabs: the first field is the ISO time, the sixth the request's
        // text. Lines with fewer than six fields are skipped, and a log that cannot be opened
        // counts as no requests.
        QList<std::pair<qint64, QString>> out;
        QFile f(log);
        if (!f.open(QIODevice::ReadOnly)) return out;
        for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList t = line.split(QLatin1Char('\t'));
            if (t.size() >= 6)
                out.push_back({QDateTime::fromString(t[0], Qt::ISODateWithMs).toMSecsSinceEpoch(), t[5]});
        }
        return out;
    }
    QStringList RequestTexts() {
        QStringList out;
        for (const auto& r : Requests()) out << r.second;
        return out;
    }
    // The condition is never met, so this lets events run for the whole time; it is used where a
    // test must show that nothing more arrives.
    void Settle(int ms = 200) { Until([] { return false; }, ms); }

    GameContext ctx;
    TestFolders folders;
    CountingPumpWindow window;
    RecordingLinkWindow linkWindow;
    RecordingRulesWindow ui;
    RecordingRoomWindow roomWindow;
    QTemporaryDir data;
    QString rules, log;
    // Declared after the folder, so it is destroyed before the folder its files lie in.
    ServerProcess servers;
};

TEST_F(ResultReportsTest, TheReportLineHasItsSeventeenFieldsWithBlanksBeforeTheGameIdAndRetakes) {
    platform::FixedClock clock;
    platform::SetClock(&clock);
    // Taken from the same fixed clock as the report, so the duration is exactly 125 seconds.
    ctx.referee.GameStartTime = clock.Now().addSecs(-125);
    // Player 1 won, so the winner's value comes first in each pair: 101 and 102, 72 and 15, 40 and
    // 9, and near the end the earlier high breaks 31 and 8.
    const QString line = ReportWinLine(1);
    EXPECT_EQ(line.toStdString(), (QStringLiteral("REPORTWIN^101^102^72^15^40^9^125^1^2^ 0^snooker7.scn^1^") + MyVersion() +
                                   QStringLiteral("^ 0^31^8^0]"))
                                      .toStdString());
    EXPECT_FALSE(MyVersion().contains(QLatin1Char(' ')));
    // The other side won; a retake; a game longer than the field holds.
    ctx.referee.RetakeCount = 2;
    ctx.referee.CurrentGame.RoomGameID = 808;
    // 40000 seconds is more than a signed 16-bit number holds; the report must carry the limit,
    // 32767, instead of wrapping round.
    ctx.referee.GameStartTime = clock.Now().addSecs(-40000);
    const QStringList f = ReportWinLine(2).split(QLatin1Char('^'));
    // The word REPORTWIN and seventeen fields make 18 parts.
    ASSERT_EQ(f.size(), 18);
    // With player 2 as the winner the pairs swap: Bob's 102 and his 15 points now come first.
    EXPECT_EQ(f[1], QStringLiteral("102"));
    EXPECT_EQ(f[2], QStringLiteral("101"));
    EXPECT_EQ(f[3], QStringLiteral("15"));
    EXPECT_EQ(f[7], QStringLiteral("32767"));
    EXPECT_EQ(f[10], QStringLiteral(" 808"));
    EXPECT_EQ(f[14], QStringLiteral(" 2"));
}

TEST_F(ResultReportsTest, AnAcknowledgedReportIsSentOnceAndARepeatIsAcknowledgedAndRecordedOnce) {
    // The same game reported twice: the program's time of day stands still.
    platform::FixedClock clock;
    platform::SetClock(&clock);
    // With start and clock both fixed, the two reports are the same text, which is what makes the
    // second one a repeat for the service.
    ctx.referee.GameStartTime = clock.Now().addSecs(-125);
    reportwin(1, false);
    EXPECT_TRUE(ctx.link.Acked);
    EXPECT_EQ(linkWindow.caption, QStringLiteral("Reporting Win - Attempt:1"));
    reportwin(1, false);
    EXPECT_TRUE(ctx.link.Acked);
    EXPECT_EQ(RequestTexts().count(ReportWinLine(1)), 2);
    QFile results(data.path() + QStringLiteral("/results.txt"));
    ASSERT_TRUE(results.open(QIODevice::ReadOnly));
    // Two requests arrived, but the service wrote a single line of results.
    EXPECT_EQ(results.readAll().count('\n'), 1);
    EXPECT_TRUE(PendingResults().isEmpty());

    // The test report, and nothing at all while watching, replaying or for a gallery game.
    reportwin(1, true);
    EXPECT_EQ(RequestTexts().last(), QStringLiteral("TEST]"));
    // Each of the three states below is switched on alone, so each must stop the report by itself.
    const qsizetype before = Requests().size();
    ctx.link.Spectating = true;
    reportwin(1, false);
    ctx.link.Spectating = false;
    ctx.loop.ActionReplay = true;
    reportwin(1, false);
    ctx.loop.ActionReplay = false;
    ctx.referee.GalleryGame = true;
    reportwin(1, false);
    // A datagram sent by mistake would need a moment to reach the log.
    Settle();
    EXPECT_EQ(Requests().size(), before);
}

TEST_F(ResultReportsTest, AnAnswerDuringTheSecondWaitEndsTheAttemptsAndNakShowsItsBox) {
    // No fixed clock here, so the waits take real time. The second attempt goes out after 1 second
    // and waits 2 more; the answer to the first comes at about 1.5 seconds, inside that second
    // wait.
    SetRules("result\tREPORTWIN^\tdelay\t1500\n");
    reportwin(1, false);
    EXPECT_TRUE(ctx.link.Acked);
    EXPECT_EQ(linkWindow.caption, QStringLiteral("Reporting Win - Attempt:2"));
    // Goes past the moment a third attempt would have been sent, at 3 seconds.
    Settle(1500);
    EXPECT_EQ(RequestTexts().filter(QRegularExpression(QStringLiteral("^REPORTWIN\\^"))).size(), 2);

    SetRules("result\tREPORTWIN^\treply\tNAK\n");
    reportwin(1, false);
    EXPECT_EQ(linkWindow.caption, QStringLiteral("Reporting Win - Attempt:1"));
    EXPECT_EQ(Titles(window), QStringList{"This result was not recorded"});
    // A refusal is still an answer: it ends the attempts at the first, and nothing is kept to be
    // sent again.
    EXPECT_TRUE(PendingResults().isEmpty());
}

TEST_F(ResultReportsTest, SilenceSendsAt0_1And3SecondsThenTheRoomCarriesTheReportAt6) {
    SetRules("result\tREPORTWIN^\tsilence\n");
    // An open lobby decides the fallback: with it the unanswered report goes into the room's
    // queue, without it the report is kept among the pending results, as the next test shows.
    Room().lobby = std::make_unique<LobbyState>();
    // The waits run on the program's clock: each attempt's caption is set as
    // it is sent, so the times the captions were set are the sends' times.
    platform::FixedClock clock;
    platform::SetClock(&clock);
    TimedLinkWindow timed(clock);
    // Replaces the fixture's window, which records captions without their times.
    InstallLinkWindow(&timed);
    const double start = clock.MonotonicSeconds();
    reportwin(1, false);
    const double took = clock.MonotonicSeconds() - start;
    ASSERT_EQ(timed.captions.size(), 3);
    // The waits grow by a second each, 1, 2 and 3 seconds, so the sends fall at 0, 1 and 3 and the
    // last wait ends at 6.
    const double expected[] = {0, 1, 3};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(timed.captions[k].first, QStringLiteral("Reporting Win - Attempt:%1").arg(k + 1));
        EXPECT_NEAR(timed.captions[k].second - start, expected[k], 0.05) << "attempt " << k + 1;
    }
    EXPECT_NEAR(took, 6, 0.05);
    // The service logs each datagram as it takes it in: wait for the third.
    Until([&] { return RequestTexts().size() >= 3; }, 30000);
    EXPECT_EQ(RequestTexts(), QStringList(3, ReportWinLine(1)));
    EXPECT_FALSE(ctx.link.Acked);
    // The report is in exactly one place: queued for the room and not also pending, which would
    // send it twice.
    EXPECT_FALSE(ctx.room.RoomQue.isEmpty());
    EXPECT_TRUE(PendingResults().isEmpty());
    Room().lobby.reset();
}

TEST_F(ResultReportsTest, AnUnansweredReportIsKeptToldOnceAndSentEveryMinuteUntilAnswered) {
    SetRules("result\tREPORTWIN^\tsilence\n");
    platform::FixedClock clock;
    platform::SetClock(&clock);
    // On the fixed clock the waits pass at once.
    reportwin(1, false);
    EXPECT_EQ(RequestTexts().size(), 3);
    // No lobby is open here, so the report stays as the very line that was sent, ready to go out
    // again unchanged.
    EXPECT_EQ(PendingResults(), QStringList{ReportWinLine(1)});
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(window.boxes[0].buttons, 680);
    EXPECT_EQ(window.boxes[0].prompt, QStringLiteral("Your result could not be reported yet - it will be sent again"));

    // A restart keeps it: the first keep-alive tick sends it, the next ones
    // only after 60 s.
    ctx.link.PendingResultSentAt = 0;
    ResendPendingResult();
    // Only 30 of the 60 seconds have passed, so the next call sends nothing: three attempts and
    // one resend make the 4 requests below.
    clock.Advance(30);
    ResendPendingResult();
    Settle();
    EXPECT_EQ(RequestTexts().size(), 4);
    SetRules("");
    // 30 and 31 make 61 seconds since the last send, just over the minute, so the fifth request
    // goes out, and under the emptied rules it is answered.
    clock.Advance(31);
    ResendPendingResult();
    // The answer comes in real time, whatever the fixed clock says; taking it is what removes the
    // report from the pending ones.
    ASSERT_TRUE(Until([] { return PendingResults().isEmpty(); }, kMustComeMs));
    EXPECT_EQ(RequestTexts().size(), 5);
    // Still the box from the first failure: neither the resends nor the late answer shows another.
    EXPECT_EQ(window.boxes.size(), 1u);
}

TEST_F(ResultReportsTest, NotFoundIsNoAnswerItsBoxIsLimitedToThreeAndTheAccountPageOpens) {
    // Not in the accounts file, so the service cannot find the reporting user.
    ctx.link.UserID = 999;
    platform::FixedClock clock;
    platform::SetClock(&clock);
    // Real time runs inside each wait (the window sleeps at each pump), so
    // the answers come in.
    reportwin(1, false);
    Settle();
    // Unlike ACK or NAK, this reply does not end the attempts, so all three are made.
    EXPECT_EQ(RequestTexts().size(), 3);
    // One box for each of the three replies, then the one telling that the report is kept. The
    // recorder keeps every call; the limit of three is only passed along as an option.
    ASSERT_EQ(window.boxes.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(window.boxes[i].title, QStringLiteral("Your win was not recorded"));
        EXPECT_EQ(window.boxes[i].options.maxtimes, 3);
        EXPECT_TRUE(window.boxes[i].options.Critical);
    }
    EXPECT_EQ(roomWindow.calls.count(QStringLiteral("OpenMyAccount")), 3);
    EXPECT_EQ(PendingResults().size(), 1);
}

TEST_F(ResultReportsTest, RepliesAreReadByTheirWord) {
    RefereeState& ref = ctx.referee;
    // Set beforehand to show that a WOULDWIN reply without the two handicap fields leaves both
    // players' flags alone.
    ref.Player(1).Handicap = true;
    TakeResultReply(QStringLiteral("WOULDWIN^12^3"));
    EXPECT_EQ(ref.CurrentGame.WouldWin, 12);
    EXPECT_EQ(ref.CurrentGame.League, 3);
    EXPECT_TRUE(ref.Player(1).Handicap);
    EXPECT_FALSE(ref.Player(2).Handicap);
    // An empty league field reads as 0 and does not keep the 3 from before.
    TakeResultReply(QStringLiteral("WOULDWIN^7^"));
    EXPECT_EQ(ref.CurrentGame.WouldWin, 7);
    EXPECT_EQ(ref.CurrentGame.League, 0);
    // The league is rounded to a whole number, 2.6 to 3, and the last two fields set the handicaps
    // of players 1 and 2 in that order.
    TakeResultReply(QStringLiteral("WOULDWIN^9^2.6^False^True"));
    EXPECT_EQ(ref.CurrentGame.League, 3);
    EXPECT_FALSE(ref.Player(1).Handicap);
    EXPECT_TRUE(ref.Player(2).Handicap);
    // One refresh for each of the three WOULDWIN replies.
    EXPECT_EQ(ui.panelRefreshes, 3);

    // A message to forward goes to the opponent only during an on-line game.
    RecordingLink link;
    InstallGameLink(&link);
    TakeResultReply(QStringLiteral("MESSAGE^hello^FWD"));
    // Until here there was no opponent index, so the first MESSAGE was shown but not forwarded;
    // the second is both shown and forwarded, without its FWD field and closed by "]".
    ref.CurrentGame.OpponentIndex = 4;
    TakeResultReply(QStringLiteral("MESSAGE^hello^FWD"));
    EXPECT_EQ(link.sends, QStringList{"opponent: MESSAGE^hello]"});
    // The recorder is a local of this test and must not stay installed after it.
    InstallGameLink(nullptr);
    TakeResultReply(QStringLiteral("WHAT^now \u00e9"));
    EXPECT_EQ(Titles(window), (QStringList{"A message for you", "A message for you", "That was weird"}));
    // The texts read as the UTF-16LE text they came as, letter for letter.
    EXPECT_EQ(window.boxes[1].prompt, QStringLiteral("hello"));
    EXPECT_EQ(window.boxes[2].prompt, QStringLiteral("Unexpected response to reportwin WHAT^now \u00e9"));
    TakeResultReply(QStringLiteral("MESSAGE^Gr\u00fc\u00dfe \u20ac"));
    EXPECT_EQ(window.boxes.back().prompt, QStringLiteral("Gr\u00fc\u00dfe \u20ac"));
    // None of the replies above counts as an acknowledgement.
    EXPECT_FALSE(ctx.link.Acked);

    // A reply from elsewhere is dropped.
    QUdpSocket stranger;
    // Same address as the service but another port, so it is the port that gives the stranger
    // away.
    stranger.bind(QHostAddress::LocalHost, 0);
    stranger.writeDatagram(Utf16LeBytes(QStringLiteral("ACK")), QHostAddress::LocalHost,
                           static_cast<quint16>(ctx.link.Winsocket.LocalPort()));
    Settle();
    EXPECT_FALSE(ctx.link.Acked);
}

TEST_F(ResultReportsTest, TheLiveScoreGoesOnlyDuringAnOnLineGameAndEndsWithAnEmptyField) {
    // No opponent index is set yet, so this call must send nothing; the count of one request at
    // the end proves it.
    sendscores();
    RefereeState& ref = ctx.referee;
    ref.CurrentGame.OpponentIndex = 4;
    // The distinct values 2, 32, 15 and 55 make each field easy to find in the line below.
    ref.CurrentPlayer = 2;
    ref.Player(2).BallOn = 32;
    ref.NumReds = 15;
    ref.SpectateGameID = 55;
    ctx.link.SpectatorNames = QStringLiteral("Cy, ");
    ui.menuChecked[QStringLiteral("mnuHideChat")] = true;
    sendscores();
    ASSERT_TRUE(Until([&] { return !RequestTexts().isEmpty(); }, kMustComeMs));
    const QString line = RequestTexts().constLast();
    EXPECT_TRUE(line.startsWith(QStringLiteral("NEWSCORES^101^102^72^15^2^0^32^15^0^1^")));
    // The watchers' names may themselves end in a comma and a blank; the empty field after them
    // stands before the closing "]". Only the start and the end of the line are compared.
    EXPECT_TRUE(line.endsWith(QStringLiteral("^55^1^0^Cy, ^]")));
    EXPECT_EQ(RequestTexts().size(), 1);
}

}  // namespace
