// Payments and moderation between the program and bare clients on the
// servers program's room service (processes stopped by their ids): a
// payment from the Pay button to another player and forged ones refused; a
// moderator's ban kicks and keeps a player out until the ban list's red row
// is double-clicked, and a player without the right cannot ban.
#include "online/room/bean_payments.h"
#include "online/room/lobby_controls.h"
#include "online/room/moderation.h"
#include "online/room/room_login.h"
#include "online/room/player_grid.h"
#include "platform/web/web_browser.h"
#include "grid_fixture.h"
#include "room_servers_fixture.h"
#include "support/room_peer.h"
#include "support/recording_lobby_controls.h"
#include "support/quiet_lobby_controls.h"

namespace {

// Drives the program's lobby buttons and raw protocol clients against the same running service, so
// an action on one side is checked by what the other side receives and by the files the service
// writes. The fixture gives the program a fixed identity and scripted dialog answers. Clients sign
// in one after another, because account numbers follow the order of arrival and the expected texts
// name them. Waits poll while events run, since the program's sockets and timers stand still
// otherwise. A second fixture starts the web service instead and posts the profile form from a
// browser pane.
class RoomModerationServersTest : public RoomServersTest {
protected:
    void SetUp() override {
        RoomServersTest::SetUp();
        InstallLobbyControls(&controls);
        // Replaces the identity the base SetUp stored, so it must come after that call and before
        // a test connects, as signing in sends this value.
        ctx.link.myGUID = QStringLiteral("100");
    }
    void TearDown() override {
        InstallLobbyControls(nullptr);
        RoomServersTest::TearDown();
    }
    // Reads from peer, the program's events running, until one of its
    // messages is text (up to ms).
    static bool Hears(RoomPeer& peer, const QString& text, int ms = 5000) {
        return Until(
            [&] {
                // Asks for one message more than peer already holds, with a wait of 1, so a turn
                // takes in what has come and soon gives the program's events their chance again.
                peer.Read(static_cast<int>(peer.messages.size()) + 1, 1);
                // Searches the whole history, so a text that came before the call also counts as
                // heard.
                return peer.messages.contains(text);
            },
            ms);
    }
    // Waits, the program's events running, for the service to close peer.
    static bool ClosedBy(RoomPeer& peer, int ms = 5000) {
        return Until([&] { return peer.Closed(1); }, ms);
    }
    QString DataFile(const QString& name) const {
        QFile f(dir.path() + QLatin1Char('/') + name);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    void WriteDataFile(const QString& name, const QByteArray& bytes) const {
        QFile f(dir.path() + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    RecordingLobbyControls controls;
};

TEST_F(RoomModerationServersTest, APlayerPaysAnotherFromThePayButtonAndForgedPaymentsAreRefused) {
    InstallRoomReader(nullptr);  // the lobby's own reader
    RoomPeer b(servers.Port("room"));
    b.Introduce(QStringLiteral("200"), 1);  // account 6
    // PAY proves the service has numbered b as 6, so the program, connecting next, becomes 7.
    ASSERT_TRUE(Hears(b, QStringLiteral("GRANT^PAY")));
    Connect(QStringLiteral("b/"), RoomLink());  // account 7
    Model().SetStatusList({"Free", "Busy", "Away", "Playing", "Watching"});
    LobbyState* lobby = ctx.room.lobby.get();
    ASSERT_TRUE(Until([&] { return lobby->PlayerCount == 2; }, 10000));
    ASSERT_EQ(ctx.link.UserID, 7);

    lobby->SelectedPlayerID = 6;
    controls.answers = {QStringLiteral("12"), QStringLiteral("thanks")};
    BtnPay_Click();
    ASSERT_TRUE(Hears(b, QStringLiteral("MESSAGE^Player 7 paid you 12 beans: thanks^Payment")));
    ASSERT_TRUE(Until([&] { return !window.boxes.empty(); }));
    EXPECT_EQ(window.boxes.back().prompt, QStringLiteral("You paid 12 beans to Player 6. Your balance is 88 beans."));
    EXPECT_EQ(controls.boxes.first(),
              QStringLiteral("Pay Beans | Your balance is 100 beans.\r\n\r\nHow many beans would you like to pay Player 6 | "));
    // Both accounts began with 100 beans: 100 - 12 = 88 for the payer and 100 + 12 = 112 for the
    // payee, saved in that order.
    EXPECT_TRUE(DataFile(QStringLiteral("beans.txt")).contains(QStringLiteral("7^88\n6^112\n")))
        << DataFile(QStringLiteral("beans.txt")).toStdString();

    // Each row breaks one rule and keeps the others, check number included where the check is not
    // the point, so the refusal can name only that rule.
    const struct {
        int payer, payee, amount, check;
        QString why;
    } forged[] = {
        {7, 6, 5, PayCheckNumber(7, 6, 5, kPayCheckMultiplier), "you can only pay from your own beans."},
        {6, 7, 5, 123, "the payment's check does not match."},
        {6, 7, 101, PayCheckNumber(6, 7, 101, kPayCheckMultiplier), "a payment is 1 to 100 beans."},
        {6, 7, 0, PayCheckNumber(6, 7, 0, kPayCheckMultiplier), "a payment is 1 to 100 beans."},
        {6, 12, 5, PayCheckNumber(6, 12, 5, kPayCheckMultiplier), "that player is not in the room."},
    };
    for (const auto& f : forged) {
        b.Send(QStringLiteral("PAY^%1^%2^ %3^%4^x]").arg(f.payer).arg(f.payee).arg(f.amount).arg(f.check));
        EXPECT_TRUE(Hears(b, QStringLiteral("MESSAGE^Payment refused: ") + f.why + QStringLiteral("^Payment"))) << f.why.toStdString();
    }
    // Still 112 after five refusals: no forged payment took beans from b or added any.
    b.Send(QStringLiteral("BALANCE]"));
    EXPECT_TRUE(Hears(b, QStringLiteral("BALANCE^112")));
}

TEST_F(RoomModerationServersTest, AModeratorsBanKeepsAPlayerOutUntilItsRowIsDoubleClickedAndOthersCannotBan) {
    // Accounts are numbered by arrival, so the file can grant rights to 7 before that account
    // exists; it is written before the first sign-in.
    WriteDataFile(QStringLiteral("rights.txt"), "7^BAN\n7^UNBAN\n");
    RoomPeer b(servers.Port("room"));
    b.Introduce(QStringLiteral("200"), 1);  // account 6
    ASSERT_TRUE(Hears(b, QStringLiteral("GRANT^PAY")));
    Connect(QStringLiteral("b/"), RoomLink());  // account 7, the moderator
    ASSERT_TRUE(Until([&] { return reader.messages.contains(QStringLiteral("GRANT|UNBAN")); }, 10000)) << Lines(reader.messages);
    RoomPeer c(servers.Port("room"));
    c.Introduce(QStringLiteral("300"), 1);  // account 8
    ASSERT_TRUE(Hears(c, QStringLiteral("GRANT^PAY")));
    EXPECT_FALSE(c.messages.contains(QStringLiteral("GRANT^BAN")));

    c.Send(QStringLiteral("BAN^6^x^ 1]"));
    EXPECT_TRUE(Hears(c, QStringLiteral("MESSAGE^You may not use BAN.^Not allowed")));
    // b must stay connected after the refused ban; a passing check uses up the whole 200 ms, since
    // it waits for a close that does not come.
    EXPECT_FALSE(ClosedBy(b, 200));

    ctx.room.lobby->SelectedPlayerID = 6;
    BtnBan_Click();  // the defaults: 24 hours
    ASSERT_TRUE(ClosedBy(b));
    b.Read(1, 200);
    ASSERT_FALSE(b.messages.filter(QStringLiteral("KICK^You are banned from the room until ")).isEmpty()) << Lines(b.messages);
    EXPECT_TRUE(b.messages.last().endsWith(QStringLiteral(": Inappropriate behaviour in the Waiting Room^Banned")));

    // The same identity on a new connection shows that the ban belongs to the account and not to
    // the closed socket.
    RoomPeer again(servers.Port("room"));
    again.Introduce(QStringLiteral("200"), 1);
    EXPECT_TRUE(ClosedBy(again));
    again.Read(1, 200);
    // KICK comes alone, without YOURID or GRANT, so the sign-in is turned away before the room
    // answers it.
    ASSERT_EQ(again.messages.size(), 1) << Lines(again.messages);
    EXPECT_TRUE(again.messages[0].startsWith(QStringLiteral("KICK^You are banned")));

    BtnUnBan_Click();
    ASSERT_TRUE(Until([&] { return !reader.messages.filter(QStringLiteral("BAN|6|")).isEmpty(); })) << Lines(reader.messages);
    // The ban list's row as the lobby's reader fills it: five fields, red.
    const QStringList fields = reader.messages.filter(QStringLiteral("BAN|6|")).first().split(QLatin1Char('|'));
    ASSERT_EQ(fields.size(), 6);
    EXPECT_EQ(fields[3], QStringLiteral("Player 6"));
    LobbyGrid& g = ctx.room.lobby->Blockgrid;
    const int row = g.AddRow();
    // fields[0] is the word BAN itself, so each column takes the field after its own number:
    // column 0 gets the id 6 and column 2 the name from fields[3].
    for (int col = 0; col < 5; ++col) g.SetText(row, col, fields[col + 1]);
    g.SetRowBackColour(row, 0x0000FF);
    Blockgrid_DblClick(row, 2);
    EXPECT_FALSE(controls.panelVisible);
    // The log proves the service has received UNBAN; signing in sooner could still meet the ban.
    ASSERT_TRUE(Until([&] { return RequestLog().contains(QStringLiteral("UNBAN^6]")); }));

    RoomPeer back(servers.Port("room"));
    back.Introduce(QStringLiteral("200"), 1);
    EXPECT_TRUE(Hears(back, QStringLiteral("GRANT^PAY")));
    EXPECT_TRUE(back.messages.first().startsWith(QStringLiteral("YOURID^6^")));
}

// The profile pane as the lobby has it: a browser posting the form.
class BrowserControls : public RecordingLobbyControls {
public:
    void NavigateProfile(const QString& url, const QByteArray& postData, const QString& headers) override {
        RecordingLobbyControls::NavigateProfile(url, postData, headers);
        browser.Navigate(url, postData, headers);
    }
    platform::WebBrowser browser;
};

class ProfilePageTest : public GridLobbyFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(web.Start(FELTMARK_SERVERS_PROGRAM, {"--web", "--web-port", "0", "--data", dir.path(), "--log",
                                                         dir.path() + "/requests.log"}))
            << web.Output().toStdString();
        Hive().SetValue(QStringLiteral("WebServer"), QStringLiteral("http://127.0.0.1:%1/").arg(web.Port("web")));
        InstallLobbyControls(&browserControls);
    }
    void TearDown() override { web.Stop(); }

    QTemporaryDir dir;
    ServerProcess web;
    BrowserControls browserControls;
};

TEST_F(ProfilePageTest, TheFormArrivesWithEachValueEncodedAndThePageShowsThePlayer) {
    QFile accounts(dir.path() + "/accounts.txt");
    ASSERT_TRUE(accounts.open(QIODevice::WriteOnly));
    accounts.write("17^k^Anne^gb^en\n");
    // Closing flushes the buffered line to disk, where the service, another process, can read it.
    accounts.close();
    // The last text contains & and =, which would split the form into false fields if posted
    // unencoded.
    AddPlayer(17, QStringLiteral("Anne"), QStringLiteral("en"), QStringLiteral("English"), QStringLiteral("a&b=c"));
    Lobby().SelectedPlayerID = 17;
    ctx.referee.CurrentGame.Level = 3;
    grid_MouseUp(1, 0, 0, 0);
    platform::WebBrowser& b = browserControls.browser;
    ASSERT_TRUE(Until([&] { return b.toPlainText().contains(QStringLiteral("Anne")); }, 10000)) << b.toPlainText().toStdString();
    EXPECT_TRUE(b.toPlainText().contains(QStringLiteral("Challenge for points")));
    QFile log(dir.path() + "/requests.log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString request = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(request.contains(QStringLiteral("POST /support/miniprofile2.aspx "))) << request.toStdString();
    EXPECT_TRUE(request.contains(QStringLiteral("Content-Type: application/x-www-form-urlencoded")));
    // The two identities are kept out of the log (their encoding: the grid test).
    EXPECT_TRUE(request.contains(QStringLiteral("HisID=17&myID=5&lan=ENG&gt=0&lvl=3&HisGUID=*****&myGUID=*****")))
        << request.toStdString();
    // The page's links: close.htm and the challenges with the level asked.
    const QString html = b.Document()->documentElement().outerHTML();
    EXPECT_TRUE(html.contains(QStringLiteral("/close.htm")));
    // Serialised HTML escapes the ampersands in a link, so the expected text does too.
    EXPECT_TRUE(html.contains(QStringLiteral("lvl=3&amp;forpoints=1&amp;wouldwin=10"))) << html.toStdString();
    // gb stands in the accounts file and was not given to AddPlayer, so the flag comes from the
    // service's own data.
    EXPECT_TRUE(html.contains(QStringLiteral("/flags/gb.gif")));
}

}  // namespace
