// A fresh installation at the servers program (a process of its own,
// stopped by its id, with the relay beside it): the account window signs in and stores the id the
// server made, the player chooses a name on the server's form (a taken or
// malformed one is refused with the reason), the name comes back and the
// waiting room opens from the page's link; then in the room, a red post
// with a smiley reaches another player as BOARDMESSAGE. The league leaders'
// page lists the accounts. Real time; every wait bounded.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "foundation/hive.h"
#include "online/chat/compose_state.h"
#include "online/chat_windows/my_account.h"
#include "online/lobby/lobby_composer.h"
#include "online/link/link_state.h"
#include "online/link/result_socket.h"
#include "online/room/noticeboard_composer.h"
#include "online/room/room_login.h"
#include "platform/web/web_browser.h"
#include "live_room_window.h"
#include "lobby_fixture.h"
#include "support/room_peer.h"
#include "support/server_process.h"

namespace {

class AccountServersTest : public RoomFixture {
protected:
    void SetUp() override {
        QFile accounts(dir.path() + QStringLiteral("/accounts.txt"));
        ASSERT_TRUE(accounts.open(QIODevice::WriteOnly));
        // Someone already called Bob, from before accounts kept the new fields.
        accounts.write("1^k^Bob^gb^en\n");
        accounts.close();
        ASSERT_TRUE(servers.Start(FELTMARK_SERVERS_PROGRAM, {"--room", "--room-port", "0", "--web", "--web-port", "0",
                                                             "--data", dir.path(), "--log", dir.path() + "/requests.log"}))
            << servers.Output().toStdString();
        ASSERT_TRUE(relay.Start(FELTMARK_RELAY_PROGRAM, {"--port", "0"})) << relay.Output().toStdString();
        Hive().SetValue(QStringLiteral("RelayPort"), QString::number(relay.Port("relay")));
        Hive().SetValue(QStringLiteral("WebServer"), QStringLiteral("http://127.0.0.1:%1/").arg(servers.Port("web")));
        ctx.link.ServerIP = QStringLiteral("127.0.0.1");
        ctx.link.myGUID = QStringLiteral("G-FRESH");
        ctx.room.RoomID = 1;
        ui.iam.clear();
        InstallRoomWindow(&live);
        InstallRoomReader(nullptr);
        QObject::connect(&sender, &QTimer::timeout, [] { SendData_Timer(); });
        sender.start(300);
    }
    void TearDown() override {
        ctx.room.RoomSocket.Close();
        account.reset();
        live.lobby.reset();
        InstallRoomWindow(&roomWindow);
        servers.Stop();
        relay.Stop();
    }
    static QString Body(platform::WebBrowser* pane) {
        const auto d = pane->Document();
        return d && d->Body() ? d->Body()->innerHTML() : QString();
    }
    // The window as the player sees it, for a person to look at.
    static void Shoot(QWidget* window, const char* name) {
        const QByteArray shots = qgetenv("FELTMARK_SHOTS");
        if (shots.isEmpty()) return;
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        window->grab().save(QString::fromLocal8Bit(shots) + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
    }
    static QString Setting(const char* key) { return Hive().GetValue(QString::fromLatin1(key), QString()); }
    // Fills the account page's form as the player does, in its fields on
    // the page, and presses its button.
    void ChooseName(const QString& name, bool handicap = false) {
        QLineEdit* field = nullptr;
        QComboBox* hand = nullptr;
        QPushButton* choose = nullptr;
        QWidget* page = account->wb->viewport();
        for (QLineEdit* w : page->findChildren<QLineEdit*>(QStringLiteral("name")))
            if (w->isVisible()) field = w;
        for (QComboBox* w : page->findChildren<QComboBox*>(QStringLiteral("hand")))
            if (w->isVisible()) hand = w;
        for (QPushButton* w : page->findChildren<QPushButton*>())
            if (w->isVisible() && w->text() == QLatin1String("Choose")) choose = w;
        ASSERT_TRUE(field && hand && choose) << Body(account->wb).toStdString();
        field->selectAll();
        for (const QChar c : name) {
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &key);
        }
        EXPECT_EQ(field->text(), name);
        hand->setCurrentIndex(hand->findText(handicap ? QStringLiteral("Yes") : QStringLiteral("No")));
        choose->click();
    }

    // The room's windows: the name goes where the main window keeps it.
    class AccountLiveWindow : public LiveRoomWindow {
    public:
        void SetIam(const QString& name) override {
            LiveRoomWindow::SetIam(name);
            if (ui) ui->iam = name;
        }
        RecordingRulesWindow* ui = nullptr;
    };

    QTemporaryDir dir;
    ServerProcess servers, relay;
    AccountLiveWindow live;
    std::unique_ptr<MyAccount> account;
    QTimer sender;
};

TEST_F(AccountServersTest, AFreshInstallationGetsItsIdAndNameThenPostsToTheRoom) {
    live.ui = &ui;
    account = std::make_unique<MyAccount>(QRect(0, 0, 1024, 768));
    account->show();
    // Signed in: the server made account 6 (1 to 5 are the computer's) and the page offers the form.
    ASSERT_TRUE(Until([&] { return Setting("ID") == QLatin1String(" 6"); }, 15000)) << Body(account->wb).toStdString();
    EXPECT_EQ(ctx.link.UserID, 6);
    ASSERT_TRUE(Until([&] { return Body(account->wb).contains(QStringLiteral("Choose your name")); }, 10000));
    EXPECT_TRUE(Body(account->wb).contains(QStringLiteral("Player 6")));
    Shoot(account.get(), "account_form");
    EXPECT_EQ(Setting("SetName"), QString());

    // A taken name (in another case) and a malformed one: the form again, with why.
    ChooseName(QStringLiteral("bob"));
    ASSERT_TRUE(Until([&] { return Body(account->wb).contains(QStringLiteral("Another player has that name.")); }, 10000));
    ChooseName(QStringLiteral("A^B"));
    ASSERT_TRUE(Until([&] { return Body(account->wb).contains(QStringLiteral("A name has 2 to 16")); }, 10000));
    EXPECT_EQ(Setting("SetName"), QString());

    // A good one comes back as the player's name.
    ChooseName(QStringLiteral("Al Fresh"), true);
    ASSERT_TRUE(Until([&] { return Setting("SetName") == QLatin1String("Done"); }, 10000));
    EXPECT_EQ(Setting("Name"), QStringLiteral("Al Fresh"));
    EXPECT_EQ(Setting("hand"), QStringLiteral("True"));
    EXPECT_EQ(ctx.referee.Player(1).Name, QStringLiteral("Al Fresh"));
    ASSERT_TRUE(Until([&] { return account->wb->Document()->getElementById(QStringLiteral("wr")) != nullptr; }, 10000));
    Shoot(account.get(), "account_chosen");

    // Its link opens the waiting room and closes the window.
    account->wb->FollowLink(account->wb->Document()->getElementById(QStringLiteral("wr"))->getAttribute(QStringLiteral("href")));
    ASSERT_TRUE(Until([&] { return live.calls.contains(QStringLiteral("ShowRooms")); }, 10000)) << Lines(live.calls);
    EXPECT_FALSE(account->isVisible());

    // The sign-in was the installation's identity, posted; the log keeps no identity.
    const QString log = FileText(dir.path() + QStringLiteral("/requests.log"));
    EXPECT_TRUE(log.contains(QStringLiteral("POST /support/signin.aspx"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("?GUID=*****&lan=&mac=")));
    EXPECT_FALSE(log.contains(QStringLiteral("G-FRESH")));
    const QString accounts = FileText(dir.path() + QStringLiteral("/accounts.txt"));
    EXPECT_TRUE(accounts.startsWith(QStringLiteral("1^k^Bob^gb^en\n6^"))) << accounts.toStdString();
    EXPECT_TRUE(accounts.endsWith(QStringLiteral("^Al Fresh^^^True^1\n"))) << accounts.toStdString();

    // In the room: a red post with a smiley reaches another player.
    const int port = servers.Port("room");
    const QString base = QStringLiteral("http://127.0.0.1:%1/rooms/1/").arg(servers.Port("web"));
    Connect(base, QStringLiteral("127.0.0.1:%1").arg(port));
    ASSERT_TRUE(live.lobby);
    waiting& w = *live.lobby;
    RoomPeer bob(port);
    bob.Introduce(QStringLiteral("k-bob"), 1);
    ASSERT_GE(bob.Read(5).size(), 5);
    ASSERT_TRUE(Until([&] { return Compose().SmileyCount > 0; }, 10000));
    ASSERT_TRUE(Until([&] { BrowserTimer_Timer(); return Room().lobby->ComposeDocument != nullptr; }, 10000));
    LobbyComposer& lc = *w.Composer;
    ColourButtonClick(lc.box, lc.colours, lc.colours.colours[PicRed]);
    const SmileyEntry smiley = Compose().Smileys[1];
    w.MyMessage->Document()->body().setInnerHTML(QStringLiteral("<P>Hello from Al ") + smiley.Code + QStringLiteral(" </P>"));
    ColourButtonClick(lc.box, lc.colours, lc.colours.colours[PicRed]);
    BrowserTimer_Timer();
    ASSERT_TRUE(Body(w.MyMessage).contains(smiley.ImageSrc)) << Body(w.MyMessage).toStdString();
    if (!qEnvironmentVariableIsEmpty("FELTMARK_SHOTS")) {
        const QDir flags(QStringLiteral(FELTMARK_BUILT_DATA_DIR "/flags"));
        for (const QString& f : flags.entryList({QStringLiteral("*.gif")})) {
            QFile picture(flags.filePath(f));
            if (picture.open(QIODevice::ReadOnly)) folders.WriteProgramFile(QStringLiteral("flags/") + f, picture.readAll());
        }
        lc.BuildFlags(QStringLiteral("gb|en|English,fr|fr|French,de|de|German"));
        w.show();
        w.resize(1000, 700);
        lc.Smileybutton_Click();
        Shoot(&w, "lobby_composer");
        lc.PbCloseSmileys_Click();
    }
    BtnPost_Click();
    ASSERT_TRUE(Until([&] {
        bob.Read(6, 100);
        return !bob.messages.filter(QStringLiteral("BOARDMESSAGE^")).isEmpty();
    }, 10000)) << Lines(bob.messages);
    const QString board = bob.messages.filter(QStringLiteral("BOARDMESSAGE^")).first();
    EXPECT_TRUE(board.contains(QStringLiteral("Hello from Al"))) << board.toStdString();
    EXPECT_TRUE(board.contains(QStringLiteral("#FF0000"), Qt::CaseInsensitive)) << board.toStdString();
    EXPECT_TRUE(board.contains(smiley.ImageSrc)) << board.toStdString();
    EXPECT_TRUE(board.contains(QStringLiteral("Al Fresh"))) << board.toStdString();
}

TEST_F(AccountServersTest, TheLeagueLeadersListTheAccountsByRating) {
    QFile results(dir.path() + QStringLiteral("/results.txt"));
    ASSERT_TRUE(results.open(QIODevice::WriteOnly));
    // Bob lost once to player 7 (Cy) for points: Cy first, Bob last.
    results.write("REPORTWIN^7^1^a^b^c^d^e^f^g^h^i^1^k^l^m^n^o]\n");
    results.close();
    QFile accounts(dir.path() + QStringLiteral("/accounts.txt"));
    ASSERT_TRUE(accounts.open(QIODevice::Append));
    accounts.write("5^k5^Di^gb^en^False^1\n7^k7^Cy^fr^fr^True^1\n");
    accounts.close();
    platform::WebBrowser b;
    b.Navigate(LeagueLeadersAddress());
    ASSERT_TRUE(Until([&] { return Body(&b).contains(QStringLiteral("League leaders")); }, 10000));
    const QString page = Body(&b);
    const qsizetype cy = page.indexOf(QStringLiteral("Cy")), di = page.indexOf(QStringLiteral("Di")),
                    bob = page.indexOf(QStringLiteral("Bob"));
    EXPECT_TRUE(cy >= 0 && cy < di && di < bob) << page.toStdString();
    // Id 1 stands for the Novice computer (800): Cy was quoted +5, Bob -5.
    EXPECT_TRUE(page.contains(QStringLiteral("1005")));
    EXPECT_TRUE(page.contains(QStringLiteral("995")));
}

}  // namespace
