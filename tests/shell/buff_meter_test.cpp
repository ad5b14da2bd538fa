// The link-quality bar along the top edge of the main window, drawn by the
// game link's tick: hidden off line, green and growing with the datagrams
// awaiting acknowledgement, red once the link is failing. And the window's
// timer runs that tick once each time it fires.
#include <QDir>
#include <QImage>
#include <QTimer>
#include <QUdpSocket>

#include "holder_fixture.h"
#include "online/link/datagram_sending.h"
#include "online/link/link_dispatch.h"
#include "online/link/link_state.h"
#include "rules/referee_state.h"
#include "rules/rules_link.h"
#include "support/event_waits.h"

namespace {

QColor TopEdge(Holder& holder, int x) {
    holder.DoEvents();
    return holder.grab().toImage().pixelColor(x, 1);
}

// A game on line whose datagrams go to relay, bound here, which never
// acknowledges them.
LinkState& InAGameThrough(QUdpSocket& relay) {
    relay.bind(QHostAddress::LocalHost, 0);
    LinkState& link = Link();
    link.ServerIP = QStringLiteral("127.0.0.1");
    link.MyIndex = 3;
    link.UDPsocket = std::make_unique<platform::DatagramSocket>();
    link.UDPsocket->SetRemoteHost(link.ServerIP);
    link.UDPsocket->SetRemotePort(relay.localPort());
    Referee().CurrentGame.OpponentIndex = 7;
    return link;
}

// Saves the window's picture under $FELTMARK_SHOTS, when set, to be looked at.
void Keep(Holder& holder, const char* name) {
    const QString shots = QString::fromLocal8Bit(qgetenv("FELTMARK_SHOTS"));
    if (shots.isEmpty()) return;
    QDir().mkpath(shots);
    holder.grab().save(shots + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".png"));
}

TEST_F(HolderTest, TheBarShowsTheLinkGreenThenRed) {
    Holder holder({}, ProgramDir());
    Show(holder);
    holder.CQTimer->stop();
    EXPECT_FALSE(holder.BuffMeter->isVisible());

    QUdpSocket relay;  // takes the datagrams and never acknowledges
    LinkState& link = InAGameThrough(relay);

    GameLink().QGameData(QString(5 * 200, QLatin1Char('a')));
    CQTimer_Timer();
    clock.Advance(0.1);
    CQTimer_Timer();
    ASSERT_TRUE(holder.BuffMeter->isVisible());
    EXPECT_EQ(holder.BuffMeter->height(), 4);
    EXPECT_EQ(holder.BuffMeter->width(), static_cast<int>(6 / 21.0 * holder.width()));
    EXPECT_EQ(TopEdge(holder, 2), QColor(0, 200, 20));
    Keep(holder, "bar_green");

    GameLink().QGameData(QString(15 * 200 + 400, QLatin1Char('b')));
    for (int i = 0; i < 3; ++i) {
        clock.Advance(0.1);
        CQTimer_Timer();
    }
    EXPECT_GE(link.UnackedCount, 20);
    EXPECT_EQ(holder.BuffMeter->width(), static_cast<int>((400 + 100) / 32000.0 * holder.width()));
    EXPECT_EQ(TopEdge(holder, 2), QColor(255, 0, 0));
    Keep(holder, "bar_red");
    Referee().CurrentGame.OpponentIndex = 0;
    link.UDPsocket.reset();
}

TEST_F(HolderTest, TheTimerRunsTheLinksTickOnceEachTimeItFires) {
    Holder holder({}, ProgramDir());
    Show(holder);
    holder.CQTimer->stop();
    QUdpSocket relay;  // takes the datagrams and never acknowledges
    LinkState& link = InAGameThrough(relay);
    // More than two ticks' worth of datagrams waiting.
    GameLink().QGameData(QString(3 * kChunksPerTick * 200, QLatin1Char('a')));

    // Connected after the window's own: runs once the tick has.
    int fired = 0;
    QObject::connect(holder.CQTimer, &QTimer::timeout, &holder, [&] {
        ++fired;
        holder.CQTimer->stop();
    });
    holder.CQTimer->start();
    ASSERT_TRUE(Until([&] { return fired > 0; }));

    EXPECT_EQ(fired, 1);
    EXPECT_EQ(link.ODGQue.WritePointer, kChunksPerTick);
    Referee().CurrentGame.OpponentIndex = 0;
    link.UDPsocket.reset();
}

}  // namespace
