// The room chooser in the main window, against the servers and relay
// programs started as processes (stopped by their ids): "&Internet Waiting
// Room" opens it on the room list, a click on a room's link (the pointer
// moved and pressed by xdotool) enters the lobby with the room's players;
// a web server that does not answer gives the "No connection" box, after
// which the chooser is hidden but loaded and probes again when opened again;
// a room list that fails to load says so. With FELTMARK_SHOTS set to a
// folder the pictures of the chooser, the box and the lobby are saved there.
#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "foundation/hive.h"
#include "online/lobby/room_connect.h"
#include "online/lobby/trace_console.h"
#include "online/lobby/waiting.h"
#include "online/room/room_chooser.h"
#include "online/room/room_state.h"
#include "platform/web/web_browser.h"
#include "support/page_links.h"
#include "support/room_peer.h"
#include "support/server_process.h"
#include "window_picture_fixture.h"

namespace {

const QString kNoConnectionBox = QStringLiteral(
    "Cannot reach 127.0.0.1\r\n\r\nCheck you have an active Internet connection.\r\n\r\n"
    "Would you like me to run TRACERT for you so you can see where the problem might lie ?\r\n"
    "(If TRACERT reaches 127.0.0.1 - it may mean the waiting room is down - if not, it's a network/routing problem)");

class RoomChooserWindowTest : public WindowPictureTest {
protected:
    // The servers program (web and room) with two known players, and the relay.
    void StartServers(const QStringList& more = {}) {
        QFile accounts(data.path() + QStringLiteral("/accounts.txt"));
        ASSERT_TRUE(accounts.open(QIODevice::WriteOnly));
        const auto key = [](const char* guid) { return QCryptographicHash::hash(guid, QCryptographicHash::Sha256).toHex(); };
        accounts.write("1^" + key("5550123") + "^Ann^gb^en\n2^" + key("200") + "^Bruno^fr^fr\n");
        accounts.close();
        ASSERT_TRUE(servers.Start(QStringLiteral(FELTMARK_SERVERS_PROGRAM),
                                  QStringList{"--web", "--web-port", "0", "--room", "--room-port", "0", "--data", data.path(),
                                              "--room-name", "1=Main Room"} +
                                      more))
            << servers.Output().toStdString();
        ASSERT_TRUE(relay.Start(QStringLiteral(FELTMARK_RELAY_PROGRAM), {"--port", "0"})) << relay.Output().toStdString();
    }
    // The main window as a player with a nickname has it, its settings
    // pointing at webServer.
    void Open(Holder& holder, const QString& webServer) {
        Hive().SetValue(QStringLiteral("WebServer"), webServer);
        Hive().SetValue(QStringLiteral("RelayPort"), QString::number(relay.Port("relay")));
        Start(holder, 2);
        holder.Game().link.ServerIP = QStringLiteral("127.0.0.1");
        holder.Game().link.myGUID = QStringLiteral("5550123");
        Hive().SetValue(QStringLiteral("Name"), QStringLiteral("Ann"));
    }
    // "&Internet Waiting Room" on the Internet menu.
    static void WaitingRoomMenu(Holder& holder) {
        QAction* item = holder.findChild<QAction*>(QStringLiteral("MnuWaitingRoom"));
        ASSERT_TRUE(item);
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
    }
    bool Wait(Holder& holder, const std::function<bool()>& done, int ms = 10000) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms && !done()) {
            holder.DoEvents();
            clock.Advance(0.01);
        }
        return done();
    }
    // Answers the next modal box with the button of this text, keeping its
    // title, text and picture.
    void AnswerBox(const QString& button) {
        QTimer::singleShot(200, [this, button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                AnswerBox(button);
                return;
            }
            boxTitles << box->windowTitle();
            boxTexts << box->text();
            boxPicture = box->grab().toImage();
            for (QAbstractButton* b : box->buttons())
                if (b->text().remove(QLatin1Char('&')) == button) b->click();
        });
    }

    QTemporaryDir data;
    ServerProcess servers, relay;
    QStringList boxTitles, boxTexts;
    QImage boxPicture;
};

// Where a link of the browser's page is on the screen.
QPoint LinkOnScreen(platform::WebBrowser& browser) {
    const std::optional<QPoint> link = FirstLinkInView(browser);
    return link ? browser.viewport()->mapToGlobal(*link) : QPoint();
}

bool Xdotool(const QStringList& args) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) return false;
    return QProcess::execute(QStringLiteral("xdotool"), args) == 0;
}

TEST_F(RoomChooserWindowTest, APlayerPicksTheRoomFromTheListAndEntersTheLobby) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "needs an X display";
    StartServers();
    Holder holder({}, ProgramDir());
    Open(holder, QStringLiteral("http://127.0.0.1:%1/").arg(servers.Port("web")));
    RoomPeer bruno(servers.Port("room"));
    bruno.Introduce(QStringLiteral("200"), 1);

    WaitingRoomMenu(holder);
    RoomConnect* chooser = holder.Chooser();
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->windowTitle(), QStringLiteral("Choose your room"));
    EXPECT_EQ(chooser->Label1->text(), QStringLiteral("Please wait"));
    const QString list = QStringLiteral("http://127.0.0.1:%1/rooms.aspx").arg(servers.Port("web"));
    ASSERT_TRUE(Wait(holder, [&] { return chooser->RoomBrowser->LocationURL() == list && !chooser->RoomBrowser->Busy(); }))
        << chooser->RoomBrowser->LocationURL().toStdString();
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_TRUE(chooser->RoomBrowser->toPlainText().contains(QStringLiteral("Main Room")));
    chooser->raise();
    chooser->activateWindow();
    for (int i = 0; i < 20; ++i) holder.DoEvents();
    Save(chooser->grab().toImage(), "room-chooser.png");

    const QPoint link = LinkOnScreen(*chooser->RoomBrowser);
    ASSERT_FALSE(link.isNull());
    if (!Xdotool({QStringLiteral("mousemove"), QString::number(link.x()), QString::number(link.y()), QStringLiteral("click"),
                  QStringLiteral("1")}))
        GTEST_SKIP() << "xdotool unavailable";
    LobbyState* lobby = nullptr;
    ASSERT_TRUE(Wait(holder, [&] {
        lobby = Room().lobby.get();
        return holder.Lobby() && holder.Lobby()->isVisible() && lobby && lobby->PlayerCount == 2;
    })) << (lobby ? lobby->PlayerCount : -1);
    EXPECT_FALSE(holder.Chooser());
    EXPECT_TRUE(Room().ConnectedToRoom);
    EXPECT_EQ(Room().RoomID, 1);
    EXPECT_EQ(Room().BaseURL, QStringLiteral("http://127.0.0.1:%1/rooms/1/").arg(servers.Port("web")));
    EXPECT_EQ(Room().RoomURL, QStringLiteral("127.0.0.1:%1").arg(servers.Port("room")));
    holder.Lobby()->resize(900, 650);
    for (int i = 0; i < 50; ++i) holder.DoEvents();
    Save(holder.Lobby()->grab().toImage(), "room-chooser-lobby.png");
    Room().RoomSocket.Close();
}

TEST_F(RoomChooserWindowTest, NoAnswerGivesTheBoxAndTheChooserStaysLoadedHiddenUntilOpenedAgain) {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 closed = probe.serverPort();
    probe.close();
    Holder holder({}, ProgramDir());
    Open(holder, QStringLiteral("http://127.0.0.1:%1/").arg(closed));

    AnswerBox(QStringLiteral("No"));
    WaitingRoomMenu(holder);
    ASSERT_EQ(boxTexts.size(), 1);
    EXPECT_EQ(boxTitles[0], QStringLiteral("No connection"));
    EXPECT_EQ(boxTexts[0], kNoConnectionBox);
    Save(boxPicture, "no-connection.png");
    RoomConnect* chooser = holder.Chooser();
    ASSERT_TRUE(chooser);
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_TRUE(holder.findChildren<TraceConsole*>().isEmpty());

    // Opened again: the same window probes again; Yes opens the trace console.
    AnswerBox(QStringLiteral("Yes"));
    WaitingRoomMenu(holder);
    ASSERT_EQ(boxTexts.size(), 2);
    EXPECT_EQ(boxTexts[1], kNoConnectionBox);
    EXPECT_EQ(holder.Chooser(), chooser);
    EXPECT_FALSE(chooser->isVisible());
    const QList<TraceConsole*> consoles = holder.findChildren<TraceConsole*>();
    ASSERT_EQ(consoles.size(), 1);
    EXPECT_EQ(consoles[0]->windowTitle(), QStringLiteral("traceroute 127.0.0.1"));
    EXPECT_EQ(consoles[0]->Process().program(), QStringLiteral("traceroute"));
    EXPECT_EQ(consoles[0]->Process().arguments(), QStringList{QStringLiteral("127.0.0.1")});
    EXPECT_TRUE(consoles[0]->isVisible());
    consoles[0]->close();
}

TEST_F(RoomChooserWindowTest, ARoomListThatFailsToLoadSaysNoRoomListAvailable) {
    QFile rules(data.path() + QStringLiteral("/rules.txt"));
    ASSERT_TRUE(rules.open(QIODevice::WriteOnly));
    rules.write("web\tGET /rooms.aspx\tdrop\n");
    rules.close();
    StartServers({"--rules", data.path() + QStringLiteral("/rules.txt")});
    Holder holder({}, ProgramDir());
    Open(holder, QStringLiteral("http://127.0.0.1:%1/").arg(servers.Port("web")));

    WaitingRoomMenu(holder);
    RoomConnect* chooser = holder.Chooser();
    ASSERT_TRUE(chooser);
    ASSERT_TRUE(Wait(holder, [&] {
        return chooser->RoomBrowser->toPlainText().contains(QStringLiteral("No room list available"));
    })) << chooser->RoomBrowser->toPlainText().toStdString();
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_EQ(chooser->RoomBrowser->LocationURL(), QStringLiteral("about:blank"));
    EXPECT_FALSE(Room().lobby && Room().ConnectedToRoom);
}

}  // namespace
