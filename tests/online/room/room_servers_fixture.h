#pragma once
// The program's room code against the servers program (its room service,
// with a data folder and a request log of the test's) and the relay
// program, both started as processes and stopped by their process ids; the
// main window's two room timers run. Real time; every wait bounded.
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "foundation/hive.h"
#include "foundation/interaction_modes.h"
#include "online/room/room_protocol.h"
#include "room_fixture.h"
#include "support/server_process.h"

class RoomServersTest : public RoomFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(servers.Start(FELTMARK_SERVERS_PROGRAM, {"--room", "--room-port", "0", "--data", dir.path(), "--log",
                                                             dir.path() + "/requests.log"}))
            << servers.Output().toStdString();
        ASSERT_TRUE(relay.Start(FELTMARK_RELAY_PROGRAM, {"--port", "0"})) << relay.Output().toStdString();
        Hive().SetValue(QStringLiteral("RelayPort"), QString::number(relay.Port("relay")));
        ctx.link.ServerIP = QStringLiteral("127.0.0.1");
        ctx.link.myGUID = QStringLiteral("918273645");
        ctx.room.RoomID = 1;
        ui.currentMode = kPickCueBall;
        // The main window's room sender (the room's input drains on its own timer).
        QObject::connect(&sender, &QTimer::timeout, [] { SendData_Timer(); });
        sender.start(300);
        ctx.room.RoomSocket.DataArrival = [this](qint64 n) {
            const qsizetype before = ctx.room.WRInQue.count(QLatin1Char(']'));
            RoomSocket_DataArrival(n);
            perArrival << ctx.room.WRInQue.count(QLatin1Char(']')) - before;
        };
    }
    void TearDown() override {
        servers.Stop();
        relay.Stop();
    }
    QString RoomLink() const { return QStringLiteral("127.0.0.1:") + QString::number(servers.Port("room")); }
    QString RequestLog() const { return FileText(dir.path() + "/requests.log"); }

    QTemporaryDir dir;
    ServerProcess servers;
    ServerProcess relay;
    QTimer sender;
    QList<qsizetype> perArrival;
};

