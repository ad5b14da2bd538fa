#pragma once
// The lobby signed in to room 1 of the servers program (its web and room
// services, with a data folder of the test's) through the relay program,
// both processes stopped by their ids, for the tests that picture it:
// Ann (this program, account 1, writing English), Bruno (account 2, French)
// and Clara (account 3, German) known by their accounts; the test brings
// Bruno and Clara in when it wants them.
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "foundation/hive.h"
#include "online/link/result_socket.h"
#include "online/room/room_login.h"
#include "online/room/room_state.h"
#include "support/room_peer.h"
#include "support/server_process.h"
#include "window_picture_fixture.h"

class LobbySessionTest : public WindowPictureTest {
protected:
    // The stored form of an identity in accounts.txt.
    static QByteArray Key(const char* guid) { return QCryptographicHash::hash(guid, QCryptographicHash::Sha256).toHex(); }
    // Writes a file of the servers' data folder (before StartServers).
    void WriteData(const QString& name, const QByteArray& bytes) {
        QFile f(data.path() + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The three accounts (and more lines after them), then both programs.
    void StartServers(const QByteArray& moreAccounts = {}) {
        WriteData(QStringLiteral("accounts.txt"), "1^" + Key("5550123") + "^Ann^gb^en\n2^" + Key("200") + "^Bruno^fr^fr\n3^" +
                                                      Key("300") + "^Clara^de^de\n" + moreAccounts);
        ASSERT_TRUE(servers.Start(QStringLiteral(FELTMARK_SERVERS_PROGRAM),
                                  {"--web", "--web-port", "0", "--room", "--room-port", "0", "--data", data.path()}))
            << servers.Output().toStdString();
        ASSERT_TRUE(relay.Start(QStringLiteral(FELTMARK_RELAY_PROGRAM), {"--port", "0"})) << relay.Output().toStdString();
    }
    // The window shown, then the room entered as the room chooser does for room 1.
    void EnterRoom(Holder& holder) {
        Hive().SetValue(QStringLiteral("WebServer"), QStringLiteral("http://127.0.0.1:%1/").arg(servers.Port("web")));
        Hive().SetValue(QStringLiteral("RelayPort"), QString::number(relay.Port("relay")));
        Start(holder, 2);
        // After the load step, which reads the installation's own identity.
        holder.Game().link.ServerIP = QStringLiteral("127.0.0.1");
        holder.Game().link.myGUID = QStringLiteral("5550123");
        Room().RoomID = 1;
        Connect(WebServerAddress(), QStringLiteral("127.0.0.1:%1").arg(servers.Port("room")));
    }
    // Bruno and Clara sign in.
    void OthersComeIn() {
        bruno = std::make_unique<RoomPeer>(servers.Port("room"));
        clara = std::make_unique<RoomPeer>(servers.Port("room"));
        bruno->Introduce(QStringLiteral("200"), 1);
        clara->Introduce(QStringLiteral("300"), 1);
    }
    // Lets the window's events run (the clock going on) until done, up to 10 s.
    bool Wait(Holder& holder, const std::function<bool()>& done) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10000 && !done()) {
            holder.DoEvents();
            clock.Advance(0.01);
        }
        return done();
    }

    QTemporaryDir data;
    ServerProcess servers, relay;
    std::unique_ptr<RoomPeer> bruno, clara;
};
