// The news service of the servers program answering a running main window:
// the status line brings the rank, the ticker, the player count and the
// player's message; a datagram from anywhere but the news server is dropped.
// The ticker as a player sees it along the window's bottom edge; with
// FELTMARK_SHOTS set to a folder the window's picture is saved there
// (news_ticker.png), for a person to look at.
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QThread>
#include <gtest/gtest.h>

#include "foundation/window_services.h"
#include "online/link/keep_alive.h"
#include "online/link/link_state.h"
#include "support/server_process.h"
#include "support/test_folders.h"
#include "support/udp_peer.h"
#include "window_picture_fixture.h"
#include "support/recording_window.h"

namespace {

// The boxes recorded while the window's events still run.
class PumpingWindow : public RecordingWindow {
public:
    explicit PumpingWindow(Holder& holder) : holder_(holder) {}
    void DoEvents() override { holder_.DoEvents(); }

private:
    Holder& holder_;
};

class NewsWindowTest : public WindowPictureTest {
protected:
    NewsWindowTest() { InstallLink(&link); }
    ~NewsWindowTest() override {
        SetWindowServices(nullptr);
        InstallLink(nullptr);
    }

    // Lets events run until done() or 5 s have passed.
    bool Until(Holder& holder, const std::function<bool()>& done) {
        const QDeadlineTimer deadline(5000);
        while (!done() && !deadline.hasExpired()) {
            holder.DoEvents();
            QThread::msleep(5);
        }
        return done();
    }

    LinkState link;
    QTemporaryDir dir;
    ServerProcess servers;
};

TEST_F(NewsWindowTest, TheNewsServiceFillsTheTickerAndCaptionAndOthersAreNotHeard) {
    const QString data = dir.path() + "/data";
    WriteTestFile(data + "/accounts.txt",
              "7^" + QCryptographicHash::hash("G-ANN", QCryptographicHash::Sha256).toHex() + "^Ann^gb^en\n");
    WriteTestFile(data + "/news.txt", "Tonight: the club final\n");
    WriteTestFile(data + "/results.txt", "REPORTWIN^7^9^100^50^40^30^600^1^1^ 0^Club.tbl^1^7.0.0^ 0^0^0^0]\n");
    WriteTestFile(data + "/messages/7.txt", "Hello\nWorld\n");
    ASSERT_TRUE(servers.Start(FELTMARK_SERVERS_PROGRAM, {"--news", "--news-port", "0", "--data", data}))
        << servers.Output().toStdString();

    Holder holder({}, ProgramDir());
    Show(holder);
    PumpingWindow boxes(holder);
    SetWindowServices(&boxes);
    holder.setWindowTitle(QStringLiteral("Feltmark"));
    Link().ServerIP = QStringLiteral("127.0.0.1");
    Link().myGUID = QStringLiteral("G-ANN");
    holder.NewsSocket.SetRemoteHost(Link().ServerIP);
    holder.NewsSocket.SetRemotePort(servers.Port("news"));
    holder.NewsSocket.DataArrival = [&holder](int bytes) { holder.NewsSocket_DataArrival(bytes); };

    holder.SendNewsSocketData(NewsStatusLine());
    ASSERT_TRUE(Until(holder, [&] { return !boxes.boxes.empty(); }));
    EXPECT_TRUE(holder.windowTitle().startsWith(
        QStringLiteral("Feltmark - 1 playing right now. You currently rank #1 with 1015 points. Current table:")))
        << holder.windowTitle().toStdString();
    EXPECT_EQ(holder.newsReplies.news, QStringLiteral("Tonight: the club final........"));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].prompt, QStringLiteral("Hello\r\nWorld"));
    EXPECT_EQ(boxes.boxes[0].title, QStringLiteral("A message for you"));

    // A forged user id from another port is dropped and logged.
    Link().UserID = 7;
    UdpPeer forger;
    forger.Send(holder.NewsSocket.LocalPort(), QStringLiteral("ID^999"));
    forger.Send(holder.NewsSocket.LocalPort(), QStringLiteral("NEWS^forged^^100"));
    ASSERT_TRUE(Until(holder, [&] { return LogText().contains("not the news server (dropped): NEWS^forged"); }));
    EXPECT_EQ(Link().UserID, 7);
    EXPECT_EQ(Hive().GetValue(QStringLiteral("ID"), QString()), QString());
    EXPECT_FALSE(holder.newsReplies.news.contains(QStringLiteral("forged")));
}

TEST_F(NewsWindowTest, TheTickerRunsRightAlignedAlongTheBottomEdge) {
    Holder holder({}, ProgramDir());
    Start(holder, 2);
    holder.setWindowTitle(QStringLiteral("Feltmark 7.0.0"));
    // This peer stands for the news server.
    UdpPeer news;
    Link().ServerIP = QStringLiteral("127.0.0.1");
    holder.NewsSocket.SetRemoteHost(Link().ServerIP);
    holder.NewsSocket.SetRemotePort(news.Port());
    holder.NewsSocket.DataArrival = [&holder](int bytes) { holder.NewsSocket_DataArrival(bytes); };
    holder.SendNewsSocketData(NewsStatusLine());
    ASSERT_FALSE(news.Expect(QStringLiteral("SN^")).isEmpty());
    const QPoint area = holder.Area()->mapTo(&holder, QPoint(0, 0));
    const QRect strip(area.x(), area.y() + holder.Area()->height() - 16, holder.Area()->width(), 16);
    const QImage before = Frames(holder);

    news.Send(holder.NewsSocket.LocalPort(), QStringLiteral("NEWS^Tonight: the club final^^5"));
    ASSERT_TRUE(Until(holder, [&] { return !holder.newsReplies.news.isEmpty(); }));
    const QImage after = Frames(holder);
    Save(after, "news_ticker.png");
    EXPECT_EQ(holder.windowTitle(), QStringLiteral("Feltmark 7.0.0 - 5 playing right now. "));

    // Light words at the right end of a black strip; nothing else changed.
    auto light = [](int r, int g, int b) { return r > 150 && g > 150 && b > 150; };
    auto black = [](int r, int g, int b) { return r + g + b == 0; };
    const QRect right = strip.adjusted(strip.width() * 3 / 4, 0, 0, 0);
    // (The Cue Cam's last row reaches into the strip's first.)
    const QRect left = strip.adjusted(0, 1, -strip.width() / 2, 0);
    EXPECT_GT(CountPixels(after, right, light), 40) << "the news is drawn at the right end";
    EXPECT_EQ(CountPixels(after, left, black), left.width() * left.height()) << "the rest of the strip is black";
    const QRect above(0, 0, after.width(), strip.top());
    EXPECT_EQ(Changed(before, after, above), 0) << "the views above the strip are untouched";
}

}  // namespace
