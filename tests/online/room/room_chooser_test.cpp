// The room chooser without its window: which navigations are room links and
// what a link does (room id, room address, the lobby's Connect), the failed
// room list page, and the reachability probe against the servers program
// started as a process: the no-connection box's text, the tracer's host, a
// second probe, and the room list page read by two host names and followed
// into the room through the relay program.
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "foundation/hive.h"
#include "foundation/interaction_modes.h"
#include "online/link/link_state.h"
#include "online/link/result_socket.h"
#include "online/room/room_chooser.h"
#include "online/room/room_protocol.h"
#include "platform/net/http_transfer.h"
#include "platform/web/html_cleaner.h"
#include "platform/web/web_document.h"
#include "room_fixture.h"
#include "support/server_process.h"

namespace {

// The chooser's window as the tests play it: answers the Yes/No box as told
// and records what was asked.
class RecordingChooser : public RoomChooserWindow {
public:
    platform::Inet& ProbeControl() override { return inet; }
    void Navigate(const QString& url) override { calls << QStringLiteral("Navigate ") + url; }
    void HideChooser() override { calls << QStringLiteral("Hide"); }
    bool AskYesNo(const QString& prompt, const QString& title) override {
        calls << QStringLiteral("YesNo ") + title;
        prompts << prompt;
        return answerYes;
    }
    void ShowOkBox(const QString& prompt) override { calls << QStringLiteral("OK ") + prompt; }
    void StartTracer(const QString& host) override { calls << QStringLiteral("Tracer ") + host; }

    platform::Inet inet;
    bool answerYes = false;
    QStringList calls;
    QStringList prompts;
};

const QString kBoxFor127 = QStringLiteral(
    "Cannot reach 127.0.0.1\r\n\r\nCheck you have an active Internet connection.\r\n\r\n"
    "Would you like me to run TRACERT for you so you can see where the problem might lie ?\r\n"
    "(If TRACERT reaches 127.0.0.1 - it may mean the waiting room is down - if not, it's a network/routing problem)");

class RoomChooserTest : public RoomFixture {
protected:
    RoomChooserTest() {
        ctx.link.ServerIP = QStringLiteral("127.0.0.1");
        ctx.link.myGUID = QStringLiteral("4711");
        Hive().SetValue(QStringLiteral("WebServer"), QStringLiteral("http://127.0.0.1:8080/"));
        Hive().SetValue(QStringLiteral("RelayPort"), QString::number(relay.socket.localPort()));
        window.script = [this] {
            relay.Answer();
            server.Accept();
        };
    }

    // Starts the servers program's web service (and more) on ports of its own;
    // the program's web server is then that one.
    void StartServers(const QStringList& more = {}) {
        ASSERT_TRUE(servers.Start(FELTMARK_SERVERS_PROGRAM, QStringList{"--web", "--web-port", "0", "--data", data.path(),
                                                                         "--log", data.path() + "/requests.log"} +
                                                                 more))
            << servers.Output().toStdString();
        Hive().SetValue(QStringLiteral("WebServer"), QStringLiteral("http://127.0.0.1:%1/").arg(servers.Port("web")));
    }
    QString RequestLog() const { return FileText(data.path() + "/requests.log"); }

    AnsweringRelay relay;
    RecordingChooser chooser;
    QTemporaryDir data;
    ServerProcess servers;
};

TEST_F(RoomChooserTest, OnlyTheChoosersOwnPagesGoThroughEveryOtherAddressIsARoomLink) {
    struct Row {
        QString url;
        bool leftAlone;
        bool problem;   // "There is a problem connecting to the waiting room"
        int16_t id;     // RoomID afterwards
        QString base;   // BaseURL afterwards, when it connected
        QString room;   // RoomURL afterwards
    };
    const QString before = QStringLiteral("before:1");
    const std::vector<Row> rows = {
        {QStringLiteral("about:blank"), true, false, 9, {}, before},
        {QStringLiteral("http://127.0.0.1:8080/rooms.aspx"), true, false, 9, {}, before},
        {QStringLiteral("http:///"), true, false, 9, {}, before},
        {QStringLiteral("RES://IEFRAME.DLL/DNSERROR?x"), true, false, 9, {}, before},
        {QStringLiteral("res://ieframe.dll/dnserror.htm#http://w/"), true, false, 9, {}, before},
        // Whole addresses, with their case.
        {QStringLiteral("About:Blank"), false, true, 9, {}, before},
        {QStringLiteral("http://127.0.0.1:8080/ROOMS.aspx"), false, true, 9, {}, before},
        {QStringLiteral("http://127.0.0.1:8080/other.htm"), false, true, 9, {}, before},
        // Room links (no room address: Connect stops after the lobby's pages).
        {QStringLiteral("http://w/rooms/7/!!7"), false, false, 7, QStringLiteral("http://w/rooms/7/"), QString()},
        {QStringLiteral("b!!12ab"), false, false, 12, QStringLiteral("b"), QString()},
        {QStringLiteral("b!!"), false, false, 0, QStringLiteral("b"), QString()},
        {QStringLiteral("b!!2.5"), false, false, 2, QStringLiteral("b"), QString()},
        {QStringLiteral("b!!3.5"), false, false, 4, QStringLiteral("b"), QString()},
        {QStringLiteral("b!!  -4"), false, false, -4, QStringLiteral("b"), QString()},
        {QStringLiteral("b!!x5"), false, false, 0, QStringLiteral("b"), QString()},
        // Only the first two "!" divide: the third part keeps the rest.
        {QStringLiteral("b!!6!x"), false, false, 6, QStringLiteral("b"), QString()},
        // No room has a number beyond 16 bits: the link is broken.
        {QStringLiteral("b!!40000"), false, true, 9, {}, before},
    };
    for (const Row& r : rows) {
        ctx.room.RoomID = 9;
        ctx.room.RoomURL = before;
        ctx.room.BaseURL.clear();
        chooser.calls.clear();
        roomWindow.calls.clear();
        const bool cancel = RoomBrowser_BeforeNavigate2(chooser, r.url);
        EXPECT_EQ(cancel, !r.leftAlone) << r.url.toStdString();
        EXPECT_EQ(chooser.calls.contains(QStringLiteral("OK There is a problem connecting to the waiting room")), r.problem)
            << r.url.toStdString();
        EXPECT_EQ(ctx.room.RoomID, r.id) << r.url.toStdString();
        EXPECT_EQ(ctx.room.RoomURL, r.room) << r.url.toStdString();
        const bool connected = !r.leftAlone && !r.problem;
        EXPECT_EQ(ctx.room.BaseURL, r.base) << r.url.toStdString();
        if (connected) {
            // The lobby shown, then the chooser closed.
            ASSERT_GE(roomWindow.calls.size(), 2);
            EXPECT_EQ(roomWindow.calls.mid(roomWindow.calls.size() - 2),
                      (QStringList{QStringLiteral("ShowLobby"), QStringLiteral("CloseRoomChooser")}))
                << r.url.toStdString();
        } else {
            EXPECT_TRUE(roomWindow.calls.isEmpty()) << r.url.toStdString();
        }
    }
    EXPECT_FALSE(Reports().contains(QStringLiteral("Malformed Room URL")));
}

TEST_F(RoomChooserTest, ALinkWithOneBangIsLoggedAsMalformedAndEntersTheWholeRestWithTheRoomIdKept) {
    ctx.room.RoomID = 9;
    const QString rest = QStringLiteral("127.0.0.1:") + QString::number(server.Port());
    EXPECT_TRUE(RoomBrowser_BeforeNavigate2(chooser, QStringLiteral("http://w/rooms/9/!") + rest));
    EXPECT_TRUE(Reports().contains(QStringLiteral("Malformed Room URL")));
    EXPECT_TRUE(LogLines().contains(QStringLiteral("ERROR/WARN:Malformed Room URL")));
    EXPECT_TRUE(window.plainMessages.isEmpty());
    EXPECT_EQ(ctx.room.RoomID, 9);
    EXPECT_EQ(ctx.room.RoomURL, rest);
    EXPECT_EQ(ctx.room.BaseURL, QStringLiteral("http://w/rooms/9/"));
    // Connect went all the way: the relay joined, the room server reached.
    EXPECT_EQ(ctx.link.MyIndex, 5);
    EXPECT_EQ(server.Accept(), 1);
    EXPECT_TRUE(ctx.room.ConnectedToRoom);
    EXPECT_EQ(roomWindow.calls.mid(roomWindow.calls.size() - 2),
              (QStringList{QStringLiteral("ShowLobby"), QStringLiteral("CloseRoomChooser")}));
}

TEST_F(RoomChooserTest, AFailedRoomListSaysSoInTheDocumentAndIsHandled) {
    platform::WebDocument page(QStringLiteral("about:blank"),
                               platform::ParseCleanDocument(QStringLiteral("<html><body><p>old</p></body></html>")));
    bool cancel = false;
    RoomBrowser_NavigateError(&page, cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(page.body().innerHTML(), QStringLiteral("No room list available"));
    // Without a document the browser shows its own error page.
    cancel = false;
    RoomBrowser_NavigateError(nullptr, cancel);
    EXPECT_FALSE(cancel);
}

TEST_F(RoomChooserTest, AnEmptyProbeAnswerOffersTheTraceAndEachShowingProbesAgain) {
    QDir().mkpath(data.path() + "/web/update7");
    QFile empty(data.path() + "/web/update7/version.txt");
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    StartServers();

    ShowRooms(chooser);
    EXPECT_EQ(chooser.inet.RequestTimeout, kProbeTimeout);
    EXPECT_EQ(chooser.calls, (QStringList{QStringLiteral("YesNo No connection"), QStringLiteral("Hide")}));
    ASSERT_EQ(chooser.prompts.size(), 1);
    EXPECT_EQ(chooser.prompts[0], kBoxFor127);

    // Shown again: probed again; Yes starts the tracer with the host alone.
    chooser.calls.clear();
    chooser.answerYes = true;
    ShowRooms(chooser);
    EXPECT_EQ(chooser.calls, (QStringList{QStringLiteral("YesNo No connection"), QStringLiteral("Tracer 127.0.0.1"),
                                          QStringLiteral("Hide")}));
    EXPECT_EQ(RequestLog().count(QStringLiteral("GET /update7/version.txt ")), 2);
}

TEST_F(RoomChooserTest, AClosedPortGivesTheSameBox) {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    Hive().SetValue(QStringLiteral("WebServer"), QStringLiteral("http://127.0.0.1:%1/").arg(port));
    ShowRooms(chooser);
    EXPECT_EQ(chooser.calls, (QStringList{QStringLiteral("YesNo No connection"), QStringLiteral("Hide")}));
    EXPECT_EQ(chooser.prompts.value(0), kBoxFor127);
}

TEST_F(RoomChooserTest, AnAnsweringServerShowsTheRoomList) {
    StartServers();
    ShowRooms(chooser);
    EXPECT_EQ(chooser.calls, (QStringList{QStringLiteral("Navigate ") + WebServerAddress() + QStringLiteral("rooms.aspx")}));
    EXPECT_EQ(RoomListAddress(), WebServerAddress() + QStringLiteral("rooms.aspx"));
}

// The servers and relay programs: the room list read by two host names, and
// one of its links followed into the room.
TEST_F(RoomChooserTest, TheRoomListLinksEachRoomByTheHostItWasAskedByAndItsLinkEntersTheRoom) {
    StartServers({"--room", "--room-port", "0", "--room-name", "1=Main Room", "--room-name", "12=Snooker & Pool"});
    ServerProcess relayProgram;
    ASSERT_TRUE(relayProgram.Start(FELTMARK_RELAY_PROGRAM, {"--port", "0"})) << relayProgram.Output().toStdString();
    Hive().SetValue(QStringLiteral("RelayPort"), QString::number(relayProgram.Port("relay")));
    window.script = nullptr;
    const int web = servers.Port("web"), room = servers.Port("room");

    platform::Inet inet;
    inet.RequestTimeout = 10;
    for (const QString host : {QStringLiteral("127.0.0.1"), QStringLiteral("localhost")}) {
        const QString page = inet.OpenURL(QStringLiteral("http://%1:%2/rooms.aspx").arg(host).arg(web));
        const QString base = QStringLiteral("http://%1:%2/rooms/").arg(host).arg(web);
        const QString server = QStringLiteral("%1:%2").arg(host).arg(room);
        EXPECT_TRUE(page.contains(QStringLiteral("<a href=\"") + base + QStringLiteral("1/!") + server +
                                  QStringLiteral("!1\">Main Room</a>")))
            << page.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("<a href=\"") + base + QStringLiteral("12/!") + server +
                                  QStringLiteral("!12\">Snooker &amp; Pool</a>")))
            << page.toStdString();
    }

    // The second room's link, as the page of "localhost" gives it.
    QTimer sender;
    QObject::connect(&sender, &QTimer::timeout, [] { SendData_Timer(); });
    sender.start(300);
    ui.currentMode = kPickCueBall;
    const QString link = QStringLiteral("http://localhost:%1/rooms/12/!localhost:%2!12").arg(web).arg(room);
    EXPECT_TRUE(RoomBrowser_BeforeNavigate2(chooser, link));
    EXPECT_EQ(ctx.room.RoomID, 12);
    EXPECT_EQ(ctx.room.RoomAddress, QStringLiteral("localhost"));
    EXPECT_EQ(ctx.room.RoomPort, room);
    EXPECT_GT(ctx.link.MyIndex, 0);
    ASSERT_TRUE(Until([&] { return reader.messages.size() >= 2; }, 10000)) << Lines(reader.messages);
    EXPECT_TRUE(reader.messages[0].startsWith(QStringLiteral("YOURID|"))) << Lines(reader.messages);
    EXPECT_TRUE(reader.messages[1].startsWith(QStringLiteral("DRESS|")) &&
                reader.messages[1].contains(QStringLiteral("|Snooker & Pool|")))
        << Lines(reader.messages);
    ctx.room.RoomSocket.Close();
    relayProgram.Stop();
    servers.Stop();
}

}  // namespace
