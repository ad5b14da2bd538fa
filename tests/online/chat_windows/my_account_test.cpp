// The account window: what the addresses its pages land on set, in order;
// that only the web server's own addresses are read; its place; and the
// gallery links.
#include "online/chat_windows/my_account.h"

#include <QApplication>

#include "foundation/hive.h"
#include "online/link/link_state.h"
#include "online/link/result_socket.h"
#include "online/room/lobby_fixture.h"
#include "platform/web/web_browser.h"
#include "rules/referee_state.h"
#include "support/recording_room_window.h"

namespace {

// The room's windows, with the name going where the main window keeps it;
// the waiting room's opening notes what was set by then.
class AccountRoomWindow : public RecordingRoomWindow {
public:
    // The recording base still gets the name, which the tests read back as rooms.iam; the copy to
    // ui->iam stands in for the main window keeping it.
    void SetIam(const QString& name) override {
        RecordingRoomWindow::SetIam(name);
        if (ui) ui->iam = name;
    }
    void ShowRooms() override {
        RecordingRoomWindow::ShowRooms();
        // A snapshot taken while the call runs, as name, id and window state: "Al| 42|open" shows
        // that both settings were stored and the window was still open when the waiting room was
        // asked for. Reading them after the handler returned would not show that order.
        atRooms = Hive().GetValue(QStringLiteral("Name"), QString()) + QLatin1Char('|') +
                  Hive().GetValue(QStringLiteral("ID"), QString()) + QLatin1Char('|') +
                  (account && account->isVisible() ? QStringLiteral("open") : QStringLiteral("closed"));
    }
    RecordingRulesWindow* ui = nullptr;
    QWidget* account = nullptr;
    QString atRooms;
};

// Feeds addresses straight to the window's two navigation handlers, so no page has to be served.
// What the handlers do is read back from the settings, the link and referee state, and the calls
// noted by the two recorders.
class MyAccountTest : public RoomFixture {
protected:
    MyAccountTest() {
        rooms.ui = &ui;
        InstallRoomWindow(&rooms);
        InstallLobbyCalls(&calls);
        ui.iam.clear();
        // Set before the window is made and before Web() is used, because the web server's address
        // is the yardstick for which pages are read.
        Hive().SetValue(QStringLiteral("WebServer"), QStringLiteral("http://127.0.0.1:1/"));
        account = std::make_unique<MyAccount>(QRect(100, 50, 1200, 800));
        // Stopped at once, so that a load of the window's own does not mix with the addresses the
        // tests hand in.
        account->wb->Stop();
        rooms.account = account.get();
    }
    ~MyAccountTest() override {
        // The window goes first, while the lobby calls it may use are still installed.
        account.reset();
        InstallLobbyCalls(nullptr);
    }
    static QString Web(const QString& rest) { return WebServerAddress() + rest; }
    // A missing setting reads as "-", the same mark the table test writes beforehand, so "-" means
    // that nothing was stored.
    static QString Setting(const char* key) { return Hive().GetValue(QString::fromLatin1(key), QStringLiteral("-")); }

    AccountRoomWindow rooms;
    RecordingLobbyCalls calls;
    std::unique_ptr<MyAccount> account;
};

TEST_F(MyAccountTest, ItSitsOverTheMainWindowAndSignsInWithThePost) {
    EXPECT_EQ(account->windowTitle(), QStringLiteral("My Account"));
    // The main window's middle is at 100 + 600 = 700, and the left edge lies 510 before it, at
    // 190; the top is 40 below the main window's, at 90.
    EXPECT_EQ(account->geometry(), QRect(100 + 600 - 510, 50 + 40, 1010, 720));
    EXPECT_EQ(account->wb->geometry(), account->rect());
    EXPECT_EQ(SignInAddress(), QStringLiteral("http://127.0.0.1:1/support/signin.aspx"));
    // Windows-1252, as the form is sent.
    EXPECT_EQ(SignInBody(QStringLiteral("123"), QStringLiteral("fr"), QStringLiteral("AA-BB"), 0),
              QByteArray("?GUID=123&lan=fr&mac=AA-BB&ID=0"));
    // The accented letter must go out as the single byte E9, where UTF-8 would give two. An empty
    // mac keeps its key with nothing after it.
    EXPECT_EQ(SignInBody(QStringLiteral("1"), QStringLiteral("\u00e9"), QString(), 42), QByteArray("?GUID=1&lan=\xe9&mac=&ID=42"));
}

TEST_F(MyAccountTest, NameIdAndWaitingRoomAreSetInOrderAndTheWindowCloses) {
    account->show();
    // Parts are set off by "^", and whatever stands before the first one is only the page's
    // address.
    account->wb_NavigateComplete2(Web(QStringLiteral("support/account.aspx?g=1^PN=Al^ID=42^WR=1")));
    EXPECT_EQ(rooms.atRooms, QStringLiteral("Al| 42|open"));
    EXPECT_EQ(Lines(rooms.calls), "ShowRooms");
    EXPECT_FALSE(account->isVisible());
    EXPECT_EQ(rooms.iam, QStringLiteral("Al"));
    EXPECT_EQ(ctx.referee.Player(1).Name, QStringLiteral("Al"));
    EXPECT_EQ(Setting("SetName"), QStringLiteral("Done"));
    EXPECT_EQ(ctx.link.UserID, 42);
    EXPECT_GE(ui.panelRefreshes, 1);
}

TEST_F(MyAccountTest, PartsAreReadInAnyOrderAndOnlyFromTheWebServer) {
    // The last four rows each carry a name, an id and WR=1, so reading any part of them would
    // show. The first three of those differ from the server's address in host, port or scheme
    // alone. In the "abc" row the name after the bad id is still taken: one unreadable part does
    // not stop the rest.
    struct Case {
        const char* what;
        QString url;
        QString name, id, hand, setName;  // the settings after it ("-" untouched)
        QString log;                      // a log line it leaves ("" none)
    } cases[] = {
        {"any order, unknown parts skipped", Web(QStringLiteral("a.aspx?x=1^XX=9^ID=7^HND=True^PN=Bo")), "Bo", " 7",
         "True", "Done", QString()},
        {"an empty name is a name", Web(QStringLiteral("a.aspx^PN=")), "", "-", "-", "Done", QString()},
        {"an id that does not read", Web(QStringLiteral("a.aspx^ID=abc^PN=Cy")), "Cy", "-", "-", "Done",
         QStringLiteral("account page: id not read: ID=abc")},
        {"a hand that does not read", Web(QStringLiteral("a.aspx^HND=maybe^ID=3")), "-", " 3", "-", "-",
         QStringLiteral("account page: hand not read: HND=maybe")},
        {"another host", QStringLiteral("http://elsewhere:1/a.aspx^PN=Eve^ID=666^WR=1"), "-", "-", "-", "-", QString()},
        {"another port", QStringLiteral("http://127.0.0.1:2/a.aspx^PN=Eve^ID=666^WR=1"), "-", "-", "-", "-", QString()},
        {"another scheme", QStringLiteral("https://127.0.0.1:1/a.aspx^PN=Eve^ID=666^WR=1"), "-", "-", "-", "-", QString()},
        {"a file", QStringLiteral("file:///tmp/a.htm^PN=Eve^ID=666^WR=1"), "-", "-", "-", "-", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The settings outlast a case, so each starts again from "-" and user 0.
        for (const char* key : {"Name", "ID", "hand", "SetName"}) Hive().SetValue(QString::fromLatin1(key), QStringLiteral("-"));
        ctx.link.UserID = 0;
        rooms.calls.clear();
        account->show();
        account->wb_NavigateComplete2(c.url);
        EXPECT_EQ(Setting("Name"), c.name);
        EXPECT_EQ(Setting("ID"), c.id);
        EXPECT_EQ(Setting("hand"), c.hand);
        EXPECT_EQ(Setting("SetName"), c.setName);
        // The setting holds the id with a leading space, so " 7" is trimmed before it is compared
        // with the number 7.
        EXPECT_EQ(ctx.link.UserID, c.id == QLatin1String("-") ? 0 : c.id.trimmed().toInt());
        // Filtered, because a hand part records a HandFlag call of its own.
        EXPECT_TRUE(rooms.calls.filter(QStringLiteral("ShowRooms")).isEmpty());
        EXPECT_TRUE(account->isVisible());
        if (!c.log.isEmpty()) EXPECT_TRUE(LogLines().join(QLatin1Char('\n')).contains(c.log));
    }
}

TEST_F(MyAccountTest, TheHandFlagFollowsTheHandPart) {
    // Words and numbers both count, in either case of letters, and "-1" is true. The flag becomes
    // 1 or 0, while the setting keeps the text as it came.
    for (const auto& [part, flag] : {std::pair{"True", 1}, {"false", 0}, {"-1", 1}, {"0", 0}}) {
        rooms.calls.clear();
        account->wb_NavigateComplete2(Web(QStringLiteral("a^HND=")) + QString::fromLatin1(part));
        EXPECT_EQ(Lines(rooms.calls), QStringLiteral("HandFlag %1").arg(flag).toStdString()) << part;
        EXPECT_EQ(Setting("hand"), QString::fromLatin1(part));
    }
}

TEST_F(MyAccountTest, AGalleryLinkLoadsTheGameUnlessOneIsUnderWay) {
    // During an on-line game: refused, nothing loaded, the page goes on.
    ctx.referee.CurrentGame.OpponentIndex = 3;
    // False lets the browser go on to the address; true, as for the accepted link below, means the
    // handler has dealt with it and the browser must not load it.
    EXPECT_FALSE(account->wb_BeforeNavigate2(Web(QStringLiteral("g.aspx#GAMEID42"))));
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(window.boxes[0].title, QStringLiteral("Game in progress"));
    EXPECT_EQ(ctx.referee.GameID, 0);
    EXPECT_TRUE(calls.calls.isEmpty());

    // Otherwise the game is fetched for playback and the window minimised.
    ctx.referee.CurrentGame.OpponentIndex = 0;
    account->show();
    EXPECT_TRUE(account->wb_BeforeNavigate2(Web(QStringLiteral("g.aspx#GAMEID42"))));
    EXPECT_EQ(ctx.referee.GameID, 42);
    EXPECT_TRUE(ctx.referee.GalleryGame);
    // The whole list is compared, so the order counts: the replay ends and the game is paused
    // before the fetch starts.
    EXPECT_EQ(Lines(calls.calls), "EndActionReplay\nPausedGame 1\nStartGameFetch");
    ASSERT_EQ(window.boxes.size(), 2u);
    EXPECT_EQ(window.boxes[1].prompt, kGalleryNotice);
    EXPECT_EQ(window.boxes[1].buttons, 627);
    // Polled, since the window may be minimised only after the handler has returned.
    EXPECT_TRUE(Until([&] { return account->isMinimized(); }, kMustComeMs));
    // Other addresses load.
    EXPECT_FALSE(account->wb_BeforeNavigate2(Web(QStringLiteral("support/account.aspx"))));
}

}  // namespace
