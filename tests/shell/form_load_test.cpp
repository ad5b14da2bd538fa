// The main window's load step, run on a fresh data folder with a fixed
// clock, recorded outside calls and test servers on 127.0.0.1 standing in
// for the result, news and game servers.
#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QFile>
#include <QLineEdit>
#include <QNetworkDatagram>
#include <QTemporaryDir>
#include <QTimer>
#include <QUdpSocket>
#include <gtest/gtest.h>
#include <memory>

#include "protocol/program_version.h"
#include "foundation/foundation_state.h"
#include "foundation/hive.h"
#include "foundation/log.h"
#include "foundation/settings_table.h"
#include "foundation/sound_engine.h"
#include "protocol/utf16le_text.h"
#include "rules/shot_control_state.h"
#include "online/chat_windows/chat_panel.h"
#include "online/chat/compose_state.h"
#include "online/link/identity.h"
#include "online/link/link_state.h"
#include "online/link/news_socket.h"
#include "online/link/result_socket.h"
#include "physics/ball_colours.h"
#include "platform/net/datagram_socket.h"
#include "platform/sound/direct_sound.h"
#include "platform/system/clock.h"
#include "recording_startup.h"
#include "rules/referee_state.h"
#include "shell/holder.h"
#include "shell/single_copy.h"
#include "support/test_waves.h"
#include "support/recording_window.h"

namespace {

// The load step's own failures, not counting the pages that no web server
// answered (no test here runs one).
int StepFailures() {
    // Works on the text of the error form, one report to a line. A line counts when it names the
    // load step and isn't a page report, so a start whose only trouble is the web pages gives 0.
    int n = 0;
    for (const QString& line : ErrorFormText().split(QLatin1Char('\n')))
        if (line.contains(QStringLiteral(" in form_load")) && !line.contains(QStringLiteral(" could not be loaded into ")))
            ++n;
    return n;
}

// A datagram server on a free port of 127.0.0.1 that keeps what it gets and
// may answer each datagram.
class TestServer {
public:
    // Port 0 lets the system pick a free port, which Port() then reports, so runs side by side
    // don't collide. The slot runs only while events are processed, so a client that waits for the
    // answer must keep pumping them. One readyRead may stand for several datagrams, hence the loop
    // until none is left. The answer goes back to the sender's own address and port, so the server
    // needs no knowledge of the client's port.
    TestServer() {
        socket.bind(QHostAddress::LocalHost, 0);
        QObject::connect(&socket, &QUdpSocket::readyRead, [this] {
            while (socket.hasPendingDatagrams()) {
                const QNetworkDatagram d = socket.receiveDatagram();
                received << d.data();
                if (!answer.isEmpty()) socket.writeDatagram(Utf16LeBytes(answer), d.senderAddress(), d.senderPort());
            }
        });
    }
    int Port() const { return socket.localPort(); }
    QUdpSocket socket;
    // Raw bytes in order of arrival, never cleared here: a test that starts several windows sees
    // the running total.
    QList<QByteArray> received;
    // Empty means the server stays silent. It is read as each datagram arrives, so a test can
    // change it between two starts.
    QString answer;
};

// The window services of the main window, with the boxes and plain
// messages recorded; events still run.
class PumpingWindow : public RecordingWindow {
public:
    explicit PumpingWindow(WindowServices& real) : real_(real) {}
    // The recorder goes first, then the real window processes events. Without the second call the
    // sockets of the test servers would get no turn while the load step waits, and an answer could
    // not reach it.
    void DoEvents() override {
        RecordingWindow::DoEvents();
        real_.DoEvents();
    }

private:
    WindowServices& real_;
};

// Data folder, log, clock, locale, startup calls and window services are all process-wide, so the
// constructor replaces them and the destructor puts them back. Each test gets its own temporary
// data home; the windows made within one test share it, which some tests rely on.
class FormLoadTest : public ::testing::Test {
protected:
    FormLoadTest() {
        oldData_ = qgetenv("XDG_DATA_HOME");
        UseDataHome(home_.path());
        ResetLogForTests();
        platform::SetClock(&clock);
        QLocale::setDefault(QLocale::c());
        InstallStartupCalls(&startup);
    }
    // Load leaves the window services pointing at the holder, a local of the test body that is
    // already destroyed here, so that pointer is cleared first. The sound device is reset for the
    // test that names one that does not exist.
    ~FormLoadTest() override {
        SetWindowServices(nullptr);
        InstallStartupCalls(nullptr);
        platform::SetDefaultSoundDevice(QString());
        platform::SetClock(nullptr);
        QLocale::setDefault(QLocale::system());
        ResetLogForTests();
        qputenv("XDG_DATA_HOME", oldData_);
    }

    // Sets both the environment and fm, which must agree: the program finds its folder through the
    // first, the tests look into it through the second. fm ends in "/" because file names are
    // appended to it directly.
    void UseDataHome(const QString& home) {
        qputenv("XDG_DATA_HOME", home.toLocal8Bit());
        fm = home + QStringLiteral("/feltmark/fm/");
    }

    // Drops the last part of the path: "/a/b/data" would give "/a/b".
    static QString ProgramDir() { return QStringLiteral(FELTMARK_BUILT_DATA_DIR).section('/', 0, -2); }

    // A main window whose store points at the test servers; settings are
    // stored before the load step runs.
    std::unique_ptr<Holder> MakeHolder(const QList<std::pair<QString, QString>>& settings = {},
                                       const QStringList& args = {}) {
        // The order matters: the holder comes first, the values are stored next, and Form_Load,
        // called later by Load, reads them. The ports are known by now because the test servers
        // bind in their constructors. Nothing is expected to listen on port 1 of localhost, so
        // page requests are refused quickly instead of hanging.
        auto holder = std::make_unique<Holder>(args, ProgramDir());
        Hive().SetValue(QStringLiteral("WebServer"), QStringLiteral("http://localhost:1/"));
        Hive().SetValue(QStringLiteral("ResultPort"), QString::number(result.Port()));
        Hive().SetValue(QStringLiteral("NewsPort"), QString::number(news.Port()));
        Hive().SetValue(QStringLiteral("GamePort"), QString::number(game.Port()));
        // Stored last, so a test may override the addresses set above as well.
        for (const auto& [key, value] : settings) Hive().SetValue(key, value);
        return holder;
    }

    // Runs the load step with the boxes and plain messages recorded.
    void Load(Holder& holder) {
        // The wrapper is in place only while Form_Load runs; afterwards the holder serves itself
        // again, so later DoEvents calls go straight to it. The wrapper stays in the fixture,
        // where a test can still read the recorded boxes.
        window = std::make_unique<PumpingWindow>(holder);
        SetWindowServices(window.get());
        holder.Form_Load();
        SetWindowServices(&holder);
    }

    // Joins the files of the log folder into one string. A folder that doesn't exist gives an
    // empty text, so a check that something is absent passes on it too.
    QString LogText() const {
        QString all;
        for (const QFileInfo& f : QDir(fm + QStringLiteral("logs")).entryInfoList(QDir::Files)) {
            QFile file(f.filePath());
            if (file.open(QIODevice::ReadOnly)) all += QString::fromUtf8(file.readAll());
        }
        return all;
    }

    static bool Ticked(Holder& h, const char* item) { return h.Item(QString::fromLatin1(item))->isChecked(); }

    QString fm;
    platform::FixedClock clock{QDateTime(QDate(2026, 12, 14), QTime(8, 36, 5))};
    RecordingStartup startup;
    TestServer result, news, game;
    std::unique_ptr<PumpingWindow> window;

private:
    QTemporaryDir home_;
    QByteArray oldData_;
};

TEST_F(FormLoadTest, AFirstStartRunsItsStepsInOrderAndShowsTheWindow) {
    news.answer = QStringLiteral("SN^4242]");
    auto holder = MakeHolder();
    // Both start as true, the value that fails below, so the test also fails if the splash
    // callback is never run.
    bool shownDuringSplash = true, commandsDuringSplash = true;
    startup.onSplash = [&] {
        shownDuringSplash = holder->isVisible();
        commandsDuringSplash = holder->CQTimer->isActive();
    };
    const double start = clock.MonotonicSeconds();
    Load(*holder);

    // Compares the whole list, so an extra call, a missing one or a changed order fails.
    // "language" is there because no "lang" is stored; tests that store one expect it to be gone.
    EXPECT_EQ(startup.calls,
              (QStringList{QStringLiteral("language"), QStringLiteral("queues 600"), QStringLiteral("hints"),
                           QStringLiteral("splash"), QStringLiteral("input")}));
    EXPECT_FALSE(shownDuringSplash);
    EXPECT_FALSE(commandsDuringSplash);
    // The same timer was idle during the splash: it may start only after the splash has closed.
    EXPECT_TRUE(holder->CQTimer->isActive());
    EXPECT_TRUE(holder->isVisible());
    EXPECT_FALSE(holder->Ended());
    // Shown at the stored placement: its first size is not stored over the player's.
    EXPECT_EQ(Hive().GetValue(QStringLiteral("Maximised"), QString()), QStringLiteral("y"));

    const QString log = LogText();
    // Starts at -1 so that a line found at position 0 still counts as later. Each search takes the
    // first occurrence in the whole log. A line not found gives -1, fails, and resets the
    // position, so the lines after it are judged afresh and don't all fail with it.
    qsizetype at = -1;
    for (const char* line : {"holder_load", "translating", "Showing splash", "splash closed", "Initialise dx8",
                             "Pooling sounds", "starting game", "Testing win reporting",
                             "connect to localhost passed"}) {
        const qsizetype next = log.indexOf(QString::fromLatin1(line));
        EXPECT_GT(next, at) << line;
        at = next;
    }
    EXPECT_EQ(StepFailures(), 0) << ErrorFormText().toStdString();
    EXPECT_TRUE(window->boxes.empty());

    // "lang" of "none": nothing translated, the language file's defaults.
    EXPECT_EQ(holder->font().family(), QStringLiteral("arial"));
    EXPECT_EQ(holder->font().pointSize(), 9);
    EXPECT_EQ(Shared().charset, 0);
    // The first entry is empty so that a level serves directly as the index: level 3 is "Club",
    // and a stored level of 3 ticks MnuClub in the settings test.
    EXPECT_EQ(holder->startup.SkillNames,
              (QStringList{QString(), QStringLiteral("Novice"), QStringLiteral("Amateur"), QStringLiteral("Club"),
                           QStringLiteral("Professional"), QStringLiteral("Master")}));
    ASSERT_EQ(holder->startup.PhysicsTexts.size(), 6);
    EXPECT_EQ(holder->startup.PhysicsTexts[4], QStringLiteral("Accurate physics, Shorter guides for hard shots"));

    // The identity was asked for once and answered at once.
    ASSERT_EQ(news.received.size(), 1);
    // The request is one text with its fields parted by "^" and closed by "]". The serial is
    // written with 'f' and no decimals, since the default format would turn a large number into an
    // exponent form such as 1.23457e+09.
    EXPECT_EQ(Utf16LeText(news.received[0]),
              QStringLiteral("SERIAL^") + GetMacAddress() + QLatin1Char('^') +
                  QString::number(Shared().Volserial, 'f', 0) + QLatin1Char('^') + MyVersion() +
                  QLatin1Char(']'));
    EXPECT_EQ(Hive().GetValue(QStringLiteral("GUID"), QString()), QStringLiteral("4242"));
    EXPECT_EQ(Link().myGUID, QStringLiteral("4242"));
    // The answer must end the wait early. With a silent server the same step takes at least 5
    // seconds of this clock.
    EXPECT_LT(clock.MonotonicSeconds() - start, 5.0);

    // Ball colours, the window's state and the sockets.
    EXPECT_EQ(static_cast<uint32_t>(BallColours()[1]), 0xFFFFFFFFu);
    EXPECT_EQ(static_cast<uint32_t>(BallColours()[2]), 0xFFD20A14u);
    EXPECT_EQ(static_cast<uint32_t>(BallColours()[6]), 0xFF1010C4u);
    EXPECT_EQ(static_cast<uint32_t>(BallColours()[14]), 0xFF00FFFFu);
    EXPECT_EQ(holder->textbox->x(), -100);
    EXPECT_EQ(holder->Game().referee.StartingPlayer, 1);
    EXPECT_EQ(holder->startup.SubsetUsed.size(), 5001u);
    EXPECT_EQ(Compose().ComposeTextColour, QStringLiteral("#2000a0"));
    EXPECT_EQ(Compose().ComposeBackColour, QStringLiteral("#FFFFFF"));
    EXPECT_EQ(holder->inGameChat->BlankChatPage, QStringLiteral("http://localhost:1/blankchat.htm"));
    EXPECT_TRUE(holder->dx8 && holder->D3DX && holder->MasterD3D);
    EXPECT_TRUE(holder->UDPKeepAlive->isActive());
    // The first server tried worked, so the host stays "localhost"; after a failure the step moves
    // on to 127.0.0.1.
    EXPECT_EQ(Link().Winsocket.RemoteHost(), QStringLiteral("localhost"));
    EXPECT_EQ(Link().Winsocket.State(), platform::sckOpen);
    EXPECT_EQ(Link().ArSocket.State(), platform::sckOpen);
    EXPECT_EQ(Link().ArSocket.RemoteHost(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(Link().ArSocket.RemotePort(), game.Port());
    EXPECT_EQ(holder->NewsSocket.RemotePort(), news.Port());
    EXPECT_EQ(Sound().SoundCount(), 9);
    // The "d" depends on whether the machine running the test has a sound device, so the expected
    // title is built from the same flag.
    EXPECT_EQ(holder->windowTitle(),
              QStringLiteral("Feltmark ") + MyVersion() + (Sound().SoundAvailable ? QStringLiteral("d") : QString()));
}

TEST_F(FormLoadTest, WithoutSettingsTheDefaultsHold) {
    // With "lang" and "GUID" stored the step has no reason to open the language chooser or ask the
    // news server, and both are checked at the end. The other tests use the same pair to keep
    // those two steps out of the way.
    auto holder = MakeHolder({{QStringLiteral("lang"), QStringLiteral("none")}, {QStringLiteral("GUID"), QStringLiteral("7")}});
    Load(*holder);
    EXPECT_EQ(holder->FramesPerSecond(), 44);
    EXPECT_FALSE(ShotControl().LegacySpin);
    EXPECT_EQ(Link().UserID, 0);
    EXPECT_EQ(Referee().CurrentGame.GameType, kShortSnooker);
    EXPECT_EQ(Referee().Legs, 3);
    EXPECT_TRUE(Referee().Player(2).IsComputer);
    for (const char* on : {"MnuNovice", "Mnu3Legs", "ShortSnooker", "MnuObjectBallPath", "MnuShowAngle", "MnuHalo",
                           "mnuPlaySounds"})
        EXPECT_TRUE(Ticked(*holder, on)) << on;
    for (const char* off : {"MnuClub", "FullSnooker", "MnuTrails", "ColourBlind", "MnuBlockChat", "mnuHideChat",
                            "MNUdnd"})
        EXPECT_FALSE(Ticked(*holder, off)) << off;
    EXPECT_FALSE(holder->Item(QStringLiteral("NineBall"))->isEnabled());
    EXPECT_TRUE(holder->Item(QStringLiteral("mnuLoadTable"))->isEnabled());
    EXPECT_TRUE(startup.calls.indexOf(QStringLiteral("language")) < 0);
    EXPECT_TRUE(news.received.isEmpty());  // the identity is stored
}

TEST_F(FormLoadTest, StoredSettingsAndTheOnesThatDoNotConvert) {
    using Settings = QList<std::pair<QString, QString>>;
    // Turns two literals into one stored setting, to keep the table of cases readable.
    const auto S = [](const char* k, const char* v) { return std::pair{QString::fromLatin1(k), QString::fromLatin1(v)}; };
    struct Case {
        Settings settings;
        // The tick set on the sound item before loading. "maybe" is run with both values: a text
        // that doesn't convert must leave the tick as it was, not set it to a default.
        bool soundTickBefore;
        std::function<void(Holder&)> check;
        int failures;  // reports " in form_load"
    } cases[] = {
        {{S("Settings!SS", "0.4")}, false, [](Holder& h) { EXPECT_EQ(h.FramesPerSecond(), 50); }, 0},
        {{S("Settings!SS", "6")}, false, [](Holder& h) { EXPECT_EQ(h.FramesPerSecond(), 20); }, 0},
        {{S("Settings!SS", "0.5625")}, false, [](Holder& h) { EXPECT_EQ(h.FramesPerSecond(), 22); }, 0},
        {{S("OBPath", "YES"), S("Halo", "Yes"), S("Trails", "yes"), S("Colourblind", "yes")}, false,
         [](Holder& h) {
             // The comparison with "yes" respects case. "YES" and "Yes" clear two ticks that are
             // on when nothing is stored, while "yes" sets the other two.
             EXPECT_FALSE(Ticked(h, "MnuObjectBallPath"));
             EXPECT_FALSE(Ticked(h, "MnuHalo"));
             EXPECT_TRUE(Ticked(h, "MnuTrails"));
             EXPECT_TRUE(Ticked(h, "ColourBlind"));
         },
         0},
        {{S("PlaySounds", "maybe")}, true, [](Holder& h) { EXPECT_TRUE(Ticked(h, "mnuPlaySounds")); }, 1},
        {{S("PlaySounds", "maybe")}, false, [](Holder& h) { EXPECT_FALSE(Ticked(h, "mnuPlaySounds")); }, 1},
        {{S("PlaySounds", "FALSE"), S("DND", "2"), S("blockChat", "tRUE")}, true,
         [](Holder& h) {
             // True and false are read in any case, and a number other than 0 such as "2" counts
             // as true. The sound item was ticked before, so "FALSE" is seen to clear it.
             EXPECT_FALSE(Ticked(h, "mnuPlaySounds"));
             EXPECT_TRUE(Ticked(h, "MNUdnd"));
             EXPECT_TRUE(Ticked(h, "MnuBlockChat"));
         },
         0},
        {{S("GameType", "0")}, false, [](Holder&) { EXPECT_EQ(Referee().CurrentGame.GameType, kShortSnooker); }, 0},
        {{S("GameType", "Pool")}, false, [](Holder&) { EXPECT_EQ(Referee().CurrentGame.GameType, kShortSnooker); }, 1},
        {{S("GameType", "5"), S("Level", "3 stars"), S("legs", "7.4"), S("ID", "1234xyz"), S("Hand", "-1"),
          S("LegacySpin", "Y"), S("HeadOffset", "0.05"), S("Name", "Ann"), S("HighestBreak", "147")},
         false,
         [](Holder& h) {
             // Numbers are read leniently here: "3 stars" gives level 3, "7.4" gives 7 legs and
             // "1234xyz" gives 1234, with no report. A game type of "Pool" has no leading digits
             // and is reported, and the default type stays, as it does without a report for "0".
             EXPECT_EQ(Referee().CurrentGame.GameType, 5);
             EXPECT_TRUE(Ticked(h, "MnuClub"));
             EXPECT_EQ(Referee().Legs, 7);
             EXPECT_EQ(Link().UserID, 1234);
             EXPECT_TRUE(h.HandFlag());
             EXPECT_TRUE(ShotControl().LegacySpin);
             EXPECT_FLOAT_EQ(h.startup.HeadOffset, 0.05f);
             EXPECT_EQ(h.startup.Iam, QStringLiteral("Ann"));
             EXPECT_EQ(h.startup.HighestBreak, 147);
         },
         0},
        {{S("HeadOffset", "left"), S("Hand", "yes")}, false,
         [](Holder& h) {
             // Each bad value is reported by itself, hence two failures, and the first does not
             // stop the second from being read.
             EXPECT_EQ(h.startup.HeadOffset, 0.0f);
             EXPECT_FALSE(h.HandFlag());
         },
         2},
    };
    for (const Case& c : cases) {
        // The cases share one data folder, where stored values outlast a holder, so their order
        // matters: the bad "maybe" and "Pool" are each overwritten by a later case before it
        // expects no failures. Put a new bad value last or follow it with a good one. The log is
        // cleared here so that only this case's reports are counted.
        ResetLogForTests();
        Settings settings = c.settings;
        settings << S("lang", "none") << S("GUID", "7");
        auto holder = MakeHolder(settings);
        holder->mnuPlaySounds->setChecked(c.soundTickBefore);
        Load(*holder);
        const std::string what = (c.settings.front().first + QLatin1Char('=') + c.settings.front().second).toStdString();
        SCOPED_TRACE(what);
        c.check(*holder);
        EXPECT_EQ(StepFailures(), c.failures) << ErrorFormText().toStdString();
        if (c.failures) EXPECT_TRUE(ErrorFormText().contains(QStringLiteral("Type mismatch at ")));
        EXPECT_TRUE(holder->isVisible());
    }
}

TEST_F(FormLoadTest, WithoutTheWebServerEachPageIsReportedOnceAndTheStartGoesOn) {
    auto holder = MakeHolder({{QStringLiteral("lang"), QStringLiteral("none")}, {QStringLiteral("GUID"), QStringLiteral("7")}});
    Load(*holder);
    // The pages load in the background and their failures arrive with later events, so the test
    // pumps until three reports are there. The limit of 200 rounds makes a missing report a failed
    // check rather than an endless loop.
    for (int i = 0; i < 200 && ErrorFormText().count(QStringLiteral(" in form_load")) < 3; ++i) holder->DoEvents();
    const QString web = QStringLiteral("http://localhost:1/");
    for (const auto& [page, pane] : {std::pair{"compose.htm", "compose"}, {"blankchat.htm", "chat"},
                                     {"smileys.htm", "SmileyBrowser"}}) {
        const QString report = QStringLiteral("The page ") + web + QLatin1String(page) +
                               QStringLiteral(" could not be loaded into ") + QLatin1String(pane) +
                               QStringLiteral(": the server refused the connection at ");
        // Exactly once in each place: a retry or a second report for the same page would fail
        // here.
        EXPECT_EQ(ErrorFormText().count(report), 1) << ErrorFormText().toStdString();
        EXPECT_EQ(LogText().count(report), 1);
    }
    // Three in total, one for each page, so no other part of the load step failed.
    EXPECT_EQ(ErrorFormText().count(QStringLiteral(" in form_load")), 3);
    EXPECT_TRUE(startup.calls.contains(QStringLiteral("splash")));
    EXPECT_TRUE(holder->isVisible());
    EXPECT_TRUE(holder->UDPKeepAlive->isActive());
}

TEST_F(FormLoadTest, AMissingTableSoundKeepsItsPlaceSilent) {
    QTemporaryDir program;
    // Writes a small wave for each table sound but the pot sound, so that one file alone is
    // missing.
    for (const QString& name : kTableSounds) {
        if (name.endsWith(QStringLiteral("pot.wav"))) continue;
        // The sound names are written with backslashes, which are no separators on this platform;
        // they are changed so that real folders are made.
        const QString path = program.path() + QStringLiteral("/") + QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'));
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(MakeWave(1, 22050, 16, 400));
    }
    auto holder = MakeHolder({{QStringLiteral("lang"), QStringLiteral("none")}, {QStringLiteral("GUID"), QStringLiteral("7")}},
                             {QStringLiteral("/p=") + program.path() + QStringLiteral("/feltmark")});
    Load(*holder);
    const SoundState& s = Sound();
    // Sounds are addressed by their index, so a missing file must still take its place. Entry 5
    // keeps its name with no samples, and "toss.wav" stays at 6 instead of moving down.
    ASSERT_EQ(s.SoundCount(), 9);
    EXPECT_TRUE(s.sounds[5].samples.empty());
    EXPECT_TRUE(s.sounds[5].file.endsWith(QStringLiteral("pot.wav")));
    EXPECT_TRUE(s.sounds[6].file.endsWith(QStringLiteral("toss.wav")));
    // Without a sound device the samples are not checked, so the test also passes on such a
    // machine.
    if (s.SoundAvailable) EXPECT_FALSE(s.sounds[6].samples.empty());
    EXPECT_TRUE(ErrorFormText().contains(QStringLiteral("Missing sound file ")));
    // This program folder has no material library either: that one step fails alone.
    EXPECT_EQ(StepFailures(), 1) << ErrorFormText().toStdString();
    EXPECT_TRUE(holder->isVisible());
}

TEST_F(FormLoadTest, WithoutASoundDeviceTheTitleHasNoD) {
    platform::SetDefaultSoundDevice(QStringLiteral("no such device"));
    auto holder = MakeHolder({{QStringLiteral("lang"), QStringLiteral("none")}, {QStringLiteral("GUID"), QStringLiteral("7")}});
    Load(*holder);
    EXPECT_FALSE(Sound().SoundAvailable);
    EXPECT_EQ(holder->windowTitle(), QStringLiteral("Feltmark ") + MyVersion());
    EXPECT_TRUE(LogText().contains(QStringLiteral("Direct sound NOT available")));
    EXPECT_EQ(StepFailures(), 0);
    EXPECT_TRUE(holder->isVisible());
}

TEST_F(FormLoadTest, AResultSocketThatCannotOpenTriesTheServersThenSaysNoConnection) {
    // Holds a port for the whole test. The result socket is then told to use the same local port,
    // which makes its opening fail for each server it tries.
    QUdpSocket taken;
    ASSERT_TRUE(taken.bind(QHostAddress::AnyIPv4, 0));
    auto holder = MakeHolder({{QStringLiteral("lang"), QStringLiteral("none")}, {QStringLiteral("GUID"), QStringLiteral("7")}});
    Link().Winsocket.SetLocalPort(taken.localPort());
    Load(*holder);

    EXPECT_EQ(ErrorFormText().count(QStringLiteral("Address in use at ")), 2);
    EXPECT_EQ(Link().Winsocket.RemoteHost(), QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(LogText().contains(QStringLiteral("connect to 127.0.0.1 FAILED")));
    EXPECT_FALSE(LogText().contains(QStringLiteral("passed")));
    ASSERT_EQ(window->boxes.size(), 1u);
    const RecordingWindow::Box& box = window->boxes[0];
    EXPECT_EQ(box.prompt, QStringLiteral("Unable to contact server\r\n\r\nIt may not be possible to report your wins\r\n"
                                         "You can play anyway"));
    EXPECT_EQ(box.title, QStringLiteral("No connection"));
    EXPECT_EQ(box.buttons, 0);
    EXPECT_EQ(box.options.yesop, 3);
    EXPECT_TRUE(box.options.Critical);
    // The start goes on.
    EXPECT_TRUE(holder->UDPKeepAlive->isActive());
    // The game socket opens even though the result socket failed, as the two don't depend on each
    // other.
    EXPECT_EQ(Link().ArSocket.State(), platform::sckOpen);
}

TEST_F(FormLoadTest, TheIdentityWhenTheNewsServerAnswersLateOrNotAtAll) {
    {
        // news.answer is still empty, so the server takes the request and stays silent. The step
        // waits its 5 seconds, makes up a number itself and stores it.
        auto holder = MakeHolder({{QStringLiteral("lang"), QStringLiteral("none")}});
        const double start = clock.MonotonicSeconds();
        Load(*holder);
        EXPECT_GE(clock.MonotonicSeconds() - start, 5.0);
        ASSERT_EQ(news.received.size(), 1);
        const QString made = Hive().GetValue(QStringLiteral("GUID"), QString());
        bool ok = false;
        const qulonglong value = made.toULongLong(&ok);
        EXPECT_TRUE(ok && value >= 1 && value <= 10'000'000'000ull) << made.toStdString();
        // Checked separately because toULongLong ignores spaces around a number and would let one
        // through.
        EXPECT_FALSE(made.contains(QLatin1Char(' ')));
        EXPECT_EQ(Link().myGUID, made);

        // A late answer: the identity in memory only.
        news.socket.writeDatagram(Utf16LeBytes(QStringLiteral("SN^999]")), QHostAddress::LocalHost,
                                  static_cast<quint16>(holder->NewsSocket.LocalPort()));
        for (int i = 0; i < 200 && Link().myGUID != QStringLiteral("999"); ++i) holder->DoEvents();
        EXPECT_EQ(Link().myGUID, QStringLiteral("999"));
        // The late answer replaced the identity in memory, but the store keeps the made one, and
        // that is what the next start will find.
        EXPECT_EQ(Hive().GetValue(QStringLiteral("GUID"), QString()), made);
    }
    {
        // The next start asks nothing.
        auto holder = MakeHolder();
        Load(*holder);
        // Still the one request of the first start, since the list is never cleared. The block
        // around each holder matters: it destroys the window and so frees the data folder for the
        // next one.
        EXPECT_EQ(news.received.size(), 1);
    }
    {
        // A stored identity that is not a number is none.
        news.answer = QStringLiteral("SN^31]");
        auto holder = MakeHolder({{QStringLiteral("GUID"), QStringLiteral("abc")}});
        Load(*holder);
        // One request from the first start and one from this: "abc" was discarded and the identity
        // asked for again, and this time the answer is there to be stored.
        EXPECT_EQ(news.received.size(), 2);
        EXPECT_EQ(Hive().GetValue(QStringLiteral("GUID"), QString()), QStringLiteral("31"));
    }
}

// Every file of the data folder with its bytes.
QMap<QString, QByteArray> FolderContents(const QString& folder) {
    // The keys are full paths, as the iterator gives them. Hidden files are included so that they
    // can't change unnoticed, and a file that can't be read gets a marker, so its appearing or
    // vanishing still shows.
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        files[f.fileName()] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("unreadable");
    }
    return files;
}

TEST_F(FormLoadTest, ASecondCopyOnOneDataFolderEndsBeforeItsStartScreenChangingNoFile) {
    const QList<std::pair<QString, QString>> settings = {{QStringLiteral("lang"), QStringLiteral("none")},
                                                         {QStringLiteral("GUID"), QStringLiteral("7")}};
    auto first = MakeHolder(settings);
    Load(*first);
    ASSERT_FALSE(first->Ended());

    startup.calls.clear();
    // The second copy starts as a process of its own does, with no log
    // started yet (in this one process the first copy's would be shared).
    ResetLogForTests();
    const QMap<QString, QByteArray> before = FolderContents(fm);
    // Makes sure the snapshot is of the real data folder; two empty snapshots would compare equal
    // and prove nothing.
    ASSERT_TRUE(before.contains(fm + QStringLiteral("hive.dat")));
    // Made directly and not with MakeHolder, which would write settings into the store and so
    // change the files being compared. The refusal already happens in the constructor.
    auto second = std::make_unique<Holder>(QStringList{}, ProgramDir());
    EXPECT_TRUE(second->Ended());
    EXPECT_TRUE(second->ProgramEnding());
    EXPECT_EQ(startup.calls, (QStringList{QStringLiteral("message Feltmark: You may only run one copy of "
                                                         "Feltmark at a time."),
                                          QStringLiteral("end")}));
    // A copy that has ended must ignore both calls: no window appears, nothing is added to the
    // startup calls and dx8 stays unset.
    second->Form_Load();
    second->Show();
    EXPECT_FALSE(second->isVisible());
    EXPECT_EQ(startup.calls.size(), 2);  // no start screen, no language chooser
    EXPECT_FALSE(second->dx8);
    // Destroyed before the comparison, so that a file written on closing would be noticed too.
    second.reset();
    EXPECT_EQ(FolderContents(fm), before);
    EXPECT_TRUE(first->isVisible());

    // On another data folder a copy runs.
    QTemporaryDir otherHome;
    // Also moves fm, so the comparison with the first folder has to come before this. The first
    // copy is still running, which shows that the limit holds for a data folder and not for the
    // whole machine.
    UseDataHome(otherHome.path());
    startup.calls.clear();
    auto third = MakeHolder(settings);
    Load(*third);
    EXPECT_FALSE(third->Ended());
    EXPECT_TRUE(third->isVisible());
    EXPECT_FALSE(startup.calls.contains(QStringLiteral("end")));
}

}  // namespace

namespace {

TEST(SingleCopyTest, TheDataFolderLockRefusesOnlyARunningHolder) {
    // LockDataFolder has three outcomes: a held lock, null when another holder has the folder, and
    // an object that isn't locked when no lock file can be made. Only null means refusal, so a
    // caller must test the pointer and not isLocked().
    QTemporaryDir folder;
    const QString fm = folder.path() + QStringLiteral("/");
    auto first = LockDataFolder(fm);
    ASSERT_TRUE(first && first->isLocked());
    EXPECT_FALSE(LockDataFolder(fm));
    first.reset();  // that copy ended
    auto next = LockDataFolder(fm);
    EXPECT_TRUE(next && next->isLocked());
    // No lock file can be made: nothing says another copy runs.
    auto nowhere = LockDataFolder(QStringLiteral("/proc/no-such-folder/"));
    ASSERT_TRUE(nowhere);
    EXPECT_FALSE(nowhere->isLocked());
}

}  // namespace
